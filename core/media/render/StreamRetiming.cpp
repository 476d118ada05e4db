#include "media/render/StreamRetiming.h"

#include "media/framework/MediaError.h"

#include <limits>

namespace {

WideInt lcm(WideInt a, WideInt b) {
    return a / wideGcd(a, b) * b;
}

constexpr WideInt int32Max = std::numeric_limits<int>::max();

} // namespace

StreamRetiming::StreamRetiming(AVRational sourceBase, const TimeMap& map)
    : m_sourceBase(sourceBase)
    , m_map(map) {
    if (sourceBase.num <= 0 || sourceBase.den <= 0)
        return;
    // A timestamp mapped is a span's saved start plus its distance from the span's source start times
    // the span's scale. In units of source.num / (source.den × L), L the scales' common denominator, the
    // last part is an integer; Q more makes the starts integers too. A uniform map needs no Q.
    WideInt commonDen = 1;
    for (const TimeMap::Span& span : map.spans()) {
        commonDen = lcm(commonDen, span.scale.den);
        if (commonDen > int32Max)
            return;
    }
    const ExactTime unit = ExactTime::of(sourceBase.num, WideInt(sourceBase.den) * commonDen);
    WideInt finer = 1;
    for (std::size_t i = 0; i < map.spans().size(); ++i) {
        const ExactTime start = map.spanStart(i);
        for (const ExactTime& t : {start, map.saved(start)}) {
            // t / unit = (t.num × unit.den) / (t.den × unit.num): its reduced denominator.
            const ExactTime inUnits = ExactTime::of(t.num * unit.den, t.den * unit.num);
            finer = lcm(finer, inUnits.den);
            if (finer > int32Max)
                return;
        }
    }
    const ExactTime base = ExactTime::of(unit.num, unit.den * finer);
    if (base.num <= int32Max && base.den <= int32Max)
        m_exactBase = AVRational{int(base.num), int(base.den)};
}

std::int64_t StreamRetiming::map(std::int64_t ts, AVRational fallback) const {
    if (ts == AV_NOPTS_VALUE)
        return ts;
    return checked(mapped(ts, fallback));
}

std::int64_t StreamRetiming::mapDuration(std::int64_t ts, std::int64_t duration, AVRational fallback) const {
    // Without a time of its own, a duration is taken from zero: a uniform map scales it alike anywhere.
    const WideInt from = ts == AV_NOPTS_VALUE ? 0 : ts;
    return checked(mapped(from + duration, fallback) - mapped(from, fallback));
}

WideInt StreamRetiming::mapped(WideInt ts, AVRational fallback) const {
    const AVRational base = baseOr(fallback);
    const ExactTime saved = m_map.saved(ExactTime::of(ts * m_sourceBase.num, m_sourceBase.den));
    // In the exact base the quotient is whole; in a fallback it is rounded to the nearest.
    return ExactTime::of(saved.num * base.den, saved.den * base.num).roundedTo(1);
}

std::int64_t StreamRetiming::checked(WideInt v) {
    // AV_NOPTS_VALUE is INT64_MIN: a time that lands there would read as no time at all.
    if (v <= WideInt(std::numeric_limits<std::int64_t>::min()) ||
        v > WideInt(std::numeric_limits<std::int64_t>::max()))
        throw MediaError(AVERROR_INVALIDDATA);
    return std::int64_t(v);
}
