#pragma once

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

    // "1.5×" in the current locale: 0 to 3 fraction digits, no trailing zeros.
    QString label() const;

    // The factor as an exact fraction num/den. Speeds chosen in the editor have at most two
    // decimals, so this is exact for them; other values get the closest fraction with den <= 10000.
    struct Fraction {
        std::int64_t num;
        std::int64_t den;
    };
    Fraction fraction() const;

    friend bool operator==(const Speed& a, const Speed& b) noexcept { return a.m_value == b.m_value; }

private:
    double m_value;
};
