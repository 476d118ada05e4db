#pragma once

#include <cmath>
#include <numbers>

namespace silence {

// One second-order filter section, transposed direct form II. Two Butterworth sections in a row, at
// quality 0.54 and 1.31, make the fourth-order filter the level and the voicing meters run.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double s1 = 0, s2 = 0;

    double run(double x) {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    // The high-pass or low-pass section at `cutoff` Hz for a signal of `rate` samples a second, with
    // quality `q` (the bilinear transform's, as the audio cookbooks give it).
    static Biquad highPass(double cutoff, double rate, double q) { return make(cutoff, rate, q, true); }
    static Biquad lowPass(double cutoff, double rate, double q) { return make(cutoff, rate, q, false); }

private:
    static Biquad make(double cutoff, double rate, double q, bool high) {
        const double w = 2 * std::numbers::pi * cutoff / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        const double side = high ? 1 + c : 1 - c;
        Biquad s;
        s.b0 = side / 2 / a0;
        s.b1 = (high ? -side : side) / a0;
        s.b2 = s.b0;
        s.a1 = -2 * c / a0;
        s.a2 = (1 - alpha) / a0;
        return s;
    }
};

} // namespace silence
