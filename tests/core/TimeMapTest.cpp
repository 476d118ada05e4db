#include "media/framework/TimeMap.h"

#include <gtest/gtest.h>

namespace {

ExactTime seconds(std::int64_t num, std::int64_t den = 1) {
    return ExactTime::of(num, den);
}

// Speech at 1.5× (saved 2/3 as long), a pause from 1 s to 3 s at 4× (1/4), speech again from 3 s.
TimeMap lecture() {
    return TimeMap(48000, {{0, {2, 3}}, {48000, {1, 4}}, {144000, {2, 3}}});
}

} // namespace

TEST(TimeMap, AUniformMapScalesEveryTimeAsTheEditDoes) {
    const TimeMap map(TimeScale{4, 5}); // 1.25×
    EXPECT_TRUE(map.isUniform());
    EXPECT_EQ(map.saved(CMTime::make(6000, 600)), CMTime::make(4800, 600));
    EXPECT_EQ(map.saved(CMTime::make(10000, 1000)).value, 8000);
    EXPECT_EQ(TimeMap(TimeScale{1, 3}).saved(CMTime::make(10000, 1000)).value, 3333);
    // The sound's frames come out as the scale's own rounding makes them, wherever the track begins
    // on a frame.
    const TimeScale scale{2, 3};
    const FrameMap atZero(TimeMap(scale), 48000, {});
    const FrameMap late(TimeMap(scale), 48000, seconds(3));
    for (const std::int64_t frames : {0, 1, 2, 3, 1023, 48000, 240001}) {
        EXPECT_EQ(atZero.outputFrames(frames), scale.frames(frames));
        EXPECT_EQ(late.outputFrames(frames), scale.frames(frames));
    }
}

TEST(TimeMap, SpansFollowOneAnotherAtTheirOwnScales) {
    const TimeMap map = lecture();
    const struct {
        ExactTime source;
        ExactTime saved;
    } cases[] = {
        {seconds(0), seconds(0)},
        {seconds(1), seconds(2, 3)},
        {seconds(2), seconds(11, 12)},
        {seconds(3), seconds(7, 6)},
        {seconds(6), seconds(19, 6)},
        {seconds(-3, 2), seconds(-1)},
        {seconds(1, 48000), seconds(1, 72000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.saved(c.source), c.saved) << double(c.source.num) / double(c.source.den);
    EXPECT_EQ(map.saved(CMTime::make(3000, 1000)), CMTime::make(1167, 1000)); // 1166.67, rounded
    EXPECT_FALSE(map.saved(CMTime::invalid()).isNumeric());
}

TEST(TimeMap, NeighboursOfOneScaleAreOneSpanAndEmptySpansGo) {
    const TimeMap map(48000, {{0, {2, 3}}, {100, {2, 3}}, {200, {1, 4}}, {200, {1, 2}}, {300, {2, 3}}});
    ASSERT_EQ(map.spans().size(), 3u);
    EXPECT_EQ(map.spans()[1].start, 200);
    EXPECT_EQ(map.spans()[1].scale, (TimeScale{1, 2}));
    EXPECT_TRUE(TimeMap(48000, {{0, {1, 2}}, {480, {2, 4}}}).isUniform());
}

// Each span of a track comes out exactly as long as the map says, so the whole track does too, whether
// the track begins at zero, late, inside a span, or at another rate than the map's.
TEST(TimeMap, ATracksFramesFollowTheMapToTheFrame) {
    const TimeMap map = lecture();
    const FrameMap frames(map, 48000, {});
    const std::vector<FrameMap::Piece> pieces = frames.pieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].input, 48000);
    EXPECT_EQ(pieces[1].output, 32000);
    EXPECT_EQ(pieces[2].input, 144000);
    EXPECT_EQ(pieces[2].output, 56000);
    EXPECT_EQ(frames.outputFrames(288000), 56000 + 96000);
    EXPECT_EQ(frames.pieces(48000).size(), 1u) << "pieces that begin at or after the end are left out";

    const FrameMap late(map, 48000, seconds(2)); // begins inside the pause
    const std::vector<FrameMap::Piece> latePieces = late.pieces();
    ASSERT_EQ(latePieces.size(), 2u);
    EXPECT_EQ(latePieces[0].scale, (TimeScale{1, 4}));
    EXPECT_EQ(latePieces[1].input, 48000);
    EXPECT_EQ(latePieces[1].output, 12000);
    EXPECT_EQ(late.firstOutputFrame(), 44000);

    const FrameMap other(map, 44100, {}); // boundaries at 44100 and 132300 frames
    EXPECT_EQ(other.pieces()[2].input, 132300);
    EXPECT_EQ(other.outputFrames(132300), 51450); // 7/6 s
    for (std::int64_t n = 0; n < 200000; n += 997)
        EXPECT_LE(other.outputFrames(n), other.outputFrames(n + 1)) << "the saved frames never go back";
}

// The preview seeks and shows times on the saved timeline: every saved time goes back to the source
// time that lands there, exactly, across every span.
TEST(TimeMap, SavedTimesGoBackToTheirSourceTimes) {
    const TimeMap map = lecture();
    for (const ExactTime& source : {seconds(0), seconds(1), seconds(2), seconds(3), seconds(1, 48000),
                                    seconds(143999, 48000), seconds(100), seconds(-1)}) {
        EXPECT_EQ(map.source(map.saved(source)), source) << double(source.num) / double(source.den);
    }
    EXPECT_EQ(map.source(seconds(11, 12)), seconds(2));
    EXPECT_EQ(map.spanAt(seconds(1)), 1u);
    EXPECT_EQ(map.spanAt(seconds(3)), 2u);
    EXPECT_EQ(map.savedSpanStart(2), seconds(7, 6));
    EXPECT_EQ(map.source(CMTime::make(1167, 1000)), CMTime::make(3001, 1000)); // 3000.5, rounded up
    EXPECT_EQ(TimeMap(TimeScale{4, 5}).source(CMTime::make(4800, 600)), CMTime::make(6000, 600));
    EXPECT_FALSE(map.source(CMTime::invalid()).isNumeric());
}
