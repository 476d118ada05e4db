#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

// Wide enough for exact products of two 64-bit time values.
__extension__ typedef __int128 WideInt;

// A media time: an integer value over an integer timescale, so that times of a file add and compare
// without rounding. Invalid or indefinite times are not numeric.
struct CMTime {
    enum Flags : std::uint32_t {
        Valid = 1u << 0,
        PositiveInfinity = 1u << 2,
        NegativeInfinity = 1u << 3,
        Indefinite = 1u << 4,
    };

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;

    static constexpr CMTime make(std::int64_t value, std::int32_t timescale) {
        return CMTime{value, timescale, timescale > 0 ? std::uint32_t{Valid} : 0u, 0};
    }
    static constexpr CMTime zero() { return make(0, 1); }
    static constexpr CMTime invalid() { return CMTime{}; }
    static constexpr CMTime indefinite() { return CMTime{0, 0, Valid | Indefinite, 0}; }
    static constexpr CMTime positiveInfinity() { return CMTime{0, 0, Valid | PositiveInfinity, 0}; }

    // Seconds to a time with the given timescale, rounded half away from zero.
    static CMTime fromSeconds(double seconds, std::int32_t timescale) {
        return make(static_cast<std::int64_t>(std::llround(seconds * timescale)), timescale);
    }

    constexpr bool isValid() const { return (flags & Valid) != 0; }
    constexpr bool isNumeric() const {
        return isValid() && timescale > 0 &&
               (flags & (PositiveInfinity | NegativeInfinity | Indefinite)) == 0;
    }
    double seconds() const {
        if (!isNumeric())
            return std::numeric_limits<double>::quiet_NaN();
        return static_cast<double>(value) / timescale;
    }

    // Keeps the timescale; the product's value is rounded half away from zero.
    CMTime multipliedBy(double factor) const {
        if (!isNumeric())
            return *this;
        return make(static_cast<std::int64_t>(std::llround(static_cast<double>(value) * factor)), timescale);
    }

    // The same instant expressed in another timescale, rounded half away from zero; invalid when it
    // does not fit in 64 bits there.
    CMTime convertedTo(std::int32_t newTimescale) const {
        if (!isNumeric() || newTimescale == timescale)
            return *this;
        if (newTimescale <= 0)
            return invalid();
        const WideInt n = static_cast<WideInt>(value) * newTimescale;
        const WideInt d = timescale;
        const WideInt q = (n >= 0 ? n + d / 2 : n - d / 2) / d;
        if (q < std::numeric_limits<std::int64_t>::min() || q > std::numeric_limits<std::int64_t>::max())
            return invalid();
        return make(static_cast<std::int64_t>(q), newTimescale);
    }

    friend constexpr int compare(const CMTime& a, const CMTime& b) {
        // Cross-multiplication in 128 bits keeps the comparison exact for every timescale pair.
        const WideInt lhs = static_cast<WideInt>(a.value) * b.timescale;
        const WideInt rhs = static_cast<WideInt>(b.value) * a.timescale;
        return lhs < rhs ? -1 : (lhs > rhs ? 1 : 0);
    }
    friend constexpr bool operator==(const CMTime& a, const CMTime& b) { return compare(a, b) == 0; }
    friend constexpr bool operator<(const CMTime& a, const CMTime& b) { return compare(a, b) < 0; }
    friend constexpr bool operator>(const CMTime& a, const CMTime& b) { return compare(a, b) > 0; }
    friend constexpr bool operator<=(const CMTime& a, const CMTime& b) { return compare(a, b) <= 0; }
    friend constexpr bool operator>=(const CMTime& a, const CMTime& b) { return compare(a, b) >= 0; }

    // Sum and difference in the finer of the two timescales (exact when one divides the other); invalid
    // when either is, or when the result does not fit in 64 bits.
    friend CMTime operator+(const CMTime& a, const CMTime& b) { return combine(a, b, 1); }
    friend CMTime operator-(const CMTime& a, const CMTime& b) { return combine(a, b, -1); }

private:
    static CMTime combine(const CMTime& a, const CMTime& b, int sign) {
        if (!a.isNumeric() || !b.isNumeric())
            return invalid();
        const std::int32_t ts = std::max(a.timescale, b.timescale);
        const CMTime ca = a.convertedTo(ts);
        const CMTime cb = b.convertedTo(ts);
        std::int64_t result = 0;
        const bool overflow = !ca.isNumeric() || !cb.isNumeric() ||
                              (sign > 0 ? __builtin_add_overflow(ca.value, cb.value, &result)
                                        : __builtin_sub_overflow(ca.value, cb.value, &result));
        return overflow ? invalid() : make(result, ts);
    }
};

struct CMTimeRange {
    CMTime start = CMTime::zero();
    CMTime duration = CMTime::zero();

    CMTime end() const { return start + duration; }
    bool isEmpty() const { return !duration.isNumeric() || duration.value <= 0; }

    // The overlap of two ranges; an empty range at the later start when they do not meet.
    static CMTimeRange intersection(const CMTimeRange& a, const CMTimeRange& b) {
        const CMTime start = std::max(a.start, b.start);
        const CMTime end = std::min(a.end(), b.end());
        if (end <= start)
            return CMTimeRange{start, CMTime::make(0, start.timescale)};
        return CMTimeRange{start, end - start};
    }

    friend bool operator==(const CMTimeRange& a, const CMTimeRange& b) {
        return a.start == b.start && a.duration == b.duration;
    }
};
