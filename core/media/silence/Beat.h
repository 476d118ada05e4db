#pragma once

#include "media/silence/Pauses.h"

#include <cstddef>
#include <utility>
#include <vector>

// The beat check: whether a quiet run of a track lies over music rather than a room (PauseRules' beat).
// Pure: it may run on any thread.
namespace silence {

// PauseRules' beat, in windows.
struct BeatRules {
    std::size_t smoothing;
    std::size_t shortest;
    std::size_t longest;
    std::size_t neighbours;
    const PauseRules& rules;
};

// Whether each of `runs` (windows [first, end), in order) lies over a beat: the rises of `low`, the
// level under the band, correlated with themselves a lag later within each run, pooled over the runs
// near it. A room's rumble rises and falls as it likes; a music bed's kick and bass rise at every beat,
// whatever the tempo. `heard` is the strongest such correlation of rises that swing enough to count.
// Cost: each run's windows once for each lag, about 120 lags.
std::vector<bool> overABeat(const std::vector<float>& low,
                            const std::vector<std::pair<std::size_t, std::size_t>>& runs,
                            const BeatRules& beat, double& heard);

} // namespace silence
