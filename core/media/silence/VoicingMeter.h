#pragma once

#include "media/silence/Biquad.h"

#include <cstddef>
#include <vector>

namespace silence {

// The pitches a periodicity is looked for at, Hz: a voice's from a deep man's to a child's, and down
// to 50 Hz so that mains hum is heard at its own pitch, which stays put, rather than at a partial one.
constexpr double lowestPitch = 50;
constexpr double highestPitch = 400;
// How many level windows each figure is judged over: 40 ms, two periods of a deep voice's pitch.
constexpr std::size_t voicingFrame = 4;

// How strongly a track's sound repeats itself at a voice's pitch, window by window, and at which pitch:
// what tells a voice, however quiet, from a room's noise. Given the speech band's steps (LevelMeter's,
// the channels summed), it keeps what lies under about 1 kHz, where a voice's low harmonics are strong
// whatever its level or the microphone's distance, at about 4 kHz, and correlates it with itself a
// pitch's period earlier. Holds the last period of sound and one sum a lag: a few kilobytes. Not
// thread-safe: its LevelMeter's owner.
class VoicingMeter {
public:
    // `rate`: the steps' rate, Hz. `frameWindows`: how many windows each figure is judged over.
    explicit VoicingMeter(double rate, int frameWindows = int(voicingFrame));

    // One step of the band; `measured`: inside the stretch measured (else it only fills the history).
    void add(double step, bool measured);

    // Ends a window. The figure of the window ending here, over the last `frameWindows` windows:
    // `strength` the normalised correlation at the pitch's period (0 to 1; 0 where nothing repeats at
    // any pitch in the range), `pitch` in Hz (0 then).
    struct Figure {
        float strength = 0;
        float pitch = 0;
    };
    Figure closeWindow();

private:
    // One window's sums: of the samples' products with those `lag` earlier, for each lag from the
    // shortest, and of their squares.
    struct WindowSums {
        std::vector<double> products;
        std::vector<double> delayed; // the squares of the samples `lag` earlier
        double squares = 0;
    };

    void tails(std::vector<double>& into) const;

    Biquad m_lowPass[2];
    int m_decimation;
    int m_phase = 0;
    double m_rate;  // of the decimated samples
    int m_shortest; // lag, in decimated samples
    int m_longest;  // the same, one past the longest lag judged, which a peak's neighbour needs
    // The last m_length samples, newest first from m_at, twice over so that a lag reads them in one run.
    std::vector<float> m_history;
    int m_length;
    int m_at;
    // The window's sums of products, for each lag from m_shortest - 1 (a window's few dozen in floats,
    // which the processor multiplies and adds several at a time).
    std::vector<float> m_products;
    double m_squares = 0;
    std::vector<double> m_tail; // the squares of the samples before the window, summed back `lag`
    bool m_tailKnown = false;
    std::vector<WindowSums> m_frame; // the last windows', oldest first
    int m_frameWindows;
};

} // namespace silence
