#include "media/silence/Pauses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
        for (const float level : levels)
            ++m_counts[binOf(level)];
    }

    // The level under which `fraction` of the windows at or above `from` lie, to a bin's width; with
    // the number of those windows.
    std::pair<double, std::size_t> percentile(double fraction, double from = lowestLevel) const {
        const std::size_t first = binOf(from);
        std::size_t total = 0;
        for (std::size_t bin = first; bin < binCount; ++bin)
            total += m_counts[bin];
        std::size_t seen = 0;
        for (std::size_t bin = first; bin < binCount; ++bin) {
            seen += m_counts[bin];
            if (seen > 0 && double(seen) >= fraction * double(total))
                return {lowestLevel + double(bin + 1) * binWidth, total};
        }
        return {from, 0};
    }

private:
    static std::size_t binOf(double level) {
        return std::size_t(std::clamp((level - lowestLevel) / binWidth, 0.0, double(binCount - 1)));
    }

    std::array<std::size_t, binCount> m_counts{};
};

// The levels averaged in power over `width` windows around each.
std::vector<float> smoothed(const std::vector<float>& levels, int width) {
    if (width <= 1)
        return levels;
    std::vector<double> power(levels.size());
    std::transform(levels.begin(), levels.end(), power.begin(),
                   [](float level) { return std::pow(10.0, double(level) / 10); });
    std::vector<float> out(levels.size());
    const std::size_t half = std::size_t(width / 2);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t from = i >= half ? i - half : 0;
        const std::size_t to = std::min(levels.size(), i + half + 1);
        double sum = 0;
        for (std::size_t k = from; k < to; ++k)
            sum += power[k];
        out[i] = float(10 * std::log10(sum / double(to - from)));
    }
    return out;
}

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
    const double floor = histogram.percentile(rules.floorPercentile).first;
    const auto [speech, standing] = histogram.percentile(rules.speechPercentile, floor + rules.standOut);
    if (standing == 0 || speech - floor < rules.steadySpread) {
        const double loud = histogram.percentile(rules.speechPercentile).first;
        pauses.threshold = loud;
        if (loud < rules.silentTrack)
            pauses.spans.push_back(levels.track);
        return pauses;
    }
    pauses.threshold = std::min(std::max(floor + rules.aboveFloor, speech - rules.quietBelowSpeech),
                                speech - rules.belowSpeech);

    const std::vector<float> judged =
        smoothed(levels.levels, int(std::lround(rules.smoothing * levels.sampleRate / levels.windowFrames)));
    const auto windows = [&](double seconds) {
        return std::size_t(std::lround(seconds * levels.sampleRate / levels.windowFrames));
    };
    std::vector<std::pair<std::size_t, std::size_t>> runs; // quiet windows [first, end)
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t i = 0; i <= judged.size(); ++i) {
        const bool quiet = i < judged.size() && judged[i] < pauses.threshold;
        if (quiet && !inRun) {
            runStart = i;
            inRun = true;
        } else if (!quiet && inRun) {
            inRun = false;
            const std::size_t bridged = windows(rules.bridgedRun);
            const bool bridges = !runs.empty() && runStart - runs.back().second <= windows(rules.bridge) &&
                                 runs.back().second - runs.back().first >= bridged && i - runStart >= bridged;
            if (bridges)
                runs.back().second = i;
            else
                runs.emplace_back(runStart, i);
        }
    }
    const std::int64_t shortest = std::llround(rules.minimumPause * levels.sampleRate);
    for (const auto& [first, end] : runs) {
        const FrameSpan run{levels.windowStart(first), levels.windowStart(end)};
        if (run.length() >= shortest)
            pauses.spans.push_back(run);
    }
    return pauses;
}

std::vector<FrameSpan> spansToSpeedUp(const Pauses& pauses, Speed speed, const PauseRules& rules) {
    const std::int64_t margin = std::llround(rules.margin * speed.value() * pauses.sampleRate);
    const std::int64_t shortest = std::llround(rules.minimumPause * pauses.sampleRate);
    std::vector<FrameSpan> spans;
    for (const FrameSpan& pause : pauses.spans) {
        // Sound lies only on the sides of a pause that are not the track's own ends.
        const FrameSpan span{pause.first == pauses.track.first ? pause.first : pause.first + margin,
                             pause.end == pauses.track.end ? pause.end : pause.end - margin};
        // Spans shorter than the minimum are many and worth little: see bench/silence.
        if (span.length() > 0 && span.length() >= shortest)
            spans.push_back(span);
    }
    return spans;
}

} // namespace silence
