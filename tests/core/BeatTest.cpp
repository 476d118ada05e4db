// The beat check: a talk's pauses over music are music's, over a room's rumble or a hum pauses.
#include "PauseTestSupport.h"
#include "media/silence/Pauses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

using namespace pausetest;

// A talk with three pauses of 2 s, the level under the band in them given window by window: what lies
// there rises and falls with a beat only under music, whose pauses are not pauses.
TEST(PauseFinder, PausesOverABeatAreMusic) {
    const auto talkOver = [](const std::function<double(long)>& under) {
        silence::SoundLevels levels =
            levelsOf({{2, -15}, {2, -60}, {2, -15}, {2, -60}, {2, -15}, {2, -60}, {2, -15}});
        for (std::size_t i = 0; i < levels.levels.size(); ++i)
            levels.lowLevels.push_back(float(levels.levels[i] > -40 ? -20 : under(long(i))));
        return levels;
    };
    const auto power = [](double level) { return std::pow(10.0, level / 10); };
    // A random walk of up to 3 dB a window, within 8 dB of -45 dBFS.
    std::vector<double> rumble{-45};
    std::mt19937 random(7);
    while (rumble.size() < 1400)
        rumble.push_back(std::clamp(rumble.back() + double(random() % 61) / 10 - 3, -53.0, -37.0));
    const struct {
        const char* name;
        std::function<double(long)> under;
        std::size_t pauses;
        bool swings; // enough for its rises to be judged at all
    } cases[] = {
        {"a kick every 0.55 s over a bass line",
         [&](long i) { return 10 * std::log10(power(-45) + power(-30) * std::exp(-double(i % 55) / 6)); }, 0,
         true},
        {"a rumble that rises and falls as it likes", [&](long i) { return rumble.at(std::size_t(i)); }, 3,
         true},
        {"a steady hum with a ripple that the averaging leaves",
         [](long i) { return -40 + 0.4 * std::sin(2 * std::numbers::pi * double(i) / 3); }, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const silence::Pauses pauses = silence::findPauses(talkOver(c.under));
        EXPECT_EQ(pauses.spans.size(), c.pauses) << secondsOf(pauses.spans);
        EXPECT_EQ(pauses.overBeat, 3 - c.pauses);
        EXPECT_EQ(pauses.beat > 0, c.swings) << pauses.beat;
    }
}
