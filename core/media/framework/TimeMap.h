#pragma once

#include "media/framework/MediaTime.h"

#include <cstdint>
#include <vector>

// The exact rational factor num/den by which an edit's timeline stretches the source's: a source
// time t plays at t × num / den. Made from one fraction of the speed (den/num of it), so that every
// length derived from it agrees: the edit's duration, each retimed timestamp and sample count, and
// the check of the saved file. The products are formed in 128 bits: num and den stay below 2^23, and
// no file's time value comes near 2^100.
struct TimeScale {
    std::int64_t num = 1;
    std::int64_t den = 1;

    // What `frames` of audio become on the scaled timeline: round(frames × num / den), half up, in
    // integers.
    std::int64_t frames(std::int64_t frames) const {
        const WideInt v = WideInt(frames) * num;
        return std::int64_t((2 * v + den) / (2 * den));
    }

    // `time` on the scaled timeline, in its own timescale, rounded half away from zero.
    CMTime scaled(const CMTime& time) const;

    friend bool operator==(const TimeScale& a, const TimeScale& b) {
        return WideInt(a.num) * b.den == WideInt(b.num) * a.den;
    }
};

// The greatest common divisor of |a| and |b| (0 when both are 0).
WideInt wideGcd(WideInt a, WideInt b);

// An exact time in seconds: a fraction in lowest terms with a positive denominator. Times of a movie,
// their sums and their products with a TimeScale fit its 128 bits many times over.
struct ExactTime {
    WideInt num = 0;
    WideInt den = 1;

    static ExactTime of(WideInt num, WideInt den);
    // A time in seconds, to the microsecond.
    static ExactTime fromSeconds(double seconds);
    double seconds() const { return double(num) / double(den); }
    // num/den rounded to the nearest multiple of 1/unit, half away from zero.
    WideInt roundedTo(WideInt unit) const;

    friend ExactTime operator+(const ExactTime& a, const ExactTime& b);
    friend ExactTime operator-(const ExactTime& a, const ExactTime& b);
    friend ExactTime operator*(const ExactTime& a, const TimeScale& s);
    friend bool operator<(const ExactTime& a, const ExactTime& b) { return a.num * b.den < b.num * a.den; }
    friend bool operator<=(const ExactTime& a, const ExactTime& b) { return !(b < a); }
    friend bool operator==(const ExactTime& a, const ExactTime& b) = default;
};

// Where each moment of the source lands in the saved movie. The source is cut into spans that follow one
// another from time zero, each played at an exact scale of its own: speech at the chosen speed and
// pauses faster, say. A uniform retime is the map of one span. Span boundaries fall on samples of the
// source's sound, at the map's rate.
//
// A value, made once with the edit and read by the export and the preview alike; any thread.
class TimeMap {
public:
    struct Span {
        std::int64_t start = 0; // the source frame, at the map's rate, where the span begins
        TimeScale scale;        // how long the span lasts saved, over how long it lasts in the source
    };

    // Every time multiplied by `scale`.
    explicit TimeMap(TimeScale scale = {});
    // Spans in order, the first from frame 0; each lasts until the next begins, the last for ever.
    // Neighbours of the same scale are joined, and spans of no length dropped.
    TimeMap(int rate, std::vector<Span> spans);

    bool isUniform() const { return m_spans.size() == 1; }
    // The scale of the first span: the whole map's when it is uniform.
    TimeScale firstScale() const { return m_spans.front().scale; }
    // The rate of the frames that span boundaries count in (1 for a uniform map).
    int rate() const { return m_rate; }
    const std::vector<Span>& spans() const { return m_spans; }

    // The saved time of a source time, exactly.
    ExactTime saved(const ExactTime& source) const;
    // The saved time of a source time, in the source's timescale, rounded half away from zero; not
    // numeric when the source time is not; held at the largest time value when a damaged file claims a
    // time no timeline can reach.
    CMTime saved(const CMTime& source) const;
    // Where a span begins in the source, in seconds.
    ExactTime spanStart(std::size_t index) const;
    // Where a span begins in the saved movie, in seconds.
    ExactTime savedSpanStart(std::size_t index) const { return m_savedStarts[index]; }

    // The source time that lands at a saved time: the inverse of `saved`, exactly. Saved times before
    // zero follow the first span back.
    ExactTime source(const ExactTime& saved) const;
    // The same in the saved time's timescale, rounded half away from zero; not numeric when the saved
    // time is not; held at the largest time value as `saved` is.
    CMTime source(const CMTime& saved) const;
    // The span that plays at a source time.
    std::size_t spanAt(const ExactTime& source) const;

private:
    int m_rate = 1;
    std::vector<Span> m_spans;
    std::vector<ExactTime> m_savedStarts; // where each span begins in the saved movie
};

// A TimeMap as the sound of one track meets it: its frames counted from its first sample, which plays at
// `first` seconds of the source, at `rate` frames a second, on both sides of the map. The frames that
// the first `frames` input frames become are the saved frames between the first sample's saved time
// and theirs, each rounded to a frame: every span of the track and the track as a whole come out as long
// as the map says, to the frame.
class FrameMap {
public:
    FrameMap(const TimeMap& map, int rate, ExactTime first);

    // Saved frames before input frame `frames`.
    std::int64_t outputFrames(std::int64_t frames) const;
    // Where the first sample lands in the saved movie, in frames at the rate.
    std::int64_t firstOutputFrame() const { return m_firstOutput; }

    // One span of the map as the track meets it: from input frame `input` (its first frame in the span,
    // rounded to the nearest frame when the boundary falls between frames), saved from `output`.
    struct Piece {
        std::int64_t input;
        std::int64_t output;
        TimeScale scale;
    };
    // The pieces that begin before input frame `end` (0: all of them), in order, the first at 0.
    std::vector<Piece> pieces(std::int64_t end = 0) const;

private:
    TimeMap m_map;
    int m_rate;
    ExactTime m_first;
    std::int64_t m_firstOutput;
};
