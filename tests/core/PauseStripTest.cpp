#include "PauseStrip.h"

#include "SilenceSpeedup.h"
#include "media/silence/Pauses.h"

#include <gtest/gtest.h>

namespace {

constexpr int rate = 48000;
constexpr int window = 480; // 10 ms

// Levels of 10 ms windows from `first`: `seconds` of each level in turn.
silence::SoundLevels levelsOf(std::int64_t first, std::vector<std::pair<double, float>> parts) {
    silence::SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = window;
    levels.track = {first, first};
    for (const auto& [seconds, level] : parts) {
        const auto frames = std::int64_t(std::llround(seconds * rate));
        levels.track.end += frames;
        levels.levels.insert(levels.levels.end(), std::size_t(frames / window), level);
    }
    return levels;
}

TimeScale scaleOf(double speed) {
    const Speed::Fraction f = Speed(speed).fraction();
    return {f.den, f.num};
}

} // namespace

// Each bin holds the mean power of the windows the map lands in it, relative to the speech level and
// clamped: a bin across a loud and a quiet half sits 3 dB under the loud; bins follow a map that plays
// the quiet second faster; bins with no sound in them (before the track, after it) are at the bottom.
TEST(PauseStrip, LevelBinsFollowTheMapAndTheSpeechLevel) {
    const auto loudQuiet = levelsOf(0, {{1, -20.f}, {1, -80.f}});
    const auto loudQuietLoud = levelsOf(0, {{1, -20.f}, {2, -80.f}, {1, -26.f}});
    const auto late = levelsOf(rate, {{1, -20.f}});
    const TimeMap pauseAt4({rate, {{0, scaleOf(1)}, {rate, scaleOf(4)}, {3 * rate, scaleOf(1)}}});
    struct Case {
        const char* what;
        const silence::SoundLevels& levels;
        TimeMap map;
        double duration;
        int bins;
        std::vector<float> expected;
    };
    const std::vector<Case> cases{
        {"uniform at 2x", loudQuiet, TimeMap(scaleOf(2)), 1.0, 4, {0, 0, -40, -40}},
        {"a bin across both halves", loudQuiet, TimeMap(scaleOf(1)), 2.0, 3, {0, -3.0103f, -40}},
        {"the pause played at 4x", loudQuietLoud, pauseAt4, 2.5, 5, {0, 0, -40, -6, -6}},
        {"sound from the second second", late, TimeMap(scaleOf(1)), 3.0, 3, {-40, 0, -40}},
        {"bins finer than the windows", loudQuiet, TimeMap(scaleOf(1)), 0.05, 10, std::vector<float>(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> bins = stripLevels(stripSound(c.levels, -20), c.map, c.duration, c.bins);
        ASSERT_EQ(bins.size(), c.expected.size());
        for (std::size_t i = 0; i < bins.size(); ++i)
            EXPECT_NEAR(bins[i], c.expected[i], 0.01) << "bin " << i;
    }
    EXPECT_TRUE(stripLevels(stripSound(loudQuiet, -20), TimeMap(), 2.0, 0).empty());
    EXPECT_EQ(stripLevels(stripSound(silence::SoundLevels{}, -20), TimeMap(), 2.0, 2),
              std::vector<float>(2, -stripDepth));
}

// The stretches sped up are the map's spans faster than its speech, on the saved timeline, cut at the
// timeline's end; what they save is how much shorter planSilences' map makes the edit than the uniform one.
TEST(PauseStrip, SpedUpStretchesAreTheMapsFasterSpans) {
    const TimeMap pause({rate, {{0, scaleOf(1.5)}, {rate, scaleOf(4)}, {3 * rate, scaleOf(1.5)}}});
    const SpedUpStretches one = spedUpStretches(pause, 10);
    ASSERT_EQ(one.ranges.size(), 1u);
    EXPECT_NEAR(one.ranges[0].begin, 1 / 1.5, 1e-9);
    EXPECT_NEAR(one.ranges[0].end, 1 / 1.5 + 0.5, 1e-9);
    EXPECT_NEAR(one.saved, 2 / 1.5 - 0.5, 1e-9);

    // A pause from the very start, and the last span cut by the timeline.
    const TimeMap atEnds({rate, {{0, scaleOf(3)}, {rate, scaleOf(1)}, {2 * rate, scaleOf(3)}}});
    const SpedUpStretches ends = spedUpStretches(atEnds, 2.0);
    EXPECT_EQ(ends.ranges, (std::vector<TimelineRange>{{0, 1 / 3.0}, {1 / 3.0 + 1, 2.0}}));

    EXPECT_TRUE(spedUpStretches(TimeMap(scaleOf(2)), 10).ranges.empty());

    silence::Pauses pauses;
    pauses.sampleRate = rate;
    pauses.track = {0, 20 * rate};
    pauses.spans = {{2 * rate, 5 * rate}, {9 * rate, 10 * rate}, {14 * rate, 20 * rate}};
    const SilencePlan plan =
        planSilences(Speed(1.5), {Speed(4), std::make_shared<silence::Pauses>(pauses)}, 30);
    const double duration = plan.map.saved(ExactTime::of(20, 1)).seconds();
    const SpedUpStretches planned = spedUpStretches(plan.map, duration);
    EXPECT_EQ(planned.ranges.size(), 3u);
    const double uniform = TimeMap(scaleOf(1.5)).saved(ExactTime::of(20, 1)).seconds();
    EXPECT_NEAR(planned.saved, uniform - duration, 1e-3);
}

// The pauses' coarse envelope draws the same strip as the windows it was made from, a track that
// begins late included.
TEST(PauseStrip, TheEnvelopeOfThePausesDrawsAsTheirLevels) {
    const auto levels = levelsOf(rate / 2, {{3, -20.f}, {2, -70.f}, {4, -24.f}, {1.5, -75.f}, {3, -21.f}});
    const silence::Pauses pauses = silence::findPauses(levels);
    ASSERT_FALSE(pauses.envelope.empty());
    const TimeMap map({rate, {{0, scaleOf(1.5)}, {4 * rate, scaleOf(4)}, {5 * rate, scaleOf(1.5)}}});
    const double duration = map.saved(ExactTime::of(14, 1)).seconds();
    const std::vector<float> fine = stripLevels(stripSound(levels, pauses.speech), map, duration, 40);
    const std::vector<float> coarse = stripLevels(stripSound(pauses), map, duration, 40);
    ASSERT_EQ(coarse.size(), fine.size());
    for (std::size_t i = 0; i < fine.size(); ++i)
        EXPECT_NEAR(coarse[i], fine[i], 0.5) << "bin " << i;
}
