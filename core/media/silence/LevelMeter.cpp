#include "media/silence/LevelMeter.h"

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

constexpr double silentLevel = -120;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Sums of squares over one window and channel. Eight lanes let the compiler use vector instructions,
// which a single running sum forbids; a window is short enough for single precision.
template <typename Sample, typename Scale>
double sumOfSquares(const Sample* samples, int count, int stride, Scale scale) {
    float lanes[8] = {};
    int i = 0;
    if (stride == 1) {
        for (; i + 8 <= count; i += 8) {
            for (int lane = 0; lane < 8; ++lane) {
                const float v = scale(samples[i + lane]);
                lanes[lane] += v * v;
            }
        }
    }
    float rest = 0;
    for (; i < count; ++i) {
        const float v = scale(samples[std::size_t(i) * std::size_t(stride)]);
        rest += v * v;
    }
    double sum = rest;
    for (const float lane : lanes)
        sum += lane;
    return sum;
}

} // namespace

LevelMeter::LevelMeter(int channels, int windowFrames, std::int64_t from, std::int64_t to)
    : m_sums(std::size_t(channels), 0.0)
    , m_window(windowFrames)
    , m_from(from)
    , m_to(to) {}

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
        if (position + frame->nb_samples <= m_from)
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
        accumulate(frame, offset, count);
        offset += count;
        m_next += count;
        m_filled += count;
        if (m_next == windowEnd)
            closeWindow();
    }
}

std::vector<float> LevelMeter::finish() {
    if (m_filled > 0)
        closeWindow();
    return std::move(m_levels);
}

void LevelMeter::accumulate(const AVFrame* frame, int offset, int count) {
    const int channels = frame->ch_layout.nb_channels;
    if (std::size_t(channels) > m_sums.size())
        m_sums.resize(std::size_t(channels), 0.0);
    const auto format = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    for (int c = 0; c < channels; ++c) {
        const std::size_t start =
            planar ? std::size_t(offset) : std::size_t(offset) * std::size_t(channels) + std::size_t(c);
        const uint8_t* plane = frame->extended_data[planar ? c : 0];
        const int stride = planar ? 1 : channels;
        double sum = 0;
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_FLT:
            sum = sumOfSquares(reinterpret_cast<const float*>(plane) + start, count, stride,
                               [](float v) { return v; });
            break;
        case AV_SAMPLE_FMT_DBL:
            sum = sumOfSquares(reinterpret_cast<const double*>(plane) + start, count, stride,
                               [](double v) { return float(v); });
            break;
        case AV_SAMPLE_FMT_S16:
            sum = sumOfSquares(reinterpret_cast<const std::int16_t*>(plane) + start, count, stride,
                               [](std::int16_t v) { return float(v) * (1.0f / 32768); });
            break;
        case AV_SAMPLE_FMT_S32:
            sum = sumOfSquares(reinterpret_cast<const std::int32_t*>(plane) + start, count, stride,
                               [](std::int32_t v) { return float(v) * (1.0f / 2147483648.0f); });
            break;
        case AV_SAMPLE_FMT_S64:
            sum = sumOfSquares(reinterpret_cast<const std::int64_t*>(plane) + start, count, stride,
                               [](std::int64_t v) { return float(double(v) / 9223372036854775808.0); });
            break;
        case AV_SAMPLE_FMT_U8:
            sum = sumOfSquares(plane + start, count, stride,
                               [](std::uint8_t v) { return (float(v) - 128) * (1.0f / 128); });
            break;
        default:
            throw MediaError(AVERROR_PATCHWELCOME);
        }
        m_sums[std::size_t(c)] += sum;
    }
}

// A pause is where every channel is quiet, so a window is as loud as its loudest channel.
void LevelMeter::closeWindow() {
    const double loudest = *std::max_element(m_sums.begin(), m_sums.end());
    const double meanSquare = loudest / m_filled;
    m_levels.push_back(float(std::max(silentLevel, 10 * std::log10(std::max(meanSquare, 1e-30)))));
    std::fill(m_sums.begin(), m_sums.end(), 0.0);
    m_filled = 0;
}

} // namespace silence
