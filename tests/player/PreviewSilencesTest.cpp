// The preview of a talk whose pauses play faster sounds as its saved file does: each change of speed
// where the saved file's is, and as loud. The talk carries faint ticks at known times of the source; in
// each pause the ticks show where the preview changed speed, played in real time into a file.
#include "PlayerTestSupport.h"
#include "SoundMeasures.h"
#include "TalkMarkers.h"
#include "VideoExporter.h"
#include "media/framework/Composition.h"

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

constexpr int rate = 48000;
constexpr double speechSpeed = 1.5;
constexpr double pauseSpeed = 4;

// Where the fixture ticks, in seconds of the source: 0, 0.07, 0.18 and 0.27 of every 0.4.
std::vector<double> ticksBetween(double from, double to) {
    std::vector<double> ticks;
    for (double cycle = std::floor(from / 0.4) * 0.4; cycle < to; cycle += 0.4) {
        for (const double at : {0.0, 0.07, 0.18, 0.27}) {
            if (cycle + at >= from && cycle + at < to)
                ticks.push_back(cycle + at);
        }
    }
    return ticks;
}

// Where ticks begin in a sound, in seconds: 1 ms windows whose 6 kHz tone stands out after at least
// 6 ms without it.
std::vector<double> tickOnsets(const std::vector<float>& sound) {
    return sound::toneOnsets(sound, rate, 6000, rate / 1000, 0.0025, 6);
}

// Where the fixture's 3 kHz beeps begin, in seconds: 5 ms windows whose tone stands out after at
// least 100 ms without it. There is one in the middle of every spoken part.
std::vector<double> beepOnsets(const std::vector<float>& sound) {
    return sound::toneOnsets(sound, rate, 3000, 240, 0.08, 20);
}

// How far from `expected` the nearest of `found` is, when one is within 0.15 s.
std::optional<double> offsetOf(double expected, const std::vector<double>& found) {
    const auto nearest = std::min_element(found.begin(), found.end(), [&](double a, double b) {
        return std::abs(a - expected) < std::abs(b - expected);
    });
    if (nearest == found.end() || std::abs(*nearest - expected) > 0.15)
        return std::nullopt;
    return *nearest - expected;
}

// The offset that best lines up the `expected` times with the onsets `found`, within `reach` of
// `centre`: the most ticks found within 2 ms, then the closest. None when most of them are missing.
std::optional<double> alignment(const std::vector<double>& expected, const std::vector<double>& found,
                                double centre, double reach) {
    std::optional<double> best;
    int bestCount = 0;
    double bestDistance = 0;
    for (double offset = centre - reach; offset <= centre + reach; offset += 0.00025) {
        int count = 0;
        double distance = 0;
        for (const double e : expected) {
            const auto next = std::lower_bound(found.begin(), found.end(), e + offset - 0.002);
            if (next != found.end() && *next <= e + offset + 0.002) {
                ++count;
                distance += std::abs(*next - (e + offset));
            }
        }
        if (count > bestCount || (count == bestCount && count > 0 && distance < bestDistance)) {
            best = offset;
            bestCount = count;
            bestDistance = distance;
        }
    }
    if (bestCount < std::max<int>(2, int(expected.size() + 2) / 3))
        return std::nullopt;
    return best;
}

} // namespace

TEST(PreviewSilences, SpeedChangesWhereTheSavedFilesDoAndSoundsAsLoud) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = playerFixture("talk-ticks.mp4");
    const auto loaded = blockingWait(VideoSource::load(QUrl::fromLocalFile(source)));
    const auto pauses = blockingWait(loaded->findPauses(CancelToken()));
    const auto edit =
        blockingWait(loaded->edit(Speed(speechSpeed), true, SilenceSpeedup{Speed(pauseSpeed), pauses}));
    ASSERT_EQ(edit->silences().outcome, SilenceResult::Outcome::Applied);
    const TimeMap& map = edit->composition()->timeMap();
    ASSERT_GE(map.spans().size(), 5u) << "the ticks must leave the pauses to be found";

    const QString saved = dir.filePath("saved.mp4");
    VideoExporter exporter;
    blockingWait(exporter.exportVideo(edit, QUrl::fromLocalFile(saved), false, [](double) {}));

    // Played as a user hears it, in real time, over the talk's two long pauses, from the marker of
    // the speech before them: mpv fills its output at one speed before it starts, so playback starts
    // in the middle of speech.
    const std::vector<double> markers =
        readMarkerTimes(QStringLiteral(KIVARA_FIXTURES_DIR "/talk-markers.txt"));
    ASSERT_EQ(markers.size(), 8u);
    const double firstMarker = markers[3];
    const double from = map.saved(ExactTime::fromSeconds(firstMarker)).seconds() - 0.4;
    const double heard = std::min(from + 12.5, edit->composition()->duration().seconds());
    const QString capture = dir.filePath("preview.raw");
    const QStringList raw = {"-f", "f32le", "-ar", QString::number(rate), "-ac", "2"};
    double delay = -1;
    {
        Player player(capturingSound(capture, "float", "stereo", rate));
        player.replaceCurrentItem(edit->playerItem());
        ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::ReadyToPlay));
        ASSERT_EQ(seekAndWait(player, from), true);
        player.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentTime().seconds() >= heard; },
                                    int(heard * 2000) + 10000));
        delay = player.outputDelay();
    }
    const sound::Planes previewSound = sound::decode(capture, 2, raw);
    const sound::Planes savedSound = sound::decode(saved, 2);
    const std::vector<double> previewTicks = tickOnsets(previewSound.front());
    const std::vector<double> savedTicks = tickOnsets(savedSound.front());
    const std::vector<double> previewBeeps = beepOnsets(previewSound.front());
    const std::vector<double> savedBeeps = beepOnsets(savedSound.front());
    const auto savedTime = [&](double source) { return map.saved(ExactTime::fromSeconds(source)).seconds(); };
    // How much later the preview plays a marker of the speech than the saved file; the capture begins
    // where playback did.
    const auto markerLag = [&](double marker) -> std::optional<double> {
        const auto p = offsetOf(savedTime(marker) - from, previewBeeps);
        const auto s = offsetOf(savedTime(marker), savedBeeps);
        if (!p || !s)
            return std::nullopt;
        return *p - *s;
    };

    // Each pause played faster, between two markers heard: how much later the preview plays the
    // speech before it, the pause's middle (its ticks) and the speech after it.
    int checked = 0;
    for (std::size_t i = 1; i + 1 < map.spans().size(); ++i) {
        const double start = map.spanStart(i).seconds();
        const double end = map.spanStart(i + 1).seconds();
        const auto next = std::upper_bound(markers.begin(), markers.end(), end);
        if (map.spans()[i].scale.num * pauseSpeed != map.spans()[i].scale.den || end - start < 0.6 ||
            next == markers.begin() || next == markers.end() || savedTime(*next) + 0.5 > heard ||
            start < firstMarker)
            continue;
        const double markerBefore = *std::prev(next);
        if (markerBefore > start)
            continue;
        SCOPED_TRACE("the pause from " + std::to_string(start) + " s of the source");
        const std::optional<double> before = markerLag(markerBefore);
        const std::optional<double> after = markerLag(*next);
        ASSERT_TRUE(before && after) << "the markers on both sides of the pause";
        std::vector<double> middle;
        for (const double tick : ticksBetween(start + 0.2, end - 0.1))
            middle.push_back(savedTime(tick));
        const std::optional<double> savedMiddle = alignment(middle, savedTicks, 0, 0.02);
        ASSERT_TRUE(savedMiddle) << "the saved file's ticks";
        const std::optional<double> previewMiddle =
            alignment(middle, previewTicks, *savedMiddle + *before - from, 0.045);
        ASSERT_TRUE(previewMiddle) << "the preview's ticks";
        const double lagInMiddle = *previewMiddle + from - *savedMiddle;
        // A change of speed heard e seconds late leaves the pause's middle e × (1 − 1.5/4) later than
        // the speech before it, and the speech after it e × (4/1.5 − 1) earlier than the middle.
        const double into = (lagInMiddle - *before) / (1 - speechSpeed / pauseSpeed);
        const double outOf = (lagInMiddle - *after) / (pauseSpeed / speechSpeed - 1);
        EXPECT_LT(std::abs(into), 0.05);
        EXPECT_LT(std::abs(outOf), 0.05);
        std::cout << "pause at " << start << " s: into it " << into * 1000 << " ms, out of it "
                  << outOf * 1000 << " ms (lags " << *before * 1000 << ", " << lagInMiddle * 1000 << ", "
                  << *after * 1000 << " ms)\n";
        ++checked;
    }
    EXPECT_GE(checked, 2);

    const double previewLoudness =
        sound::integratedLoudness(capture, raw + QStringList{"-t", QString::number(heard - from)});
    const double savedLoudness =
        sound::integratedLoudness(saved, {"-ss", QString::number(from), "-t", QString::number(heard - from)});
    EXPECT_NEAR(previewLoudness, savedLoudness, 0.3);
    std::cout << "output delay measured " << delay * 1000 << " ms; loudness preview " << previewLoudness
              << ", saved " << savedLoudness << '\n';
}
