// The time scale and the composition's scaling on their own, without a file: the lengths an edit
// promises, from the speed's one fraction.
#include "media/framework/Composition.h"

#include "Speed.h"
#include "media/framework/PlayerItem.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

TimeScale scaleOf(const char* typedSpeed) {
    const Speed::Fraction f = Speed::parse(QString::fromUtf8(typedSpeed)).fraction();
    return TimeScale{f.den, f.num};
}

} // namespace

TEST(TimeScale, FramesRoundHalfUpAndTimesHalfAwayFromZero) {
    const struct {
        TimeScale scale;
        std::int64_t frames, retimedFrames;
        std::int64_t value, retimedValue;
    } cases[] = {
        {{1, 2}, 3, 2, 3, 2},     // 1.5 rounds up
        {{1, 2}, 5, 3, -3, -2},   // -1.5 rounds away from zero
        {{2, 3}, 4, 3, -4, -3},   // 2.67 and -2.67
        {{1, 4}, 2, 1, 2, 1},     // 0.5 and 0.5
        {{4, 1}, 7, 28, -7, -28}, // whole
        {{100000, 133333}, 48000 * 700, 25200063, 700000, 525001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.num << "/" << c.scale.den);
        EXPECT_EQ(c.scale.frames(c.frames), c.retimedFrames);
        EXPECT_EQ(c.scale.scaled(CMTime::make(c.value, 1000)), CMTime::make(c.retimedValue, 1000));
        EXPECT_EQ(c.scale.scaled(CMTime::make(c.value, 1000)).timescale, 1000);
    }
}

TEST(TimeScale, LongTimesAtTheFinestSpeedsStayExact) {
    // Ten hours in a 90 kHz time base at 0.250001×: the product needs more than 64 bits.
    const TimeScale slow = scaleOf("0.250001");
    EXPECT_EQ(slow.scaled(CMTime::make(3'240'000'000, 90000)), CMTime::make(12'959'948'160, 90000));
    // Ten hours of 192 kHz sound at 3.999999×.
    EXPECT_EQ(scaleOf("3.999999").frames(6'912'000'000), 1'728'000'432);
    // A damaged file's absurd time is held at the largest value rather than wrapping round.
    const CMTime absurd = CMTime::make(std::numeric_limits<std::int64_t>::max() / 2, 1);
    EXPECT_EQ(scaleOf("0.25").scaled(absurd).value, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(slow.scaled(CMTime::indefinite()).isNumeric());
}

// The edit lasts its source's duration times the turned-over fraction, in the source's timescale:
// the examples every retime must keep, then 700 s at speeds typed with five decimals.
TEST(Composition, ScalingGivesTheDurationInTheSourcesTimescale) {
    const struct {
        std::int64_t value;
        std::int32_t timescale;
        const char* speed;
        std::int64_t scaled;
    } cases[] = {
        {6000, 600, "2", 3000},
        {6000, 600, "0.25", 24000},
        {6000, 600, "1.25", 4800},
        {6000, 600, "1", 6000},
        {10000, 1000, "3", 3333},
        {700000, 1000, "0.25004", 2799552},
        {700000, 1000, "1.33333", 525001},
        {700000, 1000, "3.99999", 175000},
        {700000, 1000, "0.33333", 2100021},
        {700000, 1000, "2.71828", 257516},
        {63000000, 90000, "0.25004", 251959686},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.timescale << " at " << c.speed);
        Composition composition(QStringLiteral("source.mp4"));
        const CMTime duration = CMTime::make(c.value, c.timescale);
        composition.scaleTimeRange(CMTimeRange{CMTime::zero(), duration}, scaleOf(c.speed));
        EXPECT_EQ(composition.duration().value, c.scaled);
        EXPECT_EQ(composition.duration().timescale, c.timescale);
        EXPECT_EQ(composition.timeScale(), scaleOf(c.speed));
        // The end of the source lands on the end of the edit.
        EXPECT_EQ(composition.scaled(duration), composition.duration());
    }
}

TEST(Composition, UnscaledItLastsToTheEndOfItsLastTrackAndPlaysAtOnce) {
    Composition composition(QStringLiteral("source.mp4"));
    AssetTrack video;
    video.mediaType = MediaType::Video;
    video.isDecodable = true;
    video.streamIndex = 0;
    AssetTrack audio = video;
    audio.mediaType = MediaType::Audio;
    audio.streamIndex = 1;
    const int v = composition.addTrack(video);
    const int a = composition.addTrack(audio);
    composition.insertTimeRange(v, {CMTime::zero(), CMTime::make(9000, 1000)}, CMTime::zero());
    composition.insertTimeRange(a, {CMTime::make(2000, 1000), CMTime::make(8000, 1000)},
                                CMTime::make(2000, 1000));
    EXPECT_EQ(composition.duration(), CMTime::make(10000, 1000));
    EXPECT_EQ(composition.scaled(CMTime::make(2000, 1000)), CMTime::make(2000, 1000));

    composition.scaleTimeRange({CMTime::zero(), CMTime::make(10000, 1000)}, scaleOf("2"));
    EXPECT_EQ(composition.duration(), CMTime::make(5000, 1000));
    EXPECT_EQ(composition.scaled(composition.track(a)->insertionTime), CMTime::make(1000, 1000));

    PlayerItem item;
    item.composition = std::make_shared<Composition>(composition);
    EXPECT_EQ(item.rate(), 2.0);
    EXPECT_EQ(item.duration(), CMTime::make(5000, 1000));
}
