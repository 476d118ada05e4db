#pragma once

#include "CancelToken.h"
#include "SilenceSpeedup.h"
#include "Speed.h"
#include "media/framework/Asset.h"
#include "media/framework/Geometry.h"
#include "media/framework/MediaTime.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>
#include <vector>

class EditedVideo;

// One opened and validated video file: exactly one video track, at most one audio track, no caption
// track, a positive duration. Never changed once made.
class VideoSource {
public:
    // Opens and checks `url` in a fixed order; the first failing check throws its StrelError, and
    // errors of reading the file pass through as MediaError. Awaited on the GUI thread: the file is
    // read on a worker.
    static QCoro::Task<std::shared_ptr<VideoSource>> load(QUrl url);

    const QUrl& url() const { return m_url; }
    const Asset& asset() const { return m_asset; }
    CMTime duration() const { return m_duration; }
    CGSize displaySize() const { return m_displaySize; }
    bool hasAudio() const { return m_hasAudio; }
    bool usesHEVC() const { return m_usesHEVC; }

    // Builds the retimed edit: video and audio scaled together by the speed's exact fraction,
    // turned over; the edit lasts the duration times den / num, rounded in the duration's timescale.
    QCoro::Task<std::shared_ptr<EditedVideo>> edit(Speed speed, bool preservePitch) const;
    // The same edit with the pauses of its sound played faster than its speech, as planSilences says;
    // the edit tells what came of it (EditedVideo::silences).
    QCoro::Task<std::shared_ptr<EditedVideo>> edit(Speed speed, bool preservePitch,
                                                   SilenceSpeedup silences) const;

    // The pauses of the source's sound, found in one pass over it on a worker: a few seconds for an
    // hour. Null for a source without sound. Throws CancelledError soon after `cancel` is cancelled (from
    // any thread), MediaError when the sound cannot be read.
    QCoro::Task<std::shared_ptr<const silence::Pauses>> findPauses(CancelToken cancel) const;

    // The highest rate the video's frames come at: its steady rate where the index tells one, else its
    // average; 0 when unknown.
    double frameRate() const;

private:
    explicit VideoSource(QUrl url);
    void checkExtension() const;
    void validate(const AssetInfo& info);
    std::shared_ptr<EditedVideo> makeEdit(Speed speed, bool preservePitch,
                                          const SilenceSpeedup* silences) const;

    QUrl m_url;
    Asset m_asset;
    CMTime m_duration = CMTime::invalid();
    CGSize m_displaySize;
    bool m_hasAudio = false;
    bool m_usesHEVC = false;
    // Read by the retiming only.
    AssetTrack m_video;
    std::vector<AssetTrack> m_audio;
    CGAffineTransform m_transform;
    std::vector<MetadataItem> m_metadata;
};
