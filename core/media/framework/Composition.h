#pragma once

#include "media/framework/Asset.h"
#include "media/framework/Geometry.h"
#include "media/framework/MediaTime.h"
#include "media/framework/MediaTypes.h"
#include "media/framework/TimeMap.h"

#include <QString>

#include <cstdint>
#include <vector>

// One track of an edit list: which source track plays, which part of it, and where it starts.
struct CompositionTrack {
    int trackID = 0;
    MediaType mediaType = MediaType::Other;
    // The source track inserted into this track; streamIndex is -1 while nothing is inserted.
    AssetTrack source;
    CMTimeRange sourceRange{CMTime::zero(), CMTime::zero()};
    CMTime insertionTime = CMTime::zero(); // on the unscaled timeline
    CGAffineTransform preferredTransform;

    bool isEmpty() const { return sourceRange.isEmpty(); }
};

// An edit list over one source file. Nothing is decoded to build it; a renderer or player reads the
// source through it later. Times on the composition's timeline are the source's times multiplied by
// `timeScale()`.
class Composition {
public:
    explicit Composition(QString sourcePath);

    const QString& sourcePath() const { return m_sourcePath; }
    CGSize naturalSize() const { return m_naturalSize; }
    void setNaturalSize(CGSize size) { m_naturalSize = size; }

    // Adds an empty track for `source`'s media and returns its new trackID, or 0 when the composition
    // cannot hold that track (only decodable video and audio tracks can be rendered).
    int addTrack(const AssetTrack& source);

    // Places `range` of the track's source at `at` on the unscaled timeline.
    void insertTimeRange(int trackID, const CMTimeRange& range, const CMTime& at);
    void setPreferredTransform(int trackID, const CGAffineTransform& transform);

    // Stretches the timeline from zero to the end of `range` by `scale`: the composition then lasts
    // range.duration × scale, in range.duration's timescale, and the renderer and player map every
    // time through the same fraction, so that nothing drifts from that length. Every edit scales
    // its whole timeline, so `range` starts at zero.
    void scaleTimeRange(const CMTimeRange& range, TimeScale scale);
    // Retimes the timeline by `map` rather than by one factor: spans of the source at scales of their
    // own (pauses played faster than speech). `pace` is the scale of the chosen speed. The composition
    // then lasts as long as `range.duration` is mapped to.
    void retime(const CMTimeRange& range, TimeMap map, TimeScale pace);

    const std::vector<CompositionTrack>& tracks() const { return m_tracks; }
    const CompositionTrack* track(int trackID) const;
    // The length of the edit: the scaled duration once scaled, else the end of the last track.
    CMTime duration() const;
    // The scale of the chosen speed: every time's when the edit is uniform, the speech's when pauses
    // are played faster.
    TimeScale timeScale() const { return m_scale; }
    // Where every source time lands on the composition's timeline.
    const TimeMap& timeMap() const { return m_map; }
    // Maps a source time onto the composition's timeline.
    CMTime scaled(const CMTime& sourceTime) const;

private:
    CompositionTrack* mutableTrack(int trackID);

    QString m_sourcePath;
    CGSize m_naturalSize;
    std::vector<CompositionTrack> m_tracks;
    TimeScale m_scale;
    TimeMap m_map;
    bool m_isScaled = false;
    CMTime m_scaledDuration = CMTime::zero();
};
