#pragma once

#include "Speed.h"

#include <cstdint>
#include <vector>

namespace silence {

// Sample frames [first, end) of an audio track at its own sample rate, counted from the movie's time
// zero: frame n plays at n / sampleRate seconds.
struct FrameSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;

    std::int64_t length() const { return end - first; }
    friend bool operator==(const FrameSpan&, const FrameSpan&) = default;
};

// A track's sound as short-window levels: the loudest channel's RMS over each window, in dBFS. The
// windows lie on a grid from the movie's time zero, so that parts of a track measured apart join
// exactly: levels[i] covers frames [(w + i) × windowFrames, + windowFrames) with w = ⌊track.first /
// windowFrames⌋, cut to the track, so the first and the last window may be short.
struct SoundLevels {
    int sampleRate = 0;
    int windowFrames = 0;
    FrameSpan track;
    std::vector<float> levels;

    // Where window `index` begins, within the track.
    std::int64_t windowStart(std::size_t index) const;
};

// Where a pause ends and speech begins, judged from the track's own level distribution. The percentiles
// and the distances were chosen by measurement on talks with room tones from -60 to -35 dBFS, quiet
// and loud voices, and band-like music (bench/silence).
struct PauseRules {
    double minimumPause = 0.5; // seconds
    // The quiet and the loud end of the track: the room tone and the speech.
    double floorPercentile = 0.10;
    double speechPercentile = 0.95;
    // A window is quiet when it is at most this far above the room tone...
    double aboveFloor = 10;
    // ...and at least this far under the speech, so that a steady sound such as music, whose quiet and
    // loud ends lie close together, has no quiet windows to speak of.
    double belowSpeech = 20;
    // A track whose speech level stays below this is silent throughout.
    double silentTrack = -55;
    // What is left of a pause at each side, in seconds of the saved file at the chosen speed.
    double margin = 0.15;
};

struct Pauses {
    int sampleRate = 0;
    FrameSpan track;
    std::vector<FrameSpan> spans; // in order, apart from each other, each at least the minimum long
    double threshold = 0;         // the level under which a window counted as quiet, dBFS
};

// The pauses of a track: runs of quiet windows at least `rules.minimumPause` long. A track that is
// silent throughout is one pause over its whole length; one without any quiet run has none.
// Pure and cheap: a histogram and one walk over the levels (a few milliseconds for an hour).
Pauses findPauses(const SoundLevels& levels, const PauseRules& rules = {});

// The parts of `pauses` that may play faster when the speech plays at `speed`: each pause less
// `rules.margin` × speed of source time at each side that touches sound, so that the last and first
// 0.15 s of the saved pause around every word still play at the speech's pace. The ends of the track
// keep no margin. Pauses shorter than both margins give nothing. Pure and cheap.
std::vector<FrameSpan> spansToSpeedUp(const Pauses& pauses, Speed speed, const PauseRules& rules = {});

} // namespace silence
