#pragma once

#include "Speed.h"
#include "media/framework/MediaTime.h"
#include "media/framework/TimeMap.h"

#include <memory>

namespace silence {
struct Pauses;
}

// Pauses played faster than speech: what the user asks for, and what an edit made of it.
struct SilenceSpeedup {
    // The speed pauses play at: at least the edit's speed, at most 4.
    Speed speed{4};
    // The source's pauses (VideoSource::findPauses); null for a source without sound.
    std::shared_ptr<const silence::Pauses> pauses;
};

// What an edit did with a request to play pauses faster.
struct SilenceResult {
    enum class Outcome {
        Off,           // nothing was asked
        Applied,       // the pauses play at `speed` (perhaps none were found)
        NeedsSound,    // the source has no sound to find pauses in: a uniform retime
        NothingToGain, // the frame rate caps the pauses' speed at or below the speech's: a uniform retime
    };
    Outcome outcome = Outcome::Off;
    // The speed the pauses play at, once capped; the cap itself when it left nothing to gain.
    Speed speed{1};
    // How much shorter the edit is than the uniform retime at the same speed.
    CMTime saved = CMTime::zero();
};

// The most a copied video may show: above it, frames would be dropped or the video re-encoded, and
// pauses are never worth either.
constexpr double maxCopiedFrameRate = 120;

// The time map of an edit at `speed` whose pauses play at `request.speed`: speech (and the margins the
// pauses keep beside it) at the speed, each pause's middle faster. The pauses' speed is capped so that
// a video of `frameRate` frames a second (0 when unknown) stays at or under 120 frames a second; when
// the cap leaves nothing to gain, or there is no sound, the map is the uniform one. Pure: any thread.
struct SilencePlan {
    TimeMap map;
    SilenceResult result;
};
SilencePlan planSilences(Speed speed, const SilenceSpeedup& request, double frameRate);
