#include "media/framework/TimeMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// num/den rounded half away from zero, den > 0.
WideInt divideRounded(WideInt num, WideInt den) {
    return (num >= 0 ? num + den / 2 : num - den / 2) / den;
}

// `time` rounded to `timescale`, held at the largest time value when a damaged file claims a time no
// timeline can reach.
CMTime inTimescale(const ExactTime& time, std::int32_t timescale) {
    const WideInt v = time.roundedTo(timescale);
    constexpr auto largest = WideInt(std::numeric_limits<std::int64_t>::max());
    return CMTime::make(std::int64_t(std::clamp(v, -largest, largest)), timescale);
}

} // namespace

WideInt wideGcd(WideInt a, WideInt b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

ExactTime ExactTime::of(WideInt num, WideInt den) {
    if (den == 0)
        throw std::invalid_argument("a time over zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const WideInt g = wideGcd(num, den);
    return g > 1 ? ExactTime{num / g, den / g} : ExactTime{num, den};
}

ExactTime ExactTime::fromSeconds(double seconds) {
    return of(std::llround(seconds * 1e6), 1'000'000);
}

WideInt ExactTime::roundedTo(WideInt unit) const {
    return divideRounded(num * unit, den);
}

ExactTime operator+(const ExactTime& a, const ExactTime& b) {
    const WideInt g = wideGcd(a.den, b.den);
    return ExactTime::of(a.num * (b.den / g) + b.num * (a.den / g), a.den / g * b.den);
}

ExactTime operator-(const ExactTime& a, const ExactTime& b) {
    return a + ExactTime{-b.num, b.den};
}

ExactTime operator*(const ExactTime& a, const TimeScale& s) {
    return ExactTime::of(a.num * s.num, a.den * s.den);
}

TimeMap::TimeMap(TimeScale scale)
    : m_spans{Span{0, scale}}
    , m_savedStarts{ExactTime{}} {}

TimeMap::TimeMap(int rate, std::vector<Span> spans)
    : m_rate(std::max(rate, 1)) {
    for (const Span& span : spans) {
        if (!m_spans.empty() && span.start <= m_spans.back().start)
            m_spans.pop_back(); // the earlier one lasts no time
        if (m_spans.empty() || !(m_spans.back().scale == span.scale))
            m_spans.push_back(span);
    }
    if (m_spans.empty())
        m_spans.push_back(Span{});
    m_spans.front().start = 0;
    ExactTime at;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        if (i > 0)
            at = at + (spanStart(i) - spanStart(i - 1)) * m_spans[i - 1].scale;
        m_savedStarts.push_back(at);
    }
}

ExactTime TimeMap::spanStart(std::size_t index) const {
    return ExactTime::of(m_spans[index].start, m_rate);
}

std::size_t TimeMap::spanAt(const ExactTime& source) const {
    // The last span that begins at or before the time; times before zero follow the first span. Called
    // for every packet of an export: a search, and no fraction made for the comparison.
    const auto after = std::upper_bound(m_spans.begin() + 1, m_spans.end(), source,
                                        [this](const ExactTime& t, const Span& span) {
                                            return t.num * m_rate < WideInt(span.start) * t.den;
                                        });
    return std::size_t(after - m_spans.begin()) - 1;
}

ExactTime TimeMap::saved(const ExactTime& source) const {
    const std::size_t i = spanAt(source);
    return m_savedStarts[i] + (source - spanStart(i)) * m_spans[i].scale;
}

ExactTime TimeMap::source(const ExactTime& saved) const {
    // Every span lasts some time, so the saved starts rise strictly and one span holds each saved time.
    const auto after = std::upper_bound(m_savedStarts.begin() + 1, m_savedStarts.end(), saved);
    const auto i = std::size_t(after - m_savedStarts.begin()) - 1;
    const TimeScale inverse{m_spans[i].scale.den, m_spans[i].scale.num};
    return spanStart(i) + (saved - m_savedStarts[i]) * inverse;
}

CMTime TimeMap::saved(const CMTime& source) const {
    if (!source.isNumeric())
        return source;
    return inTimescale(saved(ExactTime::of(source.value, source.timescale)), source.timescale);
}

CMTime TimeMap::source(const CMTime& saved) const {
    if (!saved.isNumeric())
        return saved;
    return inTimescale(source(ExactTime::of(saved.value, saved.timescale)), saved.timescale);
}

CMTime TimeScale::scaled(const CMTime& time) const {
    return TimeMap(*this).saved(time);
}

FrameMap::FrameMap(const TimeMap& map, int rate, ExactTime first)
    : m_map(map)
    , m_rate(std::max(rate, 1))
    , m_first(first)
    , m_firstOutput(std::int64_t(m_map.saved(first).roundedTo(m_rate))) {}

std::int64_t FrameMap::outputFrames(std::int64_t frames) const {
    const ExactTime at = m_first + ExactTime::of(frames, m_rate);
    return std::int64_t(m_map.saved(at).roundedTo(m_rate)) - m_firstOutput;
}

std::vector<FrameMap::Piece> FrameMap::pieces(std::int64_t end) const {
    std::vector<Piece> result;
    const auto& spans = m_map.spans();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        std::int64_t input = 0;
        if (i > 0) {
            input = std::int64_t((m_map.spanStart(i) - m_first).roundedTo(m_rate));
            if (input <= 0) {
                // The track begins inside this span: it takes the place of the pieces before.
                result.clear();
                input = 0;
            }
        }
        if (end > 0 && input >= end && !result.empty())
            break;
        result.push_back(Piece{input, outputFrames(input), spans[i].scale});
    }
    return result;
}
