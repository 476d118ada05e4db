#include "media/silence/Pauses.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace silence {

namespace {

// Levels are sorted into quarter-decibel bins, which is finer than any rule needs and keeps the
// percentiles to one pass over the levels whatever the track's length.
constexpr double lowestLevel = -120;
constexpr double binWidth = 0.25;
constexpr std::size_t binCount = std::size_t(-lowestLevel / binWidth) + 1;

class LevelHistogram {
public:
    explicit LevelHistogram(const std::vector<float>& levels) {
        for (const float level : levels) {
            const double bin = std::clamp((double(level) - lowestLevel) / binWidth, 0.0, double(binCount - 1));
            ++m_counts[std::size_t(bin)];
        }
        m_total = levels.size();
    }

    // The level under which `fraction` of the windows lie, to a bin's width.
    double percentile(double fraction) const {
        const double wanted = fraction * double(m_total);
        std::size_t seen = 0;
        for (std::size_t bin = 0; bin < binCount; ++bin) {
            seen += m_counts[bin];
            if (double(seen) >= wanted && seen > 0)
                return lowestLevel + double(bin + 1) * binWidth;
        }
        return 0;
    }

private:
    std::array<std::size_t, binCount> m_counts{};
    std::size_t m_total = 0;
};

} // namespace

std::int64_t SoundLevels::windowStart(std::size_t index) const {
    const std::int64_t start = (track.first / windowFrames + std::int64_t(index)) * windowFrames;
    return std::clamp(start, track.first, track.end);
}

Pauses findPauses(const SoundLevels& levels, const PauseRules& rules) {
    Pauses pauses;
    pauses.sampleRate = levels.sampleRate;
    pauses.track = levels.track;
    if (levels.levels.empty() || levels.windowFrames <= 0 || levels.track.length() <= 0)
        return pauses;

    const LevelHistogram histogram(levels.levels);
    const double floor = histogram.percentile(rules.floorPercentile);
    const double speech = histogram.percentile(rules.speechPercentile);
    if (speech < rules.silentTrack) {
        pauses.threshold = speech;
        pauses.spans.push_back(levels.track);
        return pauses;
    }
    pauses.threshold = std::min(floor + rules.aboveFloor, speech - rules.belowSpeech);

    const std::int64_t shortest = std::llround(rules.minimumPause * levels.sampleRate);
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t i = 0; i <= levels.levels.size(); ++i) {
        const bool quiet = i < levels.levels.size() && levels.levels[i] < pauses.threshold;
        if (quiet && !inRun) {
            runStart = i;
            inRun = true;
        } else if (!quiet && inRun) {
            inRun = false;
            const FrameSpan run{levels.windowStart(runStart), levels.windowStart(i)};
            if (run.length() >= shortest)
                pauses.spans.push_back(run);
        }
    }
    return pauses;
}

std::vector<FrameSpan> spansToSpeedUp(const Pauses& pauses, Speed speed, const PauseRules& rules) {
    const std::int64_t margin = std::llround(rules.margin * speed.value() * pauses.sampleRate);
    std::vector<FrameSpan> spans;
    for (const FrameSpan& pause : pauses.spans) {
        // Sound lies only on the sides of a pause that are not the track's own ends.
        const FrameSpan span{pause.first == pauses.track.first ? pause.first : pause.first + margin,
                             pause.end == pauses.track.end ? pause.end : pause.end - margin};
        if (span.length() > 0)
            spans.push_back(span);
    }
    return spans;
}

} // namespace silence
