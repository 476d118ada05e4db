#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// A playback-rate factor, always finite and within 0.25 to 4 inclusive.
class Speed {
public:
    static constexpr double minimum = 0.25;
    static constexpr double maximum = 4.0;

    // Throws StrelError when the value is not finite or out of range.
    explicit Speed(double value);

    // Reads a typed speed such as "1.5x", "×2" or "0,75". Throws StrelError.
    static Speed parse(const QString& text);

    double value() const noexcept { return m_value; }

    // "1.5×" with the decimal mark of `locale` (the current default: the user's language, as every
    // number the window shows): 0 to 3 fraction digits, no trailing zeros.
    QString label(const QLocale& locale = QLocale()) const;

    // The factor as an exact fraction num/den in lowest terms, from which every length of a retimed
    // edit is computed: the closest fraction to the value whose denominator is at most
    // `maximumDenominator`. So a speed typed with up to six decimals is exactly what was typed
    // (1.33333 is 133333/100000, not 4/3), and one made as a ratio of small numbers is that ratio.
    // Numerators stay under 4 × maximumDenominator, which keeps their products with 32-bit time
    // bases and sample rates within 64 bits.
    struct Fraction {
        std::int64_t num;
        std::int64_t den;
    };
    static constexpr std::int64_t maximumDenominator = 1'000'000;
    Fraction fraction() const noexcept { return m_fraction; }

    friend bool operator==(const Speed& a, const Speed& b) noexcept { return a.m_value == b.m_value; }

private:
    double m_value;
    Fraction m_fraction{1, 1};
};
