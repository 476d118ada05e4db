#pragma once

#include "Speed.h"

#include <cstdint>
#include <vector>

namespace silence {

// Sample frames [first, end) of an audio track at its own sample rate (the decoder's, which the saved
// file's may differ from), counted from the movie's time zero: frame n plays at n / sampleRate seconds
// of the source. The track's first decoded sample is where the render places it.
struct FrameSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;

    std::int64_t length() const { return end - first; }
    friend bool operator==(const FrameSpan&, const FrameSpan&) = default;
};

// A track's sound as short-window levels: the loudest channel's RMS over each window, in dBFS, in the band
// where speech lives (LevelMeter's SpeechBand). The
// windows lie on a grid from the movie's time zero, so that parts of a track measured apart join
// exactly: levels[i] covers frames [(w + i) × windowFrames, + windowFrames) with w = ⌊track.first /
// windowFrames⌋, cut to the track, so the first and the last window may be short.
struct SoundLevels {
    int sampleRate = 0;
    int windowFrames = 0;
    FrameSpan track;
    std::vector<float> levels;
    // The same windows' levels under the band: what its high-pass takes away, the sound below about
    // 250 Hz and less and less of what lies above (6 dB an octave), where a music bed's kick and bass
    // lie. Empty when not measured: no pause is then judged to lie over a beat.
    std::vector<float> lowLevels;
    // The same windows' voicing: how strongly the band's sound, over the last 40 ms, repeats at a
    // pitch between 50 and 400 Hz (the normalised correlation at the period, 0 to 1), and that pitch
    // in Hz (0 where none). Empty when not measured: no pause is then judged to hold a voice.
    std::vector<float> voicing;
    std::vector<float> pitch;

    // Where window `index` begins, within the track.
    std::int64_t windowStart(std::size_t index) const;
};

// Where a pause ends and speech begins, judged from the track's own levels in the speech band, so that
// a noisy room, a quiet microphone and a loud one are judged alike, and a room whose noise wanders
// (a fan that speeds up, air conditioning that cycles, a speaker who moves) is followed as it goes.
// Chosen by measurement on talks over steady, wandering, cycling, humming, gated and close room tones,
// quiet, loud and drifting voices, telephone speech, real recordings, a music bed, band-like music
// and silent tracks (bench/silence, where the figures are).
struct PauseRules {
    // Both a pause and the part of it sped up last at least this long, in seconds of the source.
    double minimumPause = 0.5;
    // The room tone near a moment: the level under which this share of the windows within `floorSpan`
    // seconds of it lie. Long enough to hold a pause in any talk, short enough to follow a room that
    // changes within a few seconds.
    double floorPercentile = 0.10;
    double floorSpan = 3;
    // Windows this far above the track's room tone (the same share of all its windows) stand out of
    // it; the speech level is the level under which `speechPercentile` of them lie. Counting only
    // those keeps the speech level where it is in a recording that is mostly pause.
    double standOut = 10;
    double speechPercentile = 0.95;
    // A track whose speech level is less than this above its room tone is steady (music, a fan, a
    // hum): it has no pauses, or is silent throughout when it is quieter than `silentTrack` dBFS.
    double steadySpread = 18;
    double silentTrack = -40;
    // A pause begins and ends where the level is at most `aboveFloor` above the room tone near it, or
    // over a room far below the speech (a studio's silence, under a reverberation's tail)
    // `quietBelowSpeech` under the speech, and never less than `belowSpeech` under the speech.
    double aboveFloor = 4;
    double quietBelowSpeech = 25;
    double belowSpeech = 12;
    // Inside a pause the room may rise `hysteresis` dB over where a pause begins (its own flicker, a
    // breath), for at most `longestRise` seconds; louder or longer, it is sound, and the pause ends
    // where the level last was low.
    double hysteresis = 6;
    double longestRise = 0.3;
    // The levels are judged over this long, in seconds, so that the room tone's own flicker does not
    // cut a pause into pieces too short to count.
    double smoothing = 0.03;
    // Two pauses at least `bridgedRun` long, apart by at most `bridge`, are one pause: a click, not a
    // word, lies between them. A word's last plosive after its closure is as short, but the closure
    // is shorter than the runs bridged.
    double bridge = 0.04;
    double bridgedRun = 0.15;
    // What is left of a pause at each side, in seconds of the saved file at the chosen speed.
    double margin = 0.15;
    // Pauses over a beat are music, not pauses (a music bed under a talk, which would jump ahead
    // between the sentences): where the rises of the level under the band, over `beatSmoothing`
    // seconds (whole cycles of 50 and 60 Hz hum), repeat within the pauses near one, `beatNeighbours`
    // seconds either side, at a lag between `shortestBeat` and `longestBeat` seconds, correlated by at
    // least `beatCorrelation`, and rise by at least `beatSwing` dB (their spread) so that a hum's
    // ripple does not count. A lag is judged only in pauses at least `beatsHeard` of its lags long.
    double beatSmoothing = 0.1;
    double beatNeighbours = 30;
    double shortestBeat = 0.3;
    double longestBeat = 1.5;
    double beatCorrelation = 0.6;
    double beatSwing = 0.15;
    double beatsHeard = 2;
    // A voice is speech however far under the main one: where the band repeats at a voice's pitch
    // (SoundLevels::voicing) by at least `voiced`, and on by at least `stillVoiced` (a voice's end
    // over a hum, a vowel's pitch that falls fast), for at least `voicedRun` seconds running while the
    // pitch glides by at most `pitchGlide` (a share of it) from one window to the next, and at least
    // `voiceOverFloor` dB over the room tone near it (not a reverberation's last whisper), no pause lies.
    // A steady tone is not a voice: a pitch that windows lasting `steadyTone` seconds within
    // `steadySpan` seconds around it share, to within `steadyPitch`, is mains hum, a fan's whine or a
    // projector's, which a voice's pitch, moving as it speaks, never holds that long.
    double voiced = 0.65;
    double stillVoiced = 0.4;
    double voicedRun = 0.05;
    double voiceOverFloor = 10;
    double pitchGlide = 0.1;
    double steadyPitch = 0.03;
    double steadyTone = 0.5;
    double steadySpan = 1.5;
    // A voice heard again within `voiceGap` seconds speaks on between: its unvoiced sounds and the
    // gaps between its words are as quiet as the room, where a far voice is heard only in its vowels.
    // And its last word trails off for `voiceTrails` seconds after its last vowel is heard, into the
    // room's reverberation.
    double voiceGap = 1;
    double voiceTrails = 0.25;
    // A voice at a pause's edge within `dyingVoice` seconds of speech louder than `belowSpeech` under
    // the speech level is that speech's last word dying away into the pause (or the next rising out of
    // it), not another voice: the pause begins where the level fell, and the voice counts towards its
    // margin (and is never sped up).
    double dyingVoice = 0.3;
};

// The pieces below are pure: they hold no state and may run on any thread.

struct Pauses {
    int sampleRate = 0;
    FrameSpan track;
    std::vector<FrameSpan> spans; // in order, apart from each other, each at least the minimum long
    // Each pause clear of the voice at its edges: a word's last vowel dying away into it, or the next
    // one's rising out of it, which is heard after the level has fallen. What lies outside the clear part
    // is never sped up, and counts towards the pause's margins. Empty (a silent track's one pause,
    // pauses made by hand): the pauses themselves.
    std::vector<FrameSpan> clear;
    // What the judgement rested on, dBFS: the track's room tone (PauseRules::floorPercentile of all its
    // windows), the room tone near each moment as it typically is (its median over the track; the
    // track's room tone where none was worked out, in a steady or silent track) and the speech level;
    // how many runs as quiet as a pause lay over a beat instead, and the strongest beat heard under any
    // (the correlation of the rises a lag apart, up to 1); how long a voice spoke, in seconds, in runs
    // as quiet as a pause, which it kept from being pauses.
    double roomTone = 0;
    double typicalRoomTone = 0;
    double speech = 0;
    std::size_t overBeat = 0;
    double beat = 0;
    double quietVoice = 0;
    // The track's level in the speech band, coarse enough to draw over a timeline whatever its length
    // (a pause strip; 36 000 values for an hour): envelope[k], in dBFS, is the mean power of the frames
    // [track.first + k × envelopeFrames, + envelopeFrames), the last perhaps short, to within a level
    // window. Comes from the same pass as the pauses; empty for a track without levels.
    std::int64_t envelopeFrames = 0;
    std::vector<float> envelope;
};

// About how long one value of Pauses::envelope lasts, in seconds of the source.
constexpr double envelopeStep = 0.1;

// The pauses of a track: runs of windows at the room tone near them, at least `rules.minimumPause`
// long, with the track's envelope. A track that is silent throughout is one pause over its whole length; a
// steady one (music) has none. Cost: a histogram slid over the levels, a walk over them and one over
// the voicing, about 0.1 s for an hour.
Pauses findPauses(const SoundLevels& levels, const PauseRules& rules = {});

// The parts of `pauses` to play faster when the speech plays at `speed`, in the track's frames: each
// pause less `rules.margin` × speed of source time at each side that touches sound, so that the saved
// file keeps 0.15 s of each pause at the speech's pace next to every word; the ends of the track keep
// no margin, and a track silent throughout is one span. What is left must last `rules.minimumPause`:
// shorter spans are many and worth little (bench/silence). Cost: one walk over the pauses.
std::vector<FrameSpan> spansToSpeedUp(const Pauses& pauses, Speed speed, const PauseRules& rules = {});

} // namespace silence
