#include "Speed.h"

#include "StrelError.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

namespace {

bool inRange(double value) {
    return std::isfinite(value) && value >= Speed::minimum && value <= Speed::maximum;
}

// Locale-independent conversion of the whole text: optional sign, digits, fraction, exponent,
// and also "nan"/"inf", which the range check then refuses.
bool toDouble(const QString& text, double& out) {
    const std::string s = text.toStdString();
    if (s.empty())
        return false;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // One optional sign: from_chars takes a minus but not a plus, so a plus is skipped here, and
    // nothing may follow it but the number itself.
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '+' || *begin == '-')
            return false;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    if (ec == std::errc::result_out_of_range) {
        // Overflow or underflow still names a number; only out of range for a speed.
        out = (*begin == '-') ? -HUGE_VAL : HUGE_VAL;
        return ptr == end;
    }
    return ec == std::errc() && ptr == end;
}

} // namespace

Speed::Speed(double value)
    : m_value(value) {
    if (!inRange(value))
        throw StrelError(StrelError::speedOutOfRange);
}

Speed Speed::parse(const QString& text) {
    QString normalised = text.trimmed();
    normalised.remove(QChar(0x00D7));
    normalised.remove(QLatin1Char('x'), Qt::CaseSensitive);
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0;
    if (!toDouble(normalised, value))
        throw StrelError(StrelError::notANumber);
    if (!inRange(value))
        throw StrelError(StrelError::speedOutOfRange);
    return Speed(value);
}

QString Speed::label() const {
    QLocale locale; // the current default, so later locale changes are followed
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString number = locale.toString(m_value, 'f', 3);
    const QString point = locale.decimalPoint();
    const QString zero = locale.zeroDigit();
    if (number.contains(point)) {
        while (number.endsWith(zero))
            number.chop(zero.size());
        if (number.endsWith(point))
            number.chop(point.size());
    }
    return number + QChar(0x00D7);
}

Speed::Fraction Speed::fraction() const {
    for (std::int64_t den = 1; den <= 10000; den *= 10) {
        const double scaled = m_value * static_cast<double>(den);
        const double rounded = std::round(scaled);
        if (std::abs(scaled - rounded) < 1e-7) {
            const auto num = static_cast<std::int64_t>(rounded);
            const auto g = std::gcd(num, den);
            return {num / g, den / g};
        }
    }
    const auto den = std::int64_t{10000};
    const auto num = static_cast<std::int64_t>(std::llround(m_value * static_cast<double>(den)));
    const auto g = std::gcd(num, den);
    return {num / g, den / g};
}
