#include "Speed.h"

#include "StrelError.h"

#include <QLocale>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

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
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(Speed, AcceptsTheWholeRangeAndRefusesEverythingElse) {
    EXPECT_EQ(Speed(0.25).value(), 0.25);
    EXPECT_EQ(Speed(4).value(), 4.0);
    for (double bad : {0.2499, 4.0001, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(messageOf([&] { Speed s(bad); }), "Enter a speed between 0.25 and 4.") << bad;
    }
}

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

TEST(Speed, ParseReportsTheFirstProblem) {
    const QString notANumber = "Enter a number such as 0.75 or 1.5.";
    const QString outOfRange = "Enter a speed between 0.25 and 4.";
    const struct {
        const char* text;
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
        for (int hundredths = 25; hundredths <= 400; ++hundredths) {
            const Speed speed(hundredths / 100.0);
            EXPECT_EQ(Speed::parse(speed.label()), speed) << speed.label().toStdString();
        }
        EXPECT_EQ(Speed::parse(Speed(3.125).label()), Speed(3.125));
    }
}

TEST(Speed, FractionIsExactForDecimalSpeeds) {
    const struct {
        double value;
        std::int64_t num, den;
    } cases[] = {{2, 2, 1}, {0.25, 1, 4}, {1.5, 3, 2}, {1.23, 123, 100}, {0.333, 333, 1000}, {3, 3, 1}};
    for (const auto& c : cases) {
        const Speed::Fraction f = Speed(c.value).fraction();
        EXPECT_EQ(f.num, c.num) << c.value;
        EXPECT_EQ(f.den, c.den) << c.value;
    }
}
