#pragma once

#include "media/framework/TimeMap.h"
#include "media/render/FFmpegPtr.h"

// How the timestamps of one source stream land on the edit's timeline, through the edit's time map.
// Where a time base exists in which every mapped timestamp is an integer and that fits FFmpeg's 32-bit
// rationals, the mapped times are exact; otherwise they are rounded into the base the caller names.
//
// A plain value; any thread.
class StreamRetiming {
public:
    StreamRetiming(AVRational sourceBase, const TimeMap& map);

    // The time base in which `map` is exact, or 0/0 when none fits.
    AVRational exactBase() const { return m_exactBase; }
    bool isExact() const { return m_exactBase.den != 0; }
    // The exact base where there is one, else `fallback`: the base `map` answers in.
    AVRational baseOr(AVRational fallback) const { return isExact() ? m_exactBase : fallback; }

    // A source timestamp on the edit's timeline, in `baseOr(fallback)`. AV_NOPTS_VALUE stays so.
    // Throws MediaError (invalid data) when a damaged file's time does not fit in 64 bits once mapped.
    std::int64_t map(std::int64_t ts, AVRational fallback) const;
    // How long a source duration starting at `ts` lasts on the edit's timeline, in `baseOr(fallback)`.
    std::int64_t mapDuration(std::int64_t ts, std::int64_t duration, AVRational fallback) const;

private:
    WideInt mapped(WideInt ts, AVRational fallback) const;
    static std::int64_t checked(WideInt v);

    AVRational m_sourceBase;
    TimeMap m_map;
    AVRational m_exactBase{0, 0};
};
