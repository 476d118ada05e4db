#include "Speed.h"

#include "StrelError.h"
#include "media/framework/MediaTime.h"

#include <QLocale>

#include <charconv>
#include <cmath>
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

// The closest fraction to `value` (positive, finite) with a denominator of at most `maxDen`, found
// on the continued fraction of the double's exact value, in integers: a double near a short decimal
// is not that decimal, and rounding it in floating point would miss the fraction by a hair.
Speed::Fraction closestFraction(double value, std::int64_t maxDen) {
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);
    // value = n / d exactly, with d a power of two (a speed's exponent keeps the shift within 62 bits).
    std::int64_t n = static_cast<std::int64_t>(std::ldexp(mantissa, 53));
    int shift = 53 - exponent;
    while (shift > 0 && (n & 1) == 0) {
        n >>= 1;
        --shift;
    }
    const std::int64_t exactNum = n;
    const std::int64_t exactDen = std::int64_t{1} << shift;

    // Convergents p0/q0 and p1/q1, the later one last.
    std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    std::int64_t d = exactDen;
    while (d != 0) {
        const std::int64_t a = n / d;
        if (q1 != 0 && a > (maxDen - q0) / q1) {
            // The next convergent's denominator is too large: the best fraction is the last
            // convergent or the largest intermediate fraction below the bound, whichever is closer.
            const std::int64_t t = (maxDen - q0) / q1;
            const std::int64_t pt = p0 + t * p1;
            const std::int64_t qt = q0 + t * q1;
            const auto distance = [&](std::int64_t p, std::int64_t q) {
                const WideInt e = WideInt(exactNum) * q - WideInt(p) * exactDen;
                return e < 0 ? -e : e; // over exactDen * q
            };
            if (distance(pt, qt) * q1 < distance(p1, q1) * qt)
                return {pt, qt};
            return {p1, q1};
        }
        const std::int64_t p2 = a * p1 + p0;
        const std::int64_t q2 = a * q1 + q0;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        const std::int64_t r = n - a * d;
        n = d;
        d = r;
    }
    return {p1, q1};
}

} // namespace

Speed::Speed(double value)
    : m_value(value) {
    if (!inRange(value))
        throw StrelError(StrelError::speedOutOfRange());
    m_fraction = closestFraction(value, maximumDenominator);
}

Speed Speed::parse(const QString& text) {
    QString normalised = text.trimmed();
    normalised.remove(QChar(0x00D7));
    normalised.remove(QLatin1Char('x'), Qt::CaseSensitive);
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0;
    if (!toDouble(normalised, value))
        throw StrelError(StrelError::notANumber());
    if (!inRange(value))
        throw StrelError(StrelError::speedOutOfRange());
    return Speed(value);
}

QString Speed::label(const QLocale& shownIn) const {
    QLocale locale = shownIn;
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
