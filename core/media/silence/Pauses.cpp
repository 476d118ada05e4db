#include "media/silence/Pauses.h"

#include "media/framework/Decibels.h"
#include "media/silence/Beat.h"
#include "media/silence/VoicingMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace silence {

namespace {

// Levels are sorted into quarter-decibel bins, which is finer than any rule needs and keeps the
// percentiles to one pass over the levels whatever the track's length.
constexpr double lowestLevel = decibels::floor;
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
                   [](float level) { return decibels::toPower(level); });
    std::vector<float> out(levels.size());
    const std::size_t half = std::size_t(width / 2);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t from = i >= half ? i - half : 0;
        const std::size_t to = std::min(levels.size(), i + half + 1);
        double sum = 0;
        for (std::size_t k = from; k < to; ++k)
            sum += power[k];
        out[i] = float(decibels::fromPower(sum / double(to - from)));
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

// How often the room tone near each moment is worked out, in seconds: often enough to follow a room
// that changes within a few seconds, seldom enough to cost little.
constexpr double roomToneStep = 0.25;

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

// The windows that hold a voice (PauseRules' `voiced` and after), each a run's voiced windows and
// those its first figure was measured over, `frameWindows` in all.
std::vector<bool> voiceIn(const SoundLevels& levels, const std::vector<float>& judged,
                          const std::vector<float>& tone, const PauseRules& rules, std::size_t frameWindows,
                          const std::function<std::size_t(double)>& windows) {
    const std::size_t n = levels.voicing.size();
    std::vector<bool> voice(levels.levels.size(), false);
    if (n != levels.levels.size() || levels.pitch.size() != n)
        return voice;
    std::vector<bool> periodic(n);
    std::vector<float> logPitch(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        periodic[i] = levels.voicing[i] >= rules.stillVoiced && levels.pitch[i] > 0 &&
                      judged[i] >= tone[i] + rules.voiceOverFloor;
        if (periodic[i])
            logPitch[i] = std::log(levels.pitch[i]);
    }
    // A steady tone's windows: their pitch shared by enough others near them.
    const double sameBelow = std::log1p(rules.steadyPitch);
    const std::size_t half = windows(rules.steadySpan) / 2;
    const std::size_t held = std::max<std::size_t>(windows(rules.steadyTone), 1);
    std::vector<bool> steady(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (!periodic[i])
            continue;
        std::size_t same = 0;
        for (std::size_t j = i > half ? i - half : 0; j < std::min(n, i + half + 1) && same < held; ++j)
            same += periodic[j] && std::abs(double(logPitch[j] - logPitch[i])) <= sameBelow;
        steady[i] = same >= held;
    }
    // Runs of voiced windows whose pitch glides.
    const double glide = std::log1p(rules.pitchGlide);
    const std::size_t shortest = std::max<std::size_t>(windows(rules.voicedRun), 1);
    std::size_t first = 0;
    bool inRun = false; // [first, i) is a run of voiced windows
    for (std::size_t i = 0; i <= n; ++i) {
        const bool voiced = i < n && periodic[i] && !steady[i];
        if (voiced && inRun && std::abs(double(logPitch[i] - logPitch[i - 1])) <= glide)
            continue;
        if (inRun && i - first >= shortest) {
            const std::size_t from = first + 1 >= frameWindows ? first + 1 - frameWindows : 0;
            std::fill(voice.begin() + std::ptrdiff_t(from), voice.begin() + std::ptrdiff_t(i), true);
        }
        inRun = voiced && levels.voicing[i] >= rules.voiced;
        first = i;
    }
    return voice;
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
    pauses.typicalRoomTone = floor;
    pauses.speech = speech;
    if (standing == 0 || speech - floor < rules.steadySpread) {
        const double loud = histogram.percentile(rules.speechPercentile).first;
        pauses.speech = loud;
        if (loud < rules.silentTrack)
            pauses.spans.push_back(levels.track);
        return pauses;
    }

    const std::vector<float> tone = roomToneNear(judged, rules.floorPercentile, windows(rules.floorSpan),
                                                 std::max<std::size_t>(windows(roomToneStep), 1));
    {
        std::vector<float> sorted = tone;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
        pauses.typicalRoomTone = sorted[sorted.size() / 2];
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
    // What a voice speaks in is not a pause, however quiet; what is left of one may still be. A voice
    // heard from a quiet run's first window on, just after loud speech, is that speech's last word
    // dying away (and up to its last window, just before loud speech, the next word rising): the
    // pause still begins where the level fell, and the voice is kept out of what is sped up.
    const std::vector<bool> voice = voiceIn(levels, judged, tone, rules, voicingFrame, windows);
    const std::size_t reach = windows(rules.dyingVoice);
    const auto loud = [&](std::size_t first, std::size_t end) {
        const auto from = judged.begin() + std::ptrdiff_t(first);
        const auto to = judged.begin() + std::ptrdiff_t(end);
        if (from >= to)
            return false;
        return *std::max_element(from, to) > highest;
    };
    const auto keep = [&](std::size_t first, std::size_t end, std::size_t clearFirst, std::size_t clearEnd) {
        if (levels.windowStart(end) - levels.windowStart(first) < shortest || clearFirst >= clearEnd)
            return;
        pauses.spans.push_back(FrameSpan{levels.windowStart(first), levels.windowStart(end)});
        pauses.clear.push_back(FrameSpan{levels.windowStart(clearFirst), levels.windowStart(clearEnd)});
    };
    std::size_t voiced = 0;
    const std::size_t gap = windows(rules.voiceGap);
    const std::size_t trails = windows(rules.voiceTrails);
    for (std::size_t k = 0; k < joined.size(); ++k) {
        if (music[k]) {
            ++pauses.overBeat;
            continue;
        }
        const auto [quietFirst, quietEnd] = joined[k];
        const bool loudBefore = loud(quietFirst > reach ? quietFirst - reach : 0, quietFirst);
        std::size_t from = quietFirst;
        if (loudBefore) {
            while (from < quietEnd && voice[from])
                ++from;
        }
        std::size_t to = quietEnd;
        if (loud(quietEnd, std::min(judged.size(), quietEnd + reach))) {
            while (to > from && voice[to - 1])
                --to;
        }
        voiced += (from - quietFirst) + (quietEnd - to);
        // A voice heard again within `voiceGap` speaks on between (its unvoiced sounds and the gaps
        // between its words are as quiet as the room), and on for `voiceTrails` after it is last heard:
        // inside the run, or just before it where it was not loud speech.
        std::size_t first = from;
        bool heard = false;
        if (!loudBefore) {
            for (std::size_t i = quietFirst; i > 0 && quietFirst - i < trails; --i) {
                if (voice[i - 1]) {
                    heard = true;
                    first = i;
                    break;
                }
            }
        }
        // Where the part clear of any voice begins, before `end`. The run's first piece still begins
        // where the level fell (`quietFirst`), a dying voice inside it kept out of the clear part.
        const auto clearFrom = [&](std::size_t end) {
            return heard ? std::min(end, std::max(from, first + trails)) : first;
        };
        for (std::size_t i = from; i < to; ++i) {
            if (!voice[i])
                continue;
            ++voiced;
            if (!heard || i - first > gap) {
                const std::size_t after = clearFrom(i);
                keep(after == from ? quietFirst : after, i, after, i);
            }
            heard = true;
            first = i + 1;
        }
        const std::size_t after = clearFrom(to);
        keep(after == from ? quietFirst : after, quietEnd, after, to);
    }
    pauses.quietVoice = double(voiced) * levels.windowFrames / levels.sampleRate;
    return pauses;
}

std::vector<FrameSpan> spansToSpeedUp(const Pauses& pauses, Speed speed, const PauseRules& rules) {
    const std::int64_t margin = std::llround(rules.margin * speed.value() * pauses.sampleRate);
    const std::int64_t shortest = std::llround(rules.minimumPause * pauses.sampleRate);
    std::vector<FrameSpan> spans;
    const bool clearKnown = pauses.clear.size() == pauses.spans.size();
    for (std::size_t k = 0; k < pauses.spans.size(); ++k) {
        const FrameSpan& pause = pauses.spans[k];
        const FrameSpan& clear = clearKnown ? pauses.clear[k] : pause;
        // Sound lies only on the sides of a pause that are not the track's own ends. A voice at its edge
        // (the word before it dying away) counts towards the margin, and is never sped up.
        const FrameSpan span{
            pause.first == pauses.track.first ? clear.first : std::max(pause.first + margin, clear.first),
            pause.end == pauses.track.end ? clear.end : std::min(pause.end - margin, clear.end)};
        // Spans shorter than the minimum are many and worth little: see bench/silence.
        if (span.length() > 0 && span.length() >= shortest)
            spans.push_back(span);
    }
    return spans;
}

} // namespace silence
