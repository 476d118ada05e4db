#include "media/silence/Pauses.h"

#include "media/framework/Decibels.h"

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

std::size_t binOf(double level) {
    return std::size_t(std::clamp((level - lowestLevel) / binWidth, 0.0, double(binCount - 1)));
}

class LevelHistogram {
public:
    LevelHistogram() = default;
    explicit LevelHistogram(const std::vector<float>& levels) {
        for (const float level : levels)
            add(level);
    }

    void add(float level) {
        ++m_counts[binOf(level)];
        ++m_total;
    }
    void remove(float level) {
        --m_counts[binOf(level)];
        --m_total;
    }

    // The level under which `fraction` of the windows at or above `from` lie, to a bin's width; with
    // the number of those windows.
    std::pair<double, std::size_t> percentile(double fraction, double from = lowestLevel) const {
        const std::size_t first = binOf(from);
        std::size_t total = m_total;
        for (std::size_t bin = 0; bin < first; ++bin)
            total -= m_counts[bin];
        std::size_t seen = 0;
        for (std::size_t bin = first; bin < binCount; ++bin) {
            seen += m_counts[bin];
            if (seen > 0 && double(seen) >= fraction * double(total))
                return {lowestLevel + double(bin + 1) * binWidth, total};
        }
        return {from, 0};
    }

private:
    std::array<std::size_t, binCount> m_counts{};
    std::size_t m_total = 0;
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

// The levels averaged in power over consecutive groups of `width` windows, the last perhaps short.
std::vector<float> envelopeOf(const std::vector<float>& levels, std::size_t width) {
    std::vector<float> out;
    out.reserve(levels.size() / width + 1);
    for (std::size_t first = 0; first < levels.size(); first += width) {
        const std::size_t end = std::min(levels.size(), first + width);
        double sum = 0;
        for (std::size_t i = first; i < end; ++i)
            sum += decibels::toPower(levels[i]);
        out.push_back(float(decibels::fromPower(sum / double(end - first))));
    }
    return out;
}

} // namespace

std::int64_t SoundLevels::windowStart(std::size_t index) const {
    const std::int64_t start = (track.first / windowFrames + std::int64_t(index)) * windowFrames;
    return std::clamp(start, track.first, track.end);
}

namespace {

// The room tone near each window: the level under which `fraction` of the windows within `half` of it
// lie, in steps of `step` windows, over which it holds.
std::vector<float> roomToneNear(const std::vector<float>& levels, double fraction, std::size_t half,
                                std::size_t step) {
    std::vector<float> tone(levels.size());
    LevelHistogram near;
    std::size_t from = 0; // the windows in `near`: [from, to)
    std::size_t to = 0;
    for (std::size_t first = 0; first < levels.size(); first += step) {
        const std::size_t middle = std::min(first + step / 2, levels.size() - 1);
        const std::size_t wantFrom = middle > half ? middle - half : 0;
        const std::size_t wantTo = std::min(levels.size(), middle + half + 1);
        for (; to < wantTo; ++to)
            near.add(levels[to]);
        for (; from < wantFrom; ++from)
            near.remove(levels[from]);
        const float level = float(near.percentile(fraction).first);
        std::fill(tone.begin() + std::ptrdiff_t(first),
                  tone.begin() + std::ptrdiff_t(std::min(first + step, levels.size())), level);
    }
    return tone;
}

// PauseRules' beat, in windows.
struct BeatRules {
    std::size_t smoothing;
    std::size_t shortest;
    std::size_t longest;
    std::size_t neighbours;
    const PauseRules& rules;
};

// One run's sums for the beat's correlation: for each lag, the pairs of rises a lag apart, the sum of
// their products about their means and of their squares; and the rises' own sums. Sums of runs add up.
struct BeatSums {
    std::vector<double> pairs;
    std::vector<double> products;
    std::vector<double> before;
    std::vector<double> after;
    double rises = 0;
    double squares = 0;
    double count = 0;

    explicit BeatSums(std::size_t lags)
        : pairs(lags)
        , products(lags)
        , before(lags)
        , after(lags) {}

    void add(const BeatSums& other, double sign) {
        for (std::size_t l = 0; l < products.size(); ++l) {
            pairs[l] += sign * other.pairs[l];
            products[l] += sign * other.products[l];
            before[l] += sign * other.before[l];
            after[l] += sign * other.after[l];
        }
        rises += sign * other.rises;
        squares += sign * other.squares;
        count += sign * other.count;
    }
};

// The rises of `low` over windows [first, end), averaged in power over the last `smoothing` windows,
// from one window to the next (falls count as none), into `rise`.
void risesOf(const std::vector<float>& low, std::size_t first, std::size_t end, std::size_t smoothing,
             std::vector<double>& rise) {
    rise.clear();
    double power = 0;
    double previous = 0;
    for (std::size_t i = first; i < end; ++i) {
        power += std::pow(10.0, double(low[i]) / 10);
        if (i >= first + smoothing)
            power -= std::pow(10.0, double(low[i - smoothing]) / 10);
        if (i + 1 < first + smoothing)
            continue;
        const double level = 10 * std::log10(std::max(power / double(smoothing), 1e-30));
        if (i + 1 > first + smoothing)
            rise.push_back(std::max(0.0, level - previous));
        previous = level;
    }
}

// One run's BeatSums, from its rises; a lag counts only in a run `beatsHeard` of it long.
BeatSums beatSumsOf(const std::vector<double>& rise, const BeatRules& beat) {
    BeatSums sums(beat.longest - beat.shortest + 1);
    const std::size_t n = rise.size();
    std::vector<double> total(n + 1, 0); // the rises' running sum, for the means
    for (std::size_t i = 0; i < n; ++i) {
        total[i + 1] = total[i] + rise[i];
        sums.squares += rise[i] * rise[i];
    }
    sums.rises = total[n];
    sums.count = double(n);
    for (std::size_t l = 0; l < sums.products.size(); ++l) {
        const std::size_t lag = beat.shortest + l;
        if (double(n) < beat.rules.beatsHeard * double(lag))
            break;
        const std::size_t pairs = n - lag;
        const double meanBefore = total[pairs] / double(pairs);
        const double meanAfter = (total[n] - total[lag]) / double(pairs);
        for (std::size_t i = 0; i < pairs; ++i) {
            const double a = rise[i] - meanBefore;
            const double b = rise[i + lag] - meanAfter;
            sums.products[l] += a * b;
            sums.before[l] += a * a;
            sums.after[l] += b * b;
        }
        sums.pairs[l] = double(pairs);
    }
    return sums;
}

// Whether each of `runs` (windows [first, end), in order) lies over a beat: the rises of `low`, the
// level under the band, correlated with themselves a lag later within each run, pooled over the runs
// near it. A room's rumble rises and falls as it likes; a music bed's kick and bass rise at every beat,
// whatever the tempo. `heard` is the strongest such correlation of rises that swing enough to count.
// Cost: each run's windows once for each lag, about 120 lags.
std::vector<bool> overABeat(const std::vector<float>& low,
                            const std::vector<std::pair<std::size_t, std::size_t>>& runs,
                            const BeatRules& beat, double& heard) {
    std::vector<bool> music(runs.size(), false);
    if (low.empty() || runs.empty() || beat.longest < beat.shortest || beat.smoothing == 0)
        return music;
    const std::size_t lags = beat.longest - beat.shortest + 1;
    std::vector<BeatSums> sums(runs.size(), BeatSums(lags));
    std::vector<double> rise;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const auto [first, end] = runs[k];
        if (end <= low.size() && end - first > beat.smoothing + 1) {
            risesOf(low, first, end, beat.smoothing, rise);
            sums[k] = beatSumsOf(rise, beat);
        }
    }
    // The runs whose middles lie within the neighbourhood of each run's middle, pooled.
    const auto middle = [&](std::size_t k) { return (runs[k].first + runs[k].second) / 2; };
    BeatSums near(lags);
    std::size_t from = 0;
    std::size_t to = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        for (; to < runs.size() && middle(to) <= middle(k) + beat.neighbours; ++to)
            near.add(sums[to], 1);
        for (; middle(from) + beat.neighbours < middle(k); ++from)
            near.add(sums[from], -1);
        if (near.count < 2)
            continue;
        const double mean = near.rises / near.count;
        const double swing = std::sqrt(std::max(0.0, near.squares / near.count - mean * mean));
        if (swing < beat.rules.beatSwing)
            continue;
        double best = 0;
        for (std::size_t l = 0; l < lags; ++l) {
            // Pairs are whole numbers, exact whatever was added and taken away; the other sums are not.
            if (near.pairs[l] >= 1 && near.before[l] > 0 && near.after[l] > 0)
                best = std::max(best, near.products[l] / std::sqrt(near.before[l] * near.after[l]));
        }
        heard = std::max(heard, best);
        music[k] = best >= beat.rules.beatCorrelation;
    }
    return music;
}

} // namespace

Pauses findPauses(const SoundLevels& levels, const PauseRules& rules) {
    Pauses pauses;
    pauses.sampleRate = levels.sampleRate;
    pauses.track = levels.track;
    if (levels.levels.empty() || levels.windowFrames <= 0 || levels.track.length() <= 0)
        return pauses;
    const auto windows = [&](double seconds) {
        return std::size_t(std::lround(seconds * levels.sampleRate / levels.windowFrames));
    };
    const std::size_t envelopeWindows = std::max<std::size_t>(windows(envelopeStep), 1);
    pauses.envelopeFrames = std::int64_t(envelopeWindows) * levels.windowFrames;
    pauses.envelope = envelopeOf(levels.levels, envelopeWindows);

    const std::vector<float> judged = smoothed(levels.levels, int(windows(rules.smoothing)));
    const LevelHistogram histogram(judged);
    const double floor = histogram.percentile(rules.floorPercentile).first;
    const auto [speech, standing] = histogram.percentile(rules.speechPercentile, floor + rules.standOut);
    pauses.roomTone = floor;
    pauses.speech = speech;
    if (standing == 0 || speech - floor < rules.steadySpread) {
        const double loud = histogram.percentile(rules.speechPercentile).first;
        pauses.speech = loud;
        if (loud < rules.silentTrack)
            pauses.spans.push_back(levels.track);
        return pauses;
    }

    const std::vector<float> tone = roomToneNear(judged, rules.floorPercentile, windows(rules.floorSpan),
                                                 std::max<std::size_t>(windows(0.25), 1));
    {
        std::vector<float> sorted = tone;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
        pauses.roomTone = sorted[sorted.size() / 2];
    }
    const double highest = speech - rules.belowSpeech;
    const double lowest = speech - rules.quietBelowSpeech;

    // Runs of quiet windows [first, end), each with the loudest level between it and the run before.
    struct Run {
        std::size_t first;
        std::size_t end;
        double riseBefore;
    };
    std::vector<Run> runs;
    double rise = -INFINITY;
    for (std::size_t i = 0; i < judged.size(); ++i) {
        const double low = std::min(std::max(double(tone[i]) + rules.aboveFloor, lowest), highest);
        const double level = judged[i];
        if (level < low) {
            if (runs.empty() || runs.back().end != i)
                runs.push_back(Run{i, i + 1, rise});
            else
                runs.back().end = i + 1;
            rise = -INFINITY;
        } else {
            rise = std::max(rise, level - std::min(low + rules.hysteresis, highest));
        }
    }

    // A pause is quiet runs apart by rises that stay within the hysteresis and last at most the
    // longest rise (the room's own flicker, a breath), or by a click between two long runs; it begins
    // and ends with a long run, since a word's own dips are short.
    const std::size_t longestRise = windows(rules.longestRise);
    const std::size_t longRun = windows(rules.bridgedRun);
    const std::size_t click = windows(rules.bridge);
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    std::size_t groupFirst = 0; // of the runs
    const auto closeGroup = [&](std::size_t groupEnd) {
        std::size_t first = groupFirst;
        std::size_t last = groupEnd;
        while (first < last && runs[first].end - runs[first].first < longRun)
            ++first;
        while (last > first && runs[last - 1].end - runs[last - 1].first < longRun)
            --last;
        if (first < last)
            joined.emplace_back(runs[first].first, runs[last - 1].end);
    };
    for (std::size_t k = 1; k <= runs.size(); ++k) {
        if (k < runs.size()) {
            const Run& before = runs[k - 1];
            const Run& run = runs[k];
            const std::size_t gap = run.first - before.end;
            const bool breathes = gap <= longestRise && run.riseBefore < 0;
            const bool clicks =
                gap <= click && before.end - before.first >= longRun && run.end - run.first >= longRun;
            if (breathes || clicks)
                continue;
        }
        closeGroup(k);
        groupFirst = k;
    }

    const std::int64_t shortest = std::llround(rules.minimumPause * levels.sampleRate);
    std::erase_if(joined, [&](const std::pair<std::size_t, std::size_t>& run) {
        return levels.windowStart(run.second) - levels.windowStart(run.first) < shortest;
    });
    const BeatRules beat{windows(rules.beatSmoothing), windows(rules.shortestBeat),
                         windows(rules.longestBeat), windows(rules.beatNeighbours), rules};
    const std::vector<bool> music = overABeat(levels.lowLevels, joined, beat, pauses.beat);
    for (std::size_t k = 0; k < joined.size(); ++k) {
        if (music[k])
            ++pauses.overBeat;
        else
            pauses.spans.push_back(
                FrameSpan{levels.windowStart(joined[k].first), levels.windowStart(joined[k].second)});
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
