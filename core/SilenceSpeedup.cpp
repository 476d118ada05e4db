/*
 * Builds the time map for an edit whose pauses play faster than its speech. planSilences caps the
 * requested pause speed by the frame-rate limit, then returns either a uniform map with an outcome
 * saying why, or a map that switches between the edit's scale and the pause scale at each span
 * from silence::spansToSpeedUp.
 */
#include "SilenceSpeedup.h"

#include "media/silence/Pauses.h"

#include <cmath>
#include <vector>

namespace {

TimeScale scaleOf(Speed speed) {
    const Speed::Fraction f = speed.fraction();
    // The fraction's numerator and denominator swapped: speed 2 (2/1) gives TimeScale{1, 2}.
    return TimeScale{f.den, f.num};
}

} // namespace

SilencePlan planSilences(Speed speed, const SilenceSpeedup& request, double frameRate) {
    const TimeScale pace = scaleOf(speed);
    SilencePlan plan{TimeMap(pace), {}};
    if (!request.pauses) {
        plan.result.outcome = SilenceResult::Outcome::NeedsSound;
        return plan;
    }
    // Capped to the thousandth below, so that the speed stays one a person would type.
    double fastest = request.speed.value();
    if (frameRate > 0)
        fastest = std::min(fastest, std::floor(maxCopiedFrameRate / frameRate * 1000) / 1000);
    if (fastest <= speed.value()) {
        plan.result.outcome = fastest < request.speed.value() ? SilenceResult::Outcome::NothingToGain
                                                              : SilenceResult::Outcome::Applied;
        // A very high frame rate can push the cap under 0.25 (600 fps gives 0.2); the clamp keeps
        // Speed from throwing.
        plan.result.speed = Speed(std::clamp(fastest, Speed::minimum, Speed::maximum));
        return plan;
    }
    const Speed pauseSpeed(fastest);
    const TimeScale pause = scaleOf(pauseSpeed);
    // Starts at the edit's pace; each pause switches to the pause scale at its first sample and
    // back at its end.
    std::vector<TimeMap::Span> spans{{0, pace}};
    for (const silence::FrameSpan& span : silence::spansToSpeedUp(*request.pauses, speed)) {
        spans.push_back({span.first, pause});
        spans.push_back({span.end, pace});
    }
    plan.map = TimeMap(request.pauses->sampleRate, std::move(spans));
    plan.result.outcome = SilenceResult::Outcome::Applied;
    plan.result.speed = pauseSpeed;
    return plan;
}
