#pragma once

#include <algorithm>
#include <cmath>

// Levels in decibels of full scale, and the powers they stand for (the mean square of samples of full
// scale ±1). Every level the core measures, and the tests' measures of sound, go through these, so that
// all of them share one floor.
namespace decibels {

// The level of digital silence, and the lowest any measure gives: 24-bit sound's own noise lies near
// -144 dBFS, but nothing a microphone hears comes within 20 dB of -120.
constexpr double floor = -120;

// The level of a mean power, at least the floor (also for a power of 0).
inline double fromPower(double power) {
    return power > 0 ? std::max(floor, 10 * std::log10(power)) : floor;
}

// The mean power a level stands for.
inline double toPower(double level) {
    return std::pow(10.0, level / 10);
}

} // namespace decibels
