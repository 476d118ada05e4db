/*
 * Each test loads a fixture file, waits for its edit at one speed and checks what the edit holds:
 * the composition's duration and tracks, the audio mix's input parameters, the time-pitch
 * algorithm and the player items made from it. Every load and edit is blocked on, so the checks
 * run against finished objects. Speeds are given as doubles and go through Speed, so the same
 * fraction drives both the edit and the expected values.
 */
#include "EditedVideo.h"

#include "CoreTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Both waits block, so any load or edit failure surfaces here as an exception; preservePitch
// defaults to true, which selects Spectral rather than Varispeed.
std::shared_ptr<EditedVideo> editOf(const char* file, double speed, bool preservePitch = true) {
    const auto source = loadSource(fixture(file));
    return blockingWait(source->edit(Speed(speed), preservePitch));
}

} // namespace

// The timescale is the source's own and only the value is scaled: 6000/600 (10 s) at 0.25 gives
// 24000/600 (40 s), and 10000/1000 at 3 gives 3333.
TEST(EditedVideo, DurationIsTheSourcesDividedBySpeedInTheSameTimescale) {
    const struct {
        const char* file;
        double speed;
        std::int64_t value;
        std::int32_t timescale;
    } cases[] = {
        {"ten-600.mp4", 2, 3000, 600}, {"ten-600.mp4", 0.25, 24000, 600}, {"ten-600.mp4", 1.25, 4800, 600},
        {"ten-600.mp4", 1, 6000, 600}, {"late-audio.mov", 3, 3333, 1000},
    };
    for (const auto& c : cases) {
        const CMTime d = editOf(c.file, c.speed)->composition()->duration();
        EXPECT_EQ(d.value, c.value) << c.file << " at " << c.speed;
        EXPECT_EQ(d.timescale, c.timescale) << c.file << " at " << c.speed;
    }
}

TEST(EditedVideo, CarriesVideoFirstThenAudioWithTheChosenAlgorithm) {
    const auto withAudio = editOf("timecode.mov", 2);
    // Only one track is carried and the mix has no input parameters, yet the player item still
    // reports Spectral, so the algorithm does not depend on an audio input being present.
    ASSERT_EQ(withAudio->composition()->tracks().size(), 1u) << "the timecode track is not carried";
    EXPECT_TRUE(withAudio->audioMix().inputParameters.empty());
    EXPECT_EQ(withAudio->playerItem().audioTimePitchAlgorithm, TimePitchAlgorithm::Spectral);

    for (bool preservePitch : {true, false}) {
        const auto edit = editOf("rotate90.mp4", 1.5, preservePitch);
        const auto expected = preservePitch ? TimePitchAlgorithm::Spectral : TimePitchAlgorithm::Varispeed;
        const auto& tracks = edit->composition()->tracks();
        ASSERT_EQ(tracks.size(), 2u);
        EXPECT_EQ(tracks[0].mediaType, MediaType::Video);
        EXPECT_EQ(tracks[1].mediaType, MediaType::Audio);
        const CGAffineTransform& turn = tracks[0].preferredTransform;
        EXPECT_TRUE(turn.a == 0 && std::abs(turn.b) == 1 && turn.d == 0)
            << "rotation is carried on the video track";
        ASSERT_EQ(edit->audioMix().inputParameters.size(), 1u);
        EXPECT_EQ(edit->audioMix().inputParameters[0].trackID, tracks[1].trackID);
        EXPECT_EQ(edit->audioMix().inputParameters[0].audioTimePitchAlgorithm, expected);
        EXPECT_EQ(edit->algorithm(), expected);
        EXPECT_EQ(edit->playerItem().audioTimePitchAlgorithm, expected);
        EXPECT_EQ(edit->composition()->naturalSize(), (CGSize{240, 320}));
        EXPECT_EQ(edit->speed(), Speed(1.5));
    }
}

TEST(EditedVideo, LateAudioStaysLateOnTheScaledTimeline) {
    const auto edit = editOf("late-audio.mov", 2);
    const CompositionTrack& audio = edit->composition()->tracks().at(1);
    // Only the insertion point is retimed: 2 s in the source lands at 1 s at 2×, while the source
    // range keeps its 8 s in source time.
    EXPECT_DOUBLE_EQ(edit->composition()->scaled(audio.insertionTime).seconds(), 1.0);
    EXPECT_DOUBLE_EQ(audio.sourceRange.duration.seconds(), 8.0);

    const auto sameSpeed = editOf("late-audio.mov", 1);
    EXPECT_EQ(sameSpeed->composition()->scaled(CMTime::make(2000, 1000)), CMTime::make(2000, 1000));
}

TEST(EditedVideo, EveryPlayerItemIsNewButSharesTheComposition) {
    const auto edit = editOf("plain.mp4", 2);
    const PlayerItem a = edit->playerItem();
    const PlayerItem b = edit->playerItem();
    // Each call makes a new item with its own serial but points at the same composition.
    EXPECT_NE(a.serial, b.serial);
    EXPECT_EQ(a.composition, b.composition);
    EXPECT_DOUBLE_EQ(a.rate(), 2.0);
    EXPECT_EQ(a.sourcePath(), fixture("plain.mp4"));
}

// (A video track of an unknown codec is refused sooner, when the file is opened: no picture decodes.)
TEST(EditedVideo, TrackWithAnUnknownCodecCannotBePrepared) {
    // No "media: " prefix is expected, so the failure must come from a StrelError and not from a
    // MediaError.
    EXPECT_EQ(failureOf([] { editOf("unknown-audio-codec.mp4", 2); }),
              "Could not prepare this video for editing.");
}
