#pragma once

#include "media/framework/AudioMix.h"
#include "media/framework/Composition.h"
#include "media/framework/MediaTime.h"
#include "media/framework/MediaTypes.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <memory>

// What a player needs to play a composition as retimed: a plain value. The player itself lives in the
// application; the core only describes what is to be played.
struct PlayerItem {
    std::shared_ptr<const Composition> composition;
    AudioMix audioMix;
    TimePitchAlgorithm audioTimePitchAlgorithm = TimePitchAlgorithm::Spectral;
    std::uint64_t serial = 0; // distinct for every item made

    const QString& sourcePath() const { return composition->sourcePath(); }
    // Playback rate over the source: the reciprocal of the composition's time scale.
    double rate() const {
        const TimeScale s = composition->timeScale();
        return double(s.den) / double(s.num);
    }
    CMTime duration() const { return composition->duration(); }

    // A time of the item's timeline in seconds of the source, and the item's time of a moment of the
    // source: through the edit's time map, or by the rate when the map is one span. Item times come
    // at a microsecond, fine enough that a position read, carried over a change of speed and sought
    // again lands on the same frame.
    double sourceSeconds(const CMTime& itemTime) const {
        const TimeMap& map = composition->timeMap();
        if (map.isUniform() || !itemTime.isNumeric())
            return itemTime.seconds() * rate();
        return map.source(ExactTime::of(itemTime.value, itemTime.timescale)).seconds();
    }
    CMTime itemTime(double sourceSeconds) const {
        constexpr std::int32_t microseconds = 1'000'000;
        const TimeMap& map = composition->timeMap();
        if (map.isUniform() || !std::isfinite(sourceSeconds))
            return CMTime::fromSeconds(sourceSeconds / rate(), microseconds);
        return map.saved(CMTime::fromSeconds(sourceSeconds, microseconds));
    }
};
