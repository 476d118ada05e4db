#pragma once

#include "media/silence/Biquad.h"
#include "media/silence/VoicingMeter.h"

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

// The band a level is measured in: where speech lives. Under it lie a room's rumble, mains hum and
// its first harmonics, a fan's motor; over it most of a hiss's power, and little of a voice's.
struct SpeechBand {
    // Hz, through a fourth-order Butterworth high-pass.
    double low = 250;
    // The sound is first averaged over frames down to about this rate, which keeps what lies under
    // about 0.45 of it: a word's first fricative stays (at 8 kHz, an "f" over a loud room was heard
    // 159 ms late, bench/silence).
    double averagedRate = 12000;
};

// The levels of one stretch of a track, [from, to) on the movie's window grid (see SoundLevels), from
// the decoded frames handed to it in order, measured in the speech band and under it. Frames are
// counted from the first one placed, as the render counts them, whatever the later timestamps say; those a
// part decodes before its first frame settle the filters. Not thread-safe: one part's reader owns it.
class LevelMeter {
public:
    // `from` noFrame: the track's first decoded sample; `to` noFrame: wherever the sound ends.
    LevelMeter(int sampleRate, int channels, int windowFrames, std::int64_t from, std::int64_t to,
               const SpeechBand& band = {});

    std::int64_t from() const { return m_from; }
    std::int64_t next() const { return m_next; }
    bool reachedEnd() const { return m_next != noFrame && m_next >= m_to; }

    // Adds the samples of `frame`, whose first sample is frame `position` of the track (noFrame when
    // its timestamp is unknown); a part's first frames may start before the part, which cuts them off.
    // Throws MisplacedPart, or MediaError for a sample format no decoder should give.
    void add(const AVFrame* frame, std::int64_t position);

    // The levels in the band and under it, and the band's voicing and pitch (SoundLevels), the last
    // window perhaps short.
    struct Levels {
        std::vector<float> band;
        std::vector<float> low;
        std::vector<float> voicing;
        std::vector<float> pitch;
    };
    Levels finish();

private:
    // A channel's filter and sums. Averaging frames first lets the sections run at about 12 kHz whatever
    // the track's rate, so that the band costs little more than the plain level.
    struct Channel {
        Biquad sections[2];
        double pending = 0; // the sum of the frames averaged so far
        double sum = 0;     // of the filtered steps' squares over the window so far
        double low = 0;     // of the squares of what the filter took from them
    };

    void feed(const AVFrame* frame, int offset, int count, bool measured);
    void closeWindow();

    std::vector<Channel> m_channels;
    Channel m_fresh;  // a channel's filter at rest, for a frame with more channels than the track said
    int m_averaged;   // frames averaged into one step
    int m_phase = -1; // frames averaged so far into the current step; -1: none seen yet
    int m_window;
    std::int64_t m_from;
    std::int64_t m_to;
    std::int64_t m_next = noFrame;
    int m_filled = 0; // frames of the window so far
    int m_steps = 0;  // averaged steps that ended in it
    VoicingMeter m_voicing;
    Levels m_levels;
};

} // namespace silence
