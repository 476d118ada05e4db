#include "media/silence/LevelMeter.h"

#include "media/framework/Decibels.h"
#include "media/framework/MediaError.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace silence {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Runs `count` frames of every channel of `frame` from `offset` on through its averaging and filter,
// adding the squares of what comes out, and of what the filter took away, to the channel's sums when
// `measured`. Returns the steps that ended.
template <typename Sample, typename Scale, typename Channel>
int run(const AVFrame* frame, int offset, int count, Scale scale, std::vector<Channel>& channels,
        VoicingMeter& voicing, int averaged, int& phase, bool measured) {
    const std::size_t n = std::size_t(frame->ch_layout.nb_channels);
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format)) != 0;
    const std::size_t stride = planar ? 1 : n;
    std::vector<const Sample*> starts(n);
    for (std::size_t c = 0; c < n; ++c)
        starts[c] = reinterpret_cast<const Sample*>(frame->extended_data[planar ? c : 0]) +
                    (planar ? std::size_t(offset) : std::size_t(offset) * n + c);
    const double mean = 1.0 / averaged;
    int steps = 0;
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        for (std::size_t c = 0; c < n; ++c)
            channels[c].pending += double(scale(starts[c][i * stride]));
        if (++phase < averaged)
            continue;
        phase = 0;
        ++steps;
        // The channels' sections side by side: their recurrences overlap in the processor.
        double all = 0;
        for (std::size_t c = 0; c < n; ++c) {
            Channel& channel = channels[c];
            const double x = channel.pending * mean;
            const double y = channel.sections[1].run(channel.sections[0].run(x));
            channel.pending = 0;
            all += y;
            if (measured) {
                channel.sum += y * y;
                channel.low += (x - y) * (x - y);
            }
        }
        voicing.add(all, measured);
    }
    return steps;
}

} // namespace

LevelMeter::LevelMeter(int sampleRate, int channels, int windowFrames, std::int64_t from, std::int64_t to,
                       const SpeechBand& band)
    : m_averaged(std::max(1, int(std::lround(double(sampleRate) / band.averagedRate))))
    , m_window(windowFrames)
    , m_from(from)
    , m_to(to)
    , m_voicing(double(sampleRate) / m_averaged) {
    const double rate = double(sampleRate) / m_averaged;
    m_fresh.sections[0] = Biquad::highPass(band.low, rate, 0.5412);
    m_fresh.sections[1] = Biquad::highPass(band.low, rate, 1.3066);
    m_channels.assign(std::size_t(std::max(channels, 1)), m_fresh);
}

void LevelMeter::add(const AVFrame* frame, std::int64_t position) {
    if (m_from == noFrame) {
        // The track starts with its first decoded sample, where the render has it start.
        position = position == noFrame ? 0 : std::max<std::int64_t>(position, 0);
        m_from = position;
    }
    if (m_next == noFrame) {
        // A part decodes from a little before its first frame: landing after it, or nowhere known,
        // would leave a hole.
        if (position == noFrame || position > m_from)
            throw MisplacedPart();
        // The averaging keeps to the track's own grid of frames, so that parts measured apart agree.
        if (m_phase < 0)
            m_phase = int(position - floorDiv(position, m_averaged) * m_averaged);
        // What comes before the part settles the filter.
        const int before = int(std::min<std::int64_t>(m_from - position, frame->nb_samples));
        feed(frame, 0, before, false);
        if (before == frame->nb_samples)
            return;
        m_next = m_from;
    } else {
        position = m_next; // counted on from here, like the render, whatever the timestamps say
    }
    int offset = int(std::clamp<std::int64_t>(m_next - position, 0, frame->nb_samples));
    while (offset < frame->nb_samples && m_next < m_to) {
        const std::int64_t windowEnd = (floorDiv(m_next, m_window) + 1) * m_window;
        const int count =
            int(std::min({std::int64_t(frame->nb_samples - offset), windowEnd - m_next, m_to - m_next}));
        feed(frame, offset, count, true);
        offset += count;
        m_next += count;
        m_filled += count;
        if (m_next == windowEnd)
            closeWindow();
    }
}

LevelMeter::Levels LevelMeter::finish() {
    if (m_filled > 0)
        closeWindow();
    return std::move(m_levels);
}

void LevelMeter::feed(const AVFrame* frame, int offset, int count, bool measured) {
    if (count <= 0)
        return;
    const int channels = frame->ch_layout.nb_channels;
    if (std::size_t(channels) > m_channels.size())
        m_channels.resize(std::size_t(channels), m_fresh);
    int steps = 0;
    switch (av_get_packed_sample_fmt(AVSampleFormat(frame->format))) {
    case AV_SAMPLE_FMT_FLT:
        steps = run<float>(
            frame, offset, count, [](float v) { return v; }, m_channels, m_voicing, m_averaged, m_phase,
            measured);
        break;
    case AV_SAMPLE_FMT_DBL:
        steps = run<double>(
            frame, offset, count, [](double v) { return v; }, m_channels, m_voicing, m_averaged, m_phase,
            measured);
        break;
    case AV_SAMPLE_FMT_S16:
        steps = run<std::int16_t>(
            frame, offset, count, [](std::int16_t v) { return float(v) * (1.0f / 32768); }, m_channels,
            m_voicing, m_averaged, m_phase, measured);
        break;
    case AV_SAMPLE_FMT_S32:
        steps = run<std::int32_t>(
            frame, offset, count, [](std::int32_t v) { return double(v) * (1.0 / 2147483648.0); }, m_channels,
            m_voicing, m_averaged, m_phase, measured);
        break;
    case AV_SAMPLE_FMT_S64:
        steps = run<std::int64_t>(
            frame, offset, count, [](std::int64_t v) { return double(v) / 9223372036854775808.0; },
            m_channels, m_voicing, m_averaged, m_phase, measured);
        break;
    case AV_SAMPLE_FMT_U8:
        steps = run<std::uint8_t>(
            frame, offset, count, [](std::uint8_t v) { return (float(v) - 128) * (1.0f / 128); }, m_channels,
            m_voicing, m_averaged, m_phase, measured);
        break;
    default:
        throw MediaError(AVERROR_PATCHWELCOME);
    }
    if (measured)
        m_steps += steps;
}

// A pause is where every channel is quiet, so a window is as loud as its loudest channel. A window too
// short to hold a whole step (the track's last, of a few frames) is as loud as the one before it.
void LevelMeter::closeWindow() {
    double loudest = 0;
    double loudestLow = 0;
    for (Channel& channel : m_channels) {
        loudest = std::max(loudest, channel.sum);
        loudestLow = std::max(loudestLow, channel.low);
        channel.sum = 0;
        channel.low = 0;
    }
    const auto close = [&](std::vector<float>& levels, double sum) {
        if (m_steps > 0)
            levels.push_back(float(decibels::fromPower(sum / m_steps)));
        else
            levels.push_back(levels.empty() ? float(decibels::floor) : levels.back());
    };
    close(m_levels.band, loudest);
    close(m_levels.low, loudestLow);
    const VoicingMeter::Figure voicing = m_voicing.closeWindow();
    m_levels.voicing.push_back(voicing.strength);
    m_levels.pitch.push_back(voicing.pitch);
    m_filled = 0;
    m_steps = 0;
}

} // namespace silence
