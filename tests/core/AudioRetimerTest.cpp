#include "media/stretch/AudioRetimer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Feeds `frames` frames of a 440 Hz tone on every channel in uneven blocks and returns what comes out,
// with what `early` was handed first when it is given.
Planes retime(const TimeMap& map, TimePitchAlgorithm algorithm, int frames, int channels = 2,
              double sweep = 0, int* earlyCalls = nullptr) {
    constexpr int rate = 48000;
    AudioRetimer retimer(rate, channels, FrameMap(map, rate, {}), algorithm);
    std::vector<float> tone(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        tone[std::size_t(i)] = float(0.5 * std::sin(2 * std::numbers::pi * (440.0 + sweep * t) * t));
    }
    Planes out(static_cast<std::size_t>(channels));
    OutputReady early;
    if (earlyCalls) {
        early = [&](Planes& ready) {
            ++*earlyCalls;
            for (std::size_t c = 0; c < out.size(); ++c)
                out[c].insert(out[c].end(), ready[c].begin(), ready[c].end());
        };
    }
    int offset = 0;
    for (int block = 1; offset < frames; block = block * 3 % 5000 + 1) {
        const int n = std::min(block, frames - offset);
        const std::vector<const float*> planes(std::size_t(channels), tone.data() + offset);
        retimer.process(planes.data(), n, out, early);
        offset += n;
    }
    retimer.finish(out, early);
    return out;
}

} // namespace

TEST(AudioRetimer, YieldsExactlyTheRetimedNumberOfFrames) {
    const struct {
        TimeScale scale;
        int frames;
        std::size_t expected;
    } cases[] = {
        {{1, 2}, 48000, 24000}, {{2, 1}, 48001, 96002}, {{100, 123}, 48000, 39024}, // 48000 / 1.23 = 39024.4
        {{4, 1}, 1000, 4000},   {{1, 4}, 1003, 251},    {{2, 3}, 7, 5},
    };
    // Stereo and 5.1 take different stretching engines.
    for (int channels : {2, 6}) {
        for (TimePitchAlgorithm algorithm : {TimePitchAlgorithm::Spectral, TimePitchAlgorithm::Varispeed}) {
            for (const auto& c : cases) {
                const Planes out = retime(TimeMap(c.scale), algorithm, c.frames, channels);
                ASSERT_EQ(out.size(), std::size_t(channels));
                for (const auto& plane : out)
                    EXPECT_EQ(plane.size(), c.expected) << channels << " channels, " << c.scale.num << "/"
                                                        << c.scale.den << " of " << c.frames;
            }
        }
    }
}

TEST(AudioRetimer, IdenticalChannelsStayIdentical) {
    const Planes out = retime(TimeMap({1, 2}), TimePitchAlgorithm::Spectral, 96000);
    EXPECT_EQ(out[0], out[1]);
    double energy = 0;
    for (float s : out[0])
        energy += double(s) * s;
    EXPECT_GT(energy / double(out[0].size()), 0.1) << "the tone is still there";
}

// A tone that lasts to the very end of the track still sounds in the last 50 ms of the result: the
// stretcher holds back its last window until it is flushed, and padding the shortfall with silence
// would cut the end of every slowed-down track.
TEST(AudioRetimer, TheEndOfTheTrackIsNotLost) {
    const TimeScale scales[] = {{4, 1}, {2, 1}, {5, 4}, {1, 2}, {1, 4}};
    for (int channels : {2, 6}) {
        for (const TimeScale& scale : scales) {
            const Planes out = retime(TimeMap(scale), TimePitchAlgorithm::Spectral, 48000, channels);
            for (std::size_t c = 0; c < out.size(); ++c) {
                const std::vector<float>& plane = out[c];
                ASSERT_GT(plane.size(), 2400u);
                // 50 ms windows from the end back: each must hold the tone (RMS 0.35), not silence.
                for (std::size_t end = plane.size(); end > plane.size() - 7200; end -= 2400) {
                    double energy = 0;
                    for (std::size_t i = end - 2400; i < end; ++i)
                        energy += double(plane[i]) * plane[i];
                    EXPECT_GT(std::sqrt(energy / 2400), 0.2)
                        << channels << " channels, " << scale.num << "/" << scale.den << ", channel " << c
                        << ", window ending " << plane.size() - end << " frames before the end";
                }
            }
        }
    }
}

// What the stretch finishes while a call waits is handed out early, and in its place: a track long
// enough for several segments comes out sample for sample as it does without early output.
TEST(AudioRetimer, EarlyOutputComesInItsPlace) {
    const int frames = 48000 * 30;
    int earlyCalls = 0;
    const Planes early = retime(TimeMap({1, 2}), TimePitchAlgorithm::Spectral, frames, 2, 20, &earlyCalls);
    const Planes whole = retime(TimeMap({1, 2}), TimePitchAlgorithm::Spectral, frames, 2, 20);
    EXPECT_GT(earlyCalls, 0);
    ASSERT_EQ(early[0].size(), std::size_t(frames / 2));
    EXPECT_TRUE(early == whole);
}

// A time map's spans, each resampled at its own speed: every span exactly as long as the map says, at
// its own pitch, and no sound lost or doubled where they meet.
TEST(AudioRetimer, EachSpanOfAMapIsResampledAtItsOwnSpeed) {
    const TimeMap map(48000, {{0, {1, 2}}, {48000, {1, 4}}, {96000, {1, 2}}});
    const Planes out = retime(map, TimePitchAlgorithm::Varispeed, 144000, 1);
    ASSERT_EQ(out.front().size(), 60000u);
    // Zero crossings over the middle of each span's output: 440 Hz played 2×, 4×, 2× faster.
    const auto hertz = [&](std::size_t from, std::size_t to) {
        int crossings = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            crossings += (out.front()[i - 1] < 0) != (out.front()[i] < 0);
        return crossings / 2.0 / (double(to - from) / 48000);
    };
    EXPECT_NEAR(hertz(2000, 22000), 880, 9);
    EXPECT_NEAR(hertz(26000, 34000), 1760, 18);
    EXPECT_NEAR(hertz(38000, 58000), 880, 9);
    // Where the spans meet, the tone goes on: no silent gap longer than a few samples of its own.
    for (const std::size_t join : {24000u, 36000u}) {
        int quiet = 0;
        for (std::size_t i = join - 200; i < join + 200; ++i)
            quiet = std::abs(out.front()[i]) < 1e-3 ? quiet + 1 : 0;
        EXPECT_LT(quiet, 4) << join;
    }
}
