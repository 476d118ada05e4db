#pragma once

#include "media/framework/Geometry.h"
#include "media/framework/MediaTime.h"
#include "media/framework/MediaTypes.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <vector>

// One track of a movie file as the container describes it. Nothing here needs decoding.
struct AssetTrack {
    int trackID = 0;      // the container's track ID
    int streamIndex = -1; // FFmpeg's stream index, used when the file is read again for rendering
    MediaType mediaType = MediaType::Other;
    // Sample entry types as stored ('avc1', 'hvc1', 'hev1', 'mp4a', ...).
    std::vector<FourCharCode> formatDescriptions;
    bool isDecodable = false; // the media libraries know this track's codec
    bool isProtected = false;
    CGAffineTransform preferredTransform;
    CGSize naturalSize;
    CMTimeRange timeRange;
    double nominalFrameRate = 0; // frames per second, video only; 0 when unknown
    // How long a frame lasts while the video runs at its steady, highest rate: a screen recording whose
    // frames come irregularly has one well above its average rate. Video only; invalid when unknown.
    CMTime steadyFrameDuration = CMTime::invalid();
};

// Everything the editing core reads from a movie file, loaded in one pass over its index.
struct AssetInfo {
    bool hasProtectedContent = false;
    std::vector<AssetTrack> tracks;
    CMTime duration = CMTime::invalid();
    std::vector<MetadataItem> metadata;

    std::vector<AssetTrack> tracksWithMediaType(MediaType type) const;
};

struct AVFormatContext;
struct AVStream;

// The stream of a file opened again for reading that still holds `track` as it was loaded: the same
// track ID, media type and sample entry. Throws MediaError (stream not found) when the file has been
// changed since, so that nothing reads one track's data as another's.
AVStream* streamForTrack(const AVFormatContext* input, const AssetTrack& track);

// A movie file. Making one reads nothing; `load` reads the file's index on a worker thread.
class Asset {
public:
    explicit Asset(QString path);

    const QString& path() const { return m_path; }

    // Loads once and then answers from memory. Throws MediaError with the library's message when the
    // file cannot be read as a movie.
    QCoro::Task<std::shared_ptr<const AssetInfo>> load();

    // The blocking read behind `load`, for code that already runs off the GUI thread.
    static AssetInfo probe(const QString& path);

    // True when `video`, a track of the file as `probe` found it, yields a picture: a movie whose video
    // cannot be decoded is no movie, however complete its index. Decodes one picture, on this thread;
    // reads on past damaged packets, at most a few hundred. Throws MediaError when the file cannot be
    // opened or no longer holds the track.
    static bool firstPictureDecodes(const QString& path, const AssetTrack& video);

    // True when the frames of `video`, a track of the file as `probe` found it, only move forward in
    // time: decoding times strictly increase, no two frames share a presentation time, and no frame is
    // shown before one that was decoded more than a decoder can hold back for reordering. Reads the
    // track's packets, decodes nothing. Throws MediaError when the file cannot be read.
    static bool framesMoveForward(const QString& path, const AssetTrack& video);

private:
    QString m_path;
    std::shared_ptr<const AssetInfo> m_info;
};
