#pragma once

#include <cstdint>
#include <limits>
#include <vector>

struct AVFrame;

namespace silence {

// A frame position that is not known, or not set.
constexpr std::int64_t noFrame = std::numeric_limits<std::int64_t>::max();

// Thrown when a part's first decoded sound starts after the part, or at no known place: the part's
// seek did not land where it should, and the track is better read in one part.
struct MisplacedPart {};

// The levels of one stretch of a track, [from, to) on the movie's window grid (see SoundLevels), from
// the decoded frames handed to it in order. Frames are counted from the first one placed, as the render
// counts them, whatever the later timestamps say. Not thread-safe: one part's reader owns it.
class LevelMeter {
public:
    // `from` noFrame: the track's first decoded sample; `to` noFrame: wherever the sound ends.
    LevelMeter(int channels, int windowFrames, std::int64_t from, std::int64_t to);

    std::int64_t from() const { return m_from; }
    std::int64_t next() const { return m_next; }
    bool reachedEnd() const { return m_next != noFrame && m_next >= m_to; }

    // Adds the samples of `frame`, whose first sample is frame `position` of the track (noFrame when
    // its timestamp is unknown); a part's first frames may start before the part, which cuts them off.
    // Throws MisplacedPart, or MediaError for a sample format no decoder should give.
    void add(const AVFrame* frame, std::int64_t position);

    // The levels, the last window perhaps short.
    std::vector<float> finish();

private:
    void accumulate(const AVFrame* frame, int offset, int count);
    void closeWindow();

    std::vector<double> m_sums; // per channel, over the window so far
    int m_window;
    std::int64_t m_from;
    std::int64_t m_to;
    std::int64_t m_next = noFrame;
    int m_filled = 0;
    std::vector<float> m_levels;
};

} // namespace silence
