#pragma once

#include "media/framework/AudioMix.h"
#include "media/framework/Composition.h"
#include "media/framework/MediaTime.h"
#include "media/framework/MediaTypes.h"

#include <QString>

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
};
