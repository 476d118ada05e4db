#pragma once

#include "media/framework/Composition.h"
#include "media/render/FFmpegPtr.h"

// How the timestamps of one source stream land on the edit's timeline: multiplied by the edit's exact
// scale. Where a time base exists in which every product is an integer and that fits FFmpeg's 32-bit
// rationals, the products are exact; otherwise they are rounded into the base the caller names.
//
// A plain value; any thread.
class StreamRetiming {
public:
    StreamRetiming(AVRational sourceBase, TimeScale scale);

    // The time base in which `map` is exact, or 0/0 when none fits.
    AVRational exactBase() const { return m_exactBase; }
    bool isExact() const { return m_exactBase.den != 0; }
    // The exact base where there is one, else `fallback`: the base `map` answers in.
    AVRational baseOr(AVRational fallback) const { return isExact() ? m_exactBase : fallback; }

    // A source timestamp (or duration) on the edit's timeline, in `baseOr(fallback)`. AV_NOPTS_VALUE
    // stays so. Throws MediaError (invalid data) when a damaged file's time does not fit in 64 bits
    // once scaled.
    std::int64_t map(std::int64_t ts, AVRational fallback) const;

private:
    AVRational m_sourceBase;
    TimeScale m_scale;
    AVRational m_exactBase{0, 0};
};
