/*
 * Turns measured sound levels and an edit's time map into what the slider strip draws. Both
 * stripSound overloads convert frames to seconds in a StripSound. stripLevels maps each window
 * through a ForwardMap onto the saved timeline and spreads its power over equal bins.
 * spedUpStretches reads only the map's spans to list the faster stretches and the time they save.
 */
#include "PauseStrip.h"

#include "media/silence/Pauses.h"

#include <algorithm>
#include <cmath>

namespace {

double ratio(const TimeScale& scale) {
    return double(scale.num) / double(scale.den);
}

// The map's saved time of a source time, in doubles, for source times that only move forward: a walk
// along the spans instead of a search and exact fractions for each of a million windows.
class ForwardMap {
public:
    explicit ForwardMap(const TimeMap& map) {
        for (std::size_t i = 0; i < map.spans().size(); ++i)
            m_spans.push_back(
                {map.spanStart(i).seconds(), map.savedSpanStart(i).seconds(), ratio(map.spans()[i].scale)});
    }

    // Sources must not decrease between calls, since m_at only moves forward. With spans at source
    // 0 (saved 0, scale 1) and at 10 (saved 10, scale 0.5), source 14 gives 10 + 4 × 0.5 = 12.
    double saved(double source) {
        while (m_at + 1 < m_spans.size() && source >= m_spans[m_at + 1].source)
            ++m_at;
        const Span& span = m_spans[m_at];
        return span.saved + (source - span.source) * span.scale;
    }

private:
    struct Span {
        double source;
        double saved;
        double scale;
    };
    std::vector<Span> m_spans;
    std::size_t m_at = 0;
};

} // namespace

StripSound stripSound(const silence::Pauses& pauses) {
    StripSound sound;
    sound.speech = pauses.speech;
    // With no rate or no window, only the speech level is kept; with no levels, every bin draws
    // -stripDepth.
    if (pauses.sampleRate <= 0 || pauses.envelopeFrames <= 0)
        return sound;
    const double rate = pauses.sampleRate;
    sound.window = double(pauses.envelopeFrames) / rate;
    // The envelope begins at the track's first frame, so its windows start there with no rounding.
    sound.start = pauses.track.first / rate;
    sound.first = sound.start;
    sound.end = pauses.track.end / rate;
    sound.levels = pauses.envelope;
    return sound;
}

StripSound stripSound(const silence::SoundLevels& levels, double speech) {
    StripSound sound;
    sound.speech = speech;
    if (levels.sampleRate <= 0 || levels.windowFrames <= 0)
        return sound;
    const double rate = levels.sampleRate;
    sound.window = levels.windowFrames / rate;
    // Rounds the first frame down to a whole window, so the windows line up with frame 0: with a
    // window of 4800 frames, first frame 48100 gives a start at frame 48000.
    sound.start = double(levels.track.first / levels.windowFrames * levels.windowFrames) / rate;
    sound.first = levels.track.first / rate;
    sound.end = levels.track.end / rate;
    sound.levels = levels.levels;
    return sound;
}

std::vector<float> stripLevels(const StripSound& sound, const TimeMap& map, double duration, int bins) {
    if (bins <= 0)
        return {};
    std::vector<double> power(std::size_t(bins), 0.0);
    std::vector<double> heard(std::size_t(bins), 0.0);
    if (duration > 0 && sound.window > 0) {
        const double binLength = duration / bins;
        ForwardMap saved(map);
        // A level in dB becomes power as 10^(dB/10), written as exp(dB × ln 10 / 10).
        const double ln10over10 = std::log(10.0) / 10;
        for (std::size_t i = 0; i < sound.levels.size(); ++i) {
            // Windows at the track's edges are cut to [first, end), so only the part with sound
            // counts.
            const double from = std::max(sound.start + double(i) * sound.window, sound.first);
            const double to = std::min(sound.start + double(i + 1) * sound.window, sound.end);
            if (to <= from)
                continue;
            const double begin = saved.saved(from);
            const double end = std::min(saved.saved(to), duration);
            if (end <= 0 || begin >= duration)
                continue;
            const double p = std::exp(double(sound.levels[i]) * ln10over10);
            // With a duration of 100 s and 50 bins, each bin is 2 s long; a window mapped to [3.9,
            // 4.1) adds 0.1 s to bin 1 and 0.1 s to bin 2.
            const int last = std::min(int(end / binLength), bins - 1);
            for (int b = std::max(int(begin / binLength), 0); b <= last; ++b) {
                const double overlap = std::min(end, (b + 1) * binLength) - std::max(begin, b * binLength);
                if (overlap <= 0)
                    continue;
                power[std::size_t(b)] += p * overlap;
                heard[std::size_t(b)] += overlap;
            }
        }
    }
    std::vector<float> levels(std::size_t(bins), -stripDepth);
    for (std::size_t b = 0; b < levels.size(); ++b) {
        if (heard[b] <= 0 || power[b] <= 0)
            continue;
        // A bin's mean power is taken relative to the speech level: -30 dBFS under a speech level
        // of -20 draws at -10, and anything under -60 clamps to -40.
        const double db = 10 * std::log10(power[b] / heard[b]) - sound.speech;
        levels[b] = float(std::clamp(db, double(-stripDepth), 0.0));
    }
    return levels;
}

SpedUpStretches spedUpStretches(const TimeMap& map, double duration) {
    SpedUpStretches stretches;
    if (map.isUniform() || duration <= 0)
        return stretches;
    const std::vector<TimeMap::Span>& spans = map.spans();
    double speech = 0;
    // The speech pace is the largest scale, the slowest span; spans at that pace are skipped
    // below.
    for (const TimeMap::Span& span : spans)
        speech = std::max(speech, ratio(span.scale));
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const double scale = ratio(spans[i].scale);
        if (scale >= speech)
            continue;
        const double begin = map.savedSpanStart(i).seconds();
        // The last span runs to `duration`.
        const double end = i + 1 < spans.size() ? map.savedSpanStart(i + 1).seconds() : duration;
        if (begin >= duration)
            break;
        const TimelineRange range{begin, std::min(end, duration)};
        if (range.end <= range.begin)
            continue;
        stretches.ranges.push_back(range);
        // A 10 s range at scale 0.25 with a speech pace of 1 would last 40 s, so it saves 10 × (1
        // / 0.25 − 1) = 30 s.
        stretches.saved += (range.end - range.begin) * (speech / scale - 1);
    }
    return stretches;
}
