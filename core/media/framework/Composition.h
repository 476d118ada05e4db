#pragma once

#include "media/framework/Asset.h"
#include "media/framework/Geometry.h"
#include "media/framework/MediaTime.h"
#include "media/framework/MediaTypes.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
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

// The exact rational factor num/den by which an edit's timeline stretches the source's: a source
// time t plays at t × num / den. Made from one fraction of the speed (den/num of it), so that every
// length derived from it agrees: the edit's duration, each retimed timestamp and sample count, and
// the check of the saved file. The products are formed in 128 bits: num and den stay below 2^23, and
// no file's time value comes near 2^100.
struct TimeScale {
    std::int64_t num = 1;
    std::int64_t den = 1;

    // What `frames` of audio become on the scaled timeline: round(frames × num / den), half up, in
    // integers. A retimed track and every part of it are cut to this.
    std::int64_t frames(std::int64_t frames) const {
        const WideInt v = WideInt(frames) * num;
        return std::int64_t((2 * v + den) / (2 * den));
    }

    // `time` on the scaled timeline, in its own timescale, rounded half away from zero; held at the
    // largest time value when a damaged file claims a time no timeline can reach.
    CMTime scaled(const CMTime& time) const {
        if (!time.isNumeric())
            return time;
        const WideInt v = WideInt(time.value) * num;
        const WideInt q = (v >= 0 ? v + den / 2 : v - den / 2) / den;
        constexpr auto largest = WideInt(std::numeric_limits<std::int64_t>::max());
        return CMTime::make(std::int64_t(std::clamp(q, -largest, largest)), time.timescale);
    }

    friend bool operator==(const TimeScale& a, const TimeScale& b) {
        return a.num == b.num && a.den == b.den;
    }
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

    const std::vector<CompositionTrack>& tracks() const { return m_tracks; }
    const CompositionTrack* track(int trackID) const;
    // The length of the edit: the scaled duration once scaled, else the end of the last track.
    CMTime duration() const;
    TimeScale timeScale() const { return m_scale; }
    // Maps a source time onto the composition's timeline.
    CMTime scaled(const CMTime& sourceTime) const;

private:
    CompositionTrack* mutableTrack(int trackID);

    QString m_sourcePath;
    CGSize m_naturalSize;
    std::vector<CompositionTrack> m_tracks;
    TimeScale m_scale;
    bool m_isScaled = false;
    CMTime m_scaledDuration = CMTime::zero();
};
