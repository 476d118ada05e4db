#pragma once

#include "media/framework/TimeMap.h"

#include <vector>

namespace silence {
struct Pauses;
struct SoundLevels;
} // namespace silence

// What the strip under the preview's position slider draws: the sound over the whole video and the
// stretches an edit plays faster, both on the edit's timeline (the one the slider and the times use,
// which is the saved file's). Pure: any thread.

// A track's sound as the pass that finds its pauses measured it, kept for drawing: `levels[i]` is the
// speech-band level, dBFS, of source seconds [start + i × window, + window), cut to [first, end).
struct StripSound {
    double start = 0;
    double window = 0.01;
    double first = 0; // where the track's sound begins and ends, in seconds of the source
    double end = 0;
    std::vector<float> levels;
    // The track's speech level, dBFS: the top of the strip.
    double speech = 0;
};

// The sound of the pauses' envelope (a value every tenth of a second), topped at their speech level:
// what the window keeps of VideoSource::findPauses, with no second pass over the sound.
StripSound stripSound(const silence::Pauses& pauses);
// The sound of `levels` window by window, topped at `speech` (silence::Pauses::speech of the same
// levels).
StripSound stripSound(const silence::SoundLevels& levels, double speech);

// How far under the speech level the strip reaches: quieter sound draws as nothing.
constexpr float stripDepth = 40;

// The sound across a timeline of `duration` seconds cut into `bins` equal bins, one pass over the
// windows: per bin, the mean power of the windows that land in it through `map` (each weighted by how
// much of it does), in dB relative to the speech level, clamped to [-stripDepth, 0]. A bin no sound
// lands in is -stripDepth. About 4 ms of CPU for an hour's windows (bench-strip).
std::vector<float> stripLevels(const StripSound& sound, const TimeMap& map, double duration, int bins);

// A stretch of a timeline, in seconds.
struct TimelineRange {
    double begin = 0;
    double end = 0;
    friend bool operator==(const TimelineRange&, const TimelineRange&) = default;
};

// The stretches `map` plays faster than its speech, on its saved timeline cut at `duration`: the spans
// shorter than the map's slowest, which is the speech's in a map of planSilences. None for a uniform map.
struct SpedUpStretches {
    std::vector<TimelineRange> ranges;
    // How much shorter they are than at the speech's pace, in seconds.
    double saved = 0;
};
SpedUpStretches spedUpStretches(const TimeMap& map, double duration);
