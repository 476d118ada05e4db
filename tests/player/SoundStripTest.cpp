// The sound strip under the position slider, grabbed as it draws: run at 1× and at 2× scale.
#include "SoundStrip.h"

#include "SilenceSpeedup.h"
#include "StrelStyle.h"
#include "TransportBar.h"
#include "media/silence/Pauses.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

constexpr int rate = 48000;

TimeScale scaleOf(double speed) {
    const Speed::Fraction f = Speed(speed).fraction();
    return {f.den, f.num};
}

// Speech at 1×, each pause [first, end) seconds of the source at 4×.
TimeMap pausesAt4(const std::vector<std::pair<double, double>>& pauses) {
    std::vector<TimeMap::Span> spans{{0, scaleOf(1)}};
    for (const auto& [first, end] : pauses) {
        spans.push_back({std::int64_t(first * rate), scaleOf(4)});
        spans.push_back({std::int64_t(end * rate), scaleOf(1)});
    }
    return TimeMap(rate, std::move(spans));
}

// Sound at the speech level (-20 dBFS) for `loud` seconds, then silence until `seconds`.
std::shared_ptr<const StripSound> loudThenSilent(double loud, double seconds) {
    silence::SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = 480;
    levels.track = {0, std::int64_t(seconds * rate)};
    for (double t = 0; t < seconds; t += 0.01)
        levels.levels.push_back(t < loud ? -20.f : -90.f);
    return std::make_shared<const StripSound>(stripSound(levels, -20));
}

bool near(const QColor& a, const QColor& b, int slack = 12) {
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

QColor over(const QColor& top, double alpha, const QColor& under) {
    const auto mix = [alpha](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
    return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                  mix(top.blue(), under.blue()));
}

class SoundStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, StrelStyle::background);
        bar.setPalette(palette);
        bar.setAutoFillBackground(true);
        bar.resize(640, bar.sizeHint().height());
        bar.show();
        bar.layout()->activate();
        slider()->setRange(0, 60'000); // a minute, as the player's item would set it
    }

    ScrubSlider* slider() const { return bar.positionSlider(); }
    SoundStrip* strip() const { return bar.soundStrip(); }

    // The bar in device pixels, and the device x of a moment of the timeline on the slider's groove.
    QImage grab() { return bar.grab().toImage(); }
    double grooveX(double seconds) const {
        const double x = slider()->grooveX(int(std::lround(seconds * 1000)));
        return slider()->mapTo(&bar, QPointF(x, 0)).x() * bar.devicePixelRatioF();
    }
    int stripRow(double fromTop) const {
        return int((strip()->geometry().top() + fromTop) * bar.devicePixelRatioF());
    }

    TransportBar bar;
};

} // namespace

// The stretches played faster are shaded exactly where the slider's knob stands while they play: under
// the groove's x-range for their times on the saved timeline, at 1× and 2× scale alike. Under the band
// the sound shows where it is: full height where it is at the speech level, a hairline where silent.
TEST_F(SoundStripTest, ShadesTheSpedUpStretchesUnderTheSlidersGroove) {
    // Source pauses 10–30 s and 50–150 s at 4×: 10–15 s and 35–60 s of the saved timeline, which the
    // slider's minute cuts.
    const TimeMap map = pausesAt4({{10, 30}, {50, 150}});
    strip()->setSound(loudThenSilent(5, 150));
    strip()->setTimeline(map, 60);
    const std::vector<TimelineRange> expected{{10, 15}, {35, 60}};
    ASSERT_EQ(strip()->spedUp().ranges, expected);

    const QImage shot = grab();
    const int top = stripRow(0);
    const QColor shaded = over(StrelStyle::accent, 0.35, StrelStyle::background);
    // Pixels wholly inside a stretch are shaded, pixels wholly outside are not; the one a border cuts
    // may be either.
    std::vector<bool> edge(std::size_t(shot.width()), false);
    for (const TimelineRange& range : expected) {
        const double from = grooveX(range.begin);
        const double to = grooveX(range.end);
        edge[std::size_t(from)] = edge[std::size_t(to)] = true;
        for (int x = int(std::ceil(from)); x + 1 <= to; ++x) {
            edge[std::size_t(x)] = true;
            ASSERT_TRUE(near(shot.pixelColor(x, top), shaded)) << "x " << x << " of " << from << "–" << to;
        }
    }
    for (int x = int(grooveX(0)); x < int(grooveX(60)); ++x) {
        if (!edge[std::size_t(x)]) {
            ASSERT_TRUE(near(shot.pixelColor(x, top), StrelStyle::background)) << "x " << x;
        }
    }

    // The band: full height over the first five seconds, a hairline over the silent middle.
    const int nearTop = stripRow(2);
    const int middle = stripRow(strip()->height() / 2.0);
    const QColor band = over(StrelStyle::secondary, 0.85, StrelStyle::background);
    const int loud = int(grooveX(2.5));
    const int silent = int(grooveX(12));
    EXPECT_TRUE(near(shot.pixelColor(loud, nearTop), band))
        << shot.pixelColor(loud, nearTop).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(silent, nearTop), shaded));
    EXPECT_FALSE(near(shot.pixelColor(silent, middle), shaded, 10));
}

// Before its sound is known the strip draws no band, and a uniform map shades nothing.
TEST_F(SoundStripTest, IsEmptyWithoutSoundOrPauses) {
    strip()->setTimeline(TimeMap(scaleOf(1.5)), 60);
    const QImage shot = grab();
    for (double seconds = 0; seconds < 60; seconds += 0.5) {
        for (const double y : {0.0, strip()->height() / 2.0}) {
            ASSERT_TRUE(near(shot.pixelColor(int(grooveX(seconds)), stripRow(y)), StrelStyle::background, 2));
        }
    }
}

// What assistive technology reads: how many pauses play faster and what they save, or the plain sound.
TEST_F(SoundStripTest, ReadsOutThePausesSpedUp) {
    std::vector<std::pair<double, double>> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back({20.0 * i + 5, 20.0 * i + 14}); // 9 s each, 6.75 s saved each
    const struct {
        TimeMap map;
        QString name;
    } cases[] = {
        {TimeMap(scaleOf(2)), "Sound over the whole video"},
        {pausesAt4({{5, 9}}), "One pause sped up, 0:03 saved"},
        {pausesAt4(twelve), "12 pauses sped up, 1:21 saved"},
    };
    for (const auto& c : cases) {
        strip()->setTimeline(c.map, 600);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(strip());
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }
}
