#include "SilenceSpeedup.h"

#include "ExportTestSupport.h"
#include "SoundMeasures.h"
#include "TalkMarkers.h"
#include "media/framework/Composition.h"
#include "media/silence/Pauses.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double frame = 1.0 / 30; // the markers talk's frame

// Where the beeps of a movie's sound begin, in seconds: 5 ms windows whose tone at `hertz` stands out,
// after at least 100 ms without it.
std::vector<double> beeps(const QString& file, double hertz) {
    return sound::toneOnsets(decodeAudio(file, 2).front(), 48000, hertz, 240, 0.08, 20);
}

double savedSeconds(const EditedVideo& edit, double source) {
    return edit.composition()->timeMap().saved(ExactTime::fromSeconds(source)).seconds();
}

std::shared_ptr<const silence::Pauses> pausesOf(const VideoSource& source) {
    return blockingWait(source.findPauses(CancelToken()));
}

} // namespace

// A talk at 1.5× with its pauses at 4×: every marker (a white frame and a beep in the middle of each
// spoken part) lands where the map puts it, picture and sound alike, within a frame; the speech plays
// at the chosen speed; the picture is the source's, packet for packet; the file lasts what the map says.
TEST(SilenceSpeedup, PausesPlayFasterAndEverythingStaysInSync) {
    const auto source = loadSource(fixture("talk-markers.mp4"));
    const auto pauses = pausesOf(*source);
    const std::vector<double> markers = readMarkerTimes(fixture("talk-markers.txt"));
    ASSERT_EQ(whiteFrames(fixture("talk-markers.mp4")).size(), markers.size());
    const std::vector<double> sourceBeeps = beeps(fixture("talk-markers.mp4"), 3000);
    ASSERT_EQ(sourceBeeps.size(), markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i)
        ASSERT_NEAR(sourceBeeps[i], markers[i], 0.006);
    for (const bool keepPitch : {true, false}) {
        SCOPED_TRACE(keepPitch ? "pitch kept" : "pitch follows");
        const auto edit = blockingWait(source->edit(Speed(1.5), keepPitch, SilenceSpeedup{Speed(4), pauses}));
        ASSERT_EQ(edit->silences().outcome, SilenceResult::Outcome::Applied);
        EXPECT_EQ(edit->silences().speed, Speed(4));
        EXPECT_GT(edit->silences().saved.seconds(), 2.0);
        const TimeMap& map = edit->composition()->timeMap();
        ASSERT_GE(map.spans().size(), 5u);

        QTemporaryDir dir;
        const QString file = dir.filePath("talk.mp4");
        VideoExporter exporter;
        ASSERT_EQ(exportTo(exporter, edit, file, false).failure, "");

        const double due = edit->composition()->duration().seconds();
        EXPECT_NEAR(probeValue(file, "v", "duration").toDouble(), due, frame);
        EXPECT_NEAR(probeValue(file, "a", "duration").toDouble(), due, frame);
        EXPECT_EQ(videoPacketHashes(file), videoPacketHashes(fixture("talk-markers.mp4")));

        const std::vector<double> white = whiteFrames(file);
        const std::vector<double> beeped = beeps(file, keepPitch ? 3000 : 4500);
        ASSERT_EQ(white.size(), markers.size());
        ASSERT_EQ(beeped.size(), markers.size());
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const double expected = savedSeconds(*edit, markers[i]);
            EXPECT_NEAR(white[i], expected, frame) << "marker " << i;
            EXPECT_NEAR(beeped[i], expected, frame) << "marker " << i;
            // Speech plays at the chosen speed: the marker's neighbourhood is saved 2/3 as long.
            EXPECT_NEAR(savedSeconds(*edit, markers[i] + 0.1) - expected, 0.1 / 1.5, 1e-6) << "marker " << i;
        }
    }
}

// Copied video stays at or under 120 frames a second: the pauses of a 60 fps video play at 2× at most,
// and where that is no faster than the speech the edit is the plain retime. Without sound there is
// nothing to find.
TEST(SilenceSpeedup, TheFrameRateCapsThePausesAndSoundIsNeeded) {
    silence::Pauses pauses;
    pauses.sampleRate = 48000;
    pauses.track = {0, 48000 * 20};
    pauses.spans = {{48000 * 5, 48000 * 10}};
    const auto request = SilenceSpeedup{Speed(4), std::make_shared<const silence::Pauses>(pauses)};
    const struct {
        double speed;
        double frameRate;
        SilenceResult::Outcome outcome;
        double pauseSpeed;
    } cases[] = {
        {1.5, 30, SilenceResult::Outcome::Applied, 4},
        {1.5, 60, SilenceResult::Outcome::Applied, 2},
        {1.5, 59.94, SilenceResult::Outcome::Applied, 2.002},
        {2, 60, SilenceResult::Outcome::NothingToGain, 2},
        {1, 240, SilenceResult::Outcome::NothingToGain, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + "× at " + std::to_string(c.frameRate) + " fps");
        const SilencePlan plan = planSilences(Speed(c.speed), request, c.frameRate);
        EXPECT_EQ(plan.result.outcome, c.outcome);
        EXPECT_DOUBLE_EQ(plan.result.speed.value(), std::clamp(c.pauseSpeed, 0.25, 4.0));
        EXPECT_EQ(plan.map.isUniform(), c.outcome != SilenceResult::Outcome::Applied);
        if (!plan.map.isUniform()) {
            // The fastest span shows the video at the cap at most.
            for (const TimeMap::Span& span : plan.map.spans())
                EXPECT_LE(c.frameRate * double(span.scale.den) / double(span.scale.num), 120.0 + 1e-9);
        }
    }

    const auto noSound = loadSource(fixture("no-audio.mp4"));
    EXPECT_EQ(pausesOf(*noSound), nullptr);
    const auto edit = blockingWait(noSound->edit(Speed(2), true, SilenceSpeedup{Speed(4), nullptr}));
    EXPECT_EQ(edit->silences().outcome, SilenceResult::Outcome::NeedsSound);
    EXPECT_EQ(edit->composition()->duration(),
              blockingWait(noSound->edit(Speed(2), true))->composition()->duration());
}
