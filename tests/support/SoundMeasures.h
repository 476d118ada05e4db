#pragma once

// Measures of sound for the tests of the stretch, the export and the preview: what a listener would
// notice (level, clicks, balance, spectrum), measured by standard means, never by ear.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace sound {

using Planes = std::vector<std::vector<float>>; // one vector per channel

// EBU R128 integrated loudness (LUFS) of a file's first audio track, by ffmpeg's ebur128 filter;
// `inputOptions` describe a file that does not describe itself, such as raw samples.
double integratedLoudness(const QString& file, const QStringList& inputOptions = {});

// The first audio track of a file as float samples, one vector per channel.
Planes decode(const QString& file, int channels, const QStringList& inputOptions = {});

// Mean power of the frames [from, to) over all channels, or of one channel, in dB.
double level(const Planes& sound, std::size_t from, std::size_t to);
double level(const std::vector<float>& channel, std::size_t from, std::size_t to);
// The level difference of two channels over [from, to), in dB.
double balance(const Planes& sound, int a, int b, std::size_t from, std::size_t to);
// The largest step between neighbouring samples of any channel over [from, to).
float largestStep(const Planes& sound, std::size_t from, std::size_t to);

// The mean absolute difference of two sounds' log-magnitude spectrograms in dB (1024-point frames
// every 256 samples, 80 dB below the loudest bin counted as silence), channel by channel, over the
// frames both have. Two renders of one stretch measure low; a different stretcher measures higher.
double spectralDistance(const Planes& a, const Planes& b);

// How far a stretched sound is from its source: as spectralDistance, with `fftSize`-point frames every
// fftSize / 8 samples, the source's frames stretched in time (interpolated) to the stretched sound's
// count, up to 16 kHz. Short frames judge the timing of the sound, long ones its partials.
double spectralDistanceToSource(const Planes& source, const Planes& stretched, int fftSize);

// How many frames `b` lags behind `a` (negative: leads), found by matching their loudness envelopes
// within `maxLag` frames.
long lagOf(const Planes& a, const Planes& b, long maxLag);

// Where a tone at `hertz` begins in a sound at `rate`, in seconds: windows of `window` frames in which
// its amplitude exceeds `threshold`, after at least `quietWindows` windows without it.
std::vector<double> toneOnsets(const std::vector<float>& sound, int rate, double hertz, std::size_t window,
                               double threshold, int quietWindows);

} // namespace sound
