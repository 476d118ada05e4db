/*
 * Checks the Speed value type end to end: the constructor's inclusive range of 0.25 to 4, the
 * parsing of typed text and the first error it reports, the label's digits and locale, and the
 * exact fraction each speed yields. Errors are caught as StrelError and compared by message
 * through messageOf, so each test asserts the exact sentence a user sees. Tests that depend on the
 * decimal separator set the default locale through LocaleGuard, which resets it to C when it goes
 * out of scope.
 */
#include "Speed.h"

#include "StrelError.h"

#include <QLocale>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

namespace {

// Runs fn and returns the message of a StrelError it throws, or the text "(no error)" if it
// returns normally; any other exception still propagates out of the test.
QString messageOf(auto&& fn) {
    try {
        fn();
    } catch (const StrelError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    // Resets to the C locale rather than to whatever was default before, so the default after any
    // guarded test is always C.
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(Speed, AcceptsTheWholeRangeAndRefusesEverythingElse) {
    EXPECT_EQ(Speed(0.25).value(), 0.25);
    EXPECT_EQ(Speed(4).value(), 4.0);
    // Both bounds are accepted, and values just outside them, zero, negatives, NaN and both
    // infinities all give the same range message.
    for (double bad : {0.2499, 4.0001, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(messageOf([&] { Speed s(bad); }), "Enter a speed between 0.25 and 4.") << bad;
    }
}

// Together the cases show that surrounding whitespace is trimmed, an x or × may come before or
// after the number, a comma counts as the decimal point, and an exponent or a leading plus is
// accepted.
TEST(Speed, ParsesTypedText) {
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"  1.5x \n", 1.5}, {"\u00D72", 2}, {"0,75", 0.75},          {"1,5\u00D7", 1.5}, {"x0.5x", 0.5},
        {"2.5e-1", 0.25},   {"4", 4},       {"\t0.25\u00D7 ", 0.25}, {"+1.5", 1.5},
    };
    for (const auto& c : good)
        EXPECT_EQ(Speed::parse(QString::fromUtf8(c.text)).value(), c.value) << c.text;
}

// Text that is not a number is reported before the range is checked: "1.5 x" fails on the space
// before x and "X2" on the upper-case X, while "nan", "inf" and the overflowing "1e999" parse but
// land outside 0.25 to 4.
TEST(Speed, ParseReportsTheFirstProblem) {
    const QString notANumber = "Enter a number such as 0.75 or 1.5.";
    const QString outOfRange = "Enter a speed between 0.25 and 4.";
    const struct {
        const char* text;
        // A reference is enough because both messages are locals that outlive the array.
        const QString& message;
    } bad[] = {
        {"1.5 x", notANumber}, {"", notANumber},      {"X2", notANumber},  {"1.5.0", notANumber},
        {"fast", notANumber},  {"0x1p1", notANumber}, {"++1", notANumber}, {"+-1", notANumber},
        {"-+1", notANumber},   {"5", outOfRange},     {"0.1", outOfRange}, {"1x5", outOfRange},
        {"nan", outOfRange},   {"inf", outOfRange},   {"-2", outOfRange},  {"1e999", outOfRange},
    };
    for (const auto& c : bad)
        EXPECT_EQ(messageOf([&] { Speed::parse(QString::fromUtf8(c.text)); }), c.message) << c.text;
}

// Values round to three fraction digits and trailing zeros are dropped: 0.3333 gives 0.333, and
// 1.2999 rounds to 1.300, shown as 1.3.
TEST(Speed, LabelHasUpToThreeFractionDigitsAndNoTrailingZeros) {
    LocaleGuard c(QLocale::c());
    const struct {
        double value;
        const char* label;
    } cases[] = {
        {1, "1\u00D7"},     {2, "2\u00D7"},          {0.25, "0.25\u00D7"}, {0.75, "0.75\u00D7"},
        {1.5, "1.5\u00D7"}, {0.3333, "0.333\u00D7"}, {4, "4\u00D7"},       {1.2999, "1.3\u00D7"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(Speed(t.value).label(), QString::fromUtf8(t.label)) << t.value;
}

TEST(Speed, LabelFollowsTheLocaleAndParsesBack) {
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English),
                                  QLocale(QLocale::French, QLocale::France)}) {
        LocaleGuard guard(locale);
        EXPECT_EQ(Speed(1.5).label(), QString(locale.decimalPoint() == "," ? "1,5\u00D7" : "1.5\u00D7"));
        // Every hundredth from 0.25 to 4 must survive label then parse under each locale, although
        // hundredths / 100.0 is rarely an exact double.
        for (int hundredths = 25; hundredths <= 400; ++hundredths) {
            const Speed speed(hundredths / 100.0);
            EXPECT_EQ(Speed::parse(speed.label()), speed) << speed.label().toStdString();
        }
        // 3.125 needs all three fraction digits the label allows, so the longest label must
        // round-trip too.
        EXPECT_EQ(Speed::parse(Speed(3.125).label()), Speed(3.125));
    }
}

// Every length of an edit comes from this fraction: it must be what the user typed, however many
// decimals, or the saved file's length drifts from the one promised.
TEST(Speed, FractionIsExactlyTheTypedDecimal) {
    const struct {
        const char* text;
        std::int64_t num, den;
    } cases[] = {
        {"2", 2, 1},
        {"0.25", 1, 4},
        {"1.5", 3, 2},
        {"1.23", 123, 100},
        {"0.333", 333, 1000},
        {"0.25004", 6251, 25000},
        {"1.33333", 133333, 100000},
        {"3.99999", 399999, 100000},
        {"1.00001", 100001, 100000},
        {"2.71828", 67957, 25000},
        {"0.250001", 250001, 1000000},
        {"3.999999", 3999999, 1000000},
        {"1,234567×", 1234567, 1000000},
        {"2.5e-1", 1, 4},
    };
    // Fractions come back reduced: "2.71828" is 271828/100000, divided by the common factor 4 into
    // 67957/25000, and "2.5e-1" reduces to 1/4.
    for (const auto& c : cases) {
        const Speed::Fraction f = Speed::parse(QString::fromUtf8(c.text)).fraction();
        EXPECT_EQ(f.num, c.num) << c.text;
        EXPECT_EQ(f.den, c.den) << c.text;
    }
}

TEST(Speed, FractionOfEveryDecimalUpToSixPlacesIsThatDecimal) {
    // A stride through the millionths from 0.25 to 4, and through the hundred-thousandths.
    for (std::int64_t units : {std::int64_t{100000}, std::int64_t{1000000}}) {
        // Strides of 13 and 997 sample 0.25 to 4 without visiting every value; ASSERT stops at the
        // first mismatch instead of reporting thousands.
        for (std::int64_t k = units / 4; k <= 4 * units; k += units == 100000 ? 13 : 997) {
            const QString text = QString::number(double(k) / double(units), 'f', units == 100000 ? 5 : 6);
            const Speed::Fraction f = Speed::parse(text).fraction();
            // The expected fraction is k/units in lowest terms; for example k = 250000 of a
            // million reduces by 250000 to 1/4.
            const std::int64_t g = std::gcd(k, units);
            ASSERT_EQ(f.num, k / g) << text.toStdString();
            ASSERT_EQ(f.den, units / g) << text.toStdString();
        }
    }
}

TEST(Speed, FractionOfAValueBetweenDecimalsIsTheClosestWithinTheBound) {
    const struct {
        double value;
        std::int64_t num, den;
    } cases[] = {
        {1.0 / 3.0, 1, 3},
        {4.0 / 3.0, 4, 3},
        {2.0 / 7.0 + 1.0, 9, 7},
        // Seven decimals: the closest with a denominator of at most a million.
        {1.0000001, 1, 1},
        {3.1415926535897931, 3126535, 995207},
        {Speed::minimum, 1, 4},
        {Speed::maximum, 4, 1},
    };
    for (const auto& c : cases) {
        // A double that no short decimal matches gets the closest fraction whose denominator stays
        // within maximumDenominator, so 1.0000001 falls back to 1/1 and the bounds give exactly
        // 1/4 and 4/1.
        const Speed::Fraction f = Speed(c.value).fraction();
        EXPECT_EQ(f.num, c.num) << c.value;
        EXPECT_EQ(f.den, c.den) << c.value;
        EXPECT_LE(f.den, Speed::maximumDenominator);
    }
}
