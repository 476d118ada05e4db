#include "media/silence/VoicingMeter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace silence {

namespace {

// The rate the band is brought down to, and what it keeps: a voice's first harmonics over the speech
// band's 250 Hz, which carry its period however low its fundamental or however far the microphone.
constexpr double pitchRate = 4000;
constexpr double keptBelow = 1000;
// A period is the first peak of the correlation within this share of the highest: the highest may
// lie at twice the period (a voice's second period is as like its first as its first is like itself).
constexpr double nearHighest = 0.85;

} // namespace

VoicingMeter::VoicingMeter(double rate, int frameWindows)
    : m_decimation(std::max(1, int(std::lround(rate / pitchRate))))
    , m_rate(rate / m_decimation)
    , m_shortest(std::max(2, int(std::floor(m_rate / highestPitch))))
    , m_longest(int(std::ceil(m_rate / lowestPitch)) + 1)
    , m_frameWindows(std::max(1, frameWindows)) {
    // A fourth-order Butterworth low-pass, as the speech band's high-pass is made.
    const double cutoff = std::min(keptBelow, 0.45 * m_rate);
    m_lowPass[0] = Biquad::lowPass(cutoff, rate, 0.5412);
    m_lowPass[1] = Biquad::lowPass(cutoff, rate, 1.3066);
    m_length = m_longest + 1;
    m_history.assign(std::size_t(2 * m_length), 0.0f);
    m_at = m_length;
    const std::size_t lags = std::size_t(m_longest - m_shortest + 2);
    m_products.assign(lags, 0.0f);
    m_tail.assign(lags, 0.0);
}

void VoicingMeter::add(double step, bool measured) {
    const double x = m_lowPass[1].run(m_lowPass[0].run(step));
    if (++m_phase < m_decimation)
        return;
    m_phase = 0;
    if (measured) {
        if (!m_tailKnown) {
            tails(m_tail);
            m_tailKnown = true;
        }
        // h[k] is the sample k + 1 before this one.
        const float* h = m_history.data() + m_at + (m_shortest - 1) - 1;
        const float sample = float(x);
        float* products = m_products.data();
        const std::size_t lags = m_products.size();
        for (std::size_t i = 0; i < lags; ++i)
            products[i] += sample * h[i];
        m_squares += x * x;
    }
    m_at = m_at == 0 ? m_length - 1 : m_at - 1;
    m_history[std::size_t(m_at)] = float(x);
    m_history[std::size_t(m_at + m_length)] = float(x);
}

// For each lag, the squares of the last `lag` samples, summed.
void VoicingMeter::tails(std::vector<double>& into) const {
    const float* h = m_history.data() + m_at;
    double sum = 0;
    int k = 0;
    for (std::size_t i = 0; i < into.size(); ++i) {
        for (const int lag = m_shortest - 1 + int(i); k < lag; ++k)
            sum += double(h[k]) * h[k];
        into[i] = sum;
    }
}

VoicingMeter::Figure VoicingMeter::closeWindow() {
    // The squares of the samples a lag before each of the window's: its own, less those of its last
    // `lag` samples, and those of the `lag` before it.
    WindowSums window;
    window.products.assign(m_products.begin(), m_products.end());
    window.squares = m_squares;
    std::vector<double> tail(window.products.size());
    tails(tail);
    window.delayed.resize(tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        window.delayed[i] = std::max(0.0, m_squares + (m_tailKnown ? m_tail[i] : tail[i]) - tail[i]);
    m_tail = std::move(tail);
    m_tailKnown = true;
    std::fill(m_products.begin(), m_products.end(), 0.0f);
    m_squares = 0;
    if (int(m_frame.size()) == m_frameWindows)
        m_frame.erase(m_frame.begin());
    m_frame.push_back(std::move(window));

    const std::size_t lags = m_products.size();
    std::vector<double> products(lags, 0.0);
    std::vector<double> delayed(lags, 0.0);
    double squares = 0;
    for (const WindowSums& w : m_frame) {
        for (std::size_t i = 0; i < lags; ++i) {
            products[i] += w.products[i];
            delayed[i] += w.delayed[i];
        }
        squares += w.squares;
    }
    std::vector<double> correlation(lags, 0.0);
    for (std::size_t i = 0; i < lags; ++i) {
        const double norm = squares * delayed[i];
        correlation[i] = norm > 0 ? products[i] / std::sqrt(norm) : 0.0;
    }
    // The peaks inside the range; the period the first within reach of the highest.
    double highest = 0;
    for (std::size_t i = 1; i + 1 < lags; ++i) {
        if (correlation[i] >= correlation[i - 1] && correlation[i] >= correlation[i + 1])
            highest = std::max(highest, correlation[i]);
    }
    Figure figure;
    if (highest <= 0)
        return figure;
    for (std::size_t i = 1; i + 1 < lags; ++i) {
        const double c = correlation[i];
        if (c < correlation[i - 1] || c < correlation[i + 1] || c < nearHighest * highest)
            continue;
        // Between the samples, where a parabola through the peak and its neighbours peaks.
        const double before = correlation[i - 1];
        const double after = correlation[i + 1];
        const double curve = before - 2 * c + after;
        const double shift = curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
        const double lag = double(m_shortest - 1) + double(i) + shift;
        figure.strength = float(std::min(1.0, highest));
        figure.pitch = float(m_rate / lag);
        break;
    }
    return figure;
}

} // namespace silence
