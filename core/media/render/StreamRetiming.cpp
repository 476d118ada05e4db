#include "media/render/StreamRetiming.h"

#include "media/framework/MediaError.h"

#include <limits>
#include <utility>

StreamRetiming::StreamRetiming(AVRational sourceBase, TimeScale scale)
    : m_sourceBase(sourceBase)
    , m_scale(scale) {
    // In source.num / (source.den × scale.den), a source timestamp times scale.num is exact.
    if (sourceBase.num <= 0 || sourceBase.den <= 0 || scale.num <= 0 || scale.den <= 0)
        return;
    const WideInt num = sourceBase.num;
    const WideInt den = WideInt(sourceBase.den) * scale.den;
    WideInt a = num;
    WideInt b = den;
    while (b != 0)
        a = std::exchange(b, a % b);
    if (num / a <= std::numeric_limits<int>::max() && den / a <= std::numeric_limits<int>::max())
        m_exactBase = AVRational{int(num / a), int(den / a)};
}

std::int64_t StreamRetiming::map(std::int64_t ts, AVRational fallback) const {
    if (ts == AV_NOPTS_VALUE)
        return ts;
    if (isExact()) {
        const WideInt v = WideInt(ts) * m_scale.num;
        // AV_NOPTS_VALUE is INT64_MIN: a time that lands there would read as no time at all.
        if (v <= WideInt(std::numeric_limits<std::int64_t>::min()) ||
            v > WideInt(std::numeric_limits<std::int64_t>::max()))
            throw MediaError(AVERROR_INVALIDDATA);
        return std::int64_t(v);
    }
    // Into the fallback base, then scaled; av_rescale_q_rnd answers INT64_MIN when a result overflows.
    const std::int64_t inFallback = av_rescale_q(ts, m_sourceBase, fallback);
    const std::int64_t scaled =
        inFallback == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale(inFallback, m_scale.num, m_scale.den);
    if (scaled == AV_NOPTS_VALUE)
        throw MediaError(AVERROR_INVALIDDATA);
    return scaled;
}
