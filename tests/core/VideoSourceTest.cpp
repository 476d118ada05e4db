/*
 * Tests how loadSource accepts or refuses the movie fixtures and what a loaded source reports.
 * Refusals are compared by their exact sentence through failureOf, and the order in which
 * overlapping problems win is part of what is checked, from the extension test before any read to
 * the decode of the first picture. Library failures carry a "media: " prefix; media::readFailure
 * is also called directly to check that an out-of-memory code is renamed to invalid data only for
 * damaged files. The remaining tests cover every other fixture opening, timed text, display size,
 * audio, HEVC, duration and URL.
 */
#include "CoreTestSupport.h"
#include "media/framework/Asset.h"
#include "media/render/InputFile.h"

#include <QDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/error.h>
}

// Cases with several problems show which check runs first: playable.mkv fails on its extension
// though it would play, protected-two-video.mp4 on protection before its track count, and
// two-audio-subtitle.mp4 on its audio tracks before its subtitle.
TEST(VideoSource, RefusesFilesInTheOrderOfItsChecks) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"playable.mkv", "Choose an MP4, MOV or M4V video."},
        {"noextension", "Choose an MP4, MOV or M4V video."},
        {"protected.mp4", "Protected videos cannot be edited."},
        {"protected-two-video.mp4", "Protected videos cannot be edited."},
        {"protected-cut.mp4", "Protected videos cannot be edited."},
        {"no-video.mp4", "Choose a video with one video track. Multiview video is not supported yet."},
        {"two-video.mp4", "Choose a video with one video track. Multiview video is not supported yet."},
        {"two-audio-subtitle.mp4", "Videos with multiple audio tracks are not supported yet."},
        {"one-audio-subtitle.mp4",
         "This video contains captions or subtitles. This version cannot retime them safely."},
        {"ttml.mp4", "This video contains captions or subtitles. This version cannot retime them safely."},
        {"webvtt.mp4", "This video contains captions or subtitles. This version cannot retime them safely."},
        {"zero-duration.mp4", "This video has no readable duration."},
        // Its index is sound, but no picture decodes: refused before any export is tried.
        {"ai12-1080.mov", "Could not prepare this video for editing."},
        {"damaged-sps.mp4", "Could not prepare this video for editing."},
        {"unknown-codec.mov", "Could not prepare this video for editing."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { loadSource(fixture(c.file)); }), QString(c.message)) << c.file;
}

// A missing .avi gets the extension sentence while a missing .mp4 reaches the library's "No such
// file or directory", so the extension is judged before anything is read.
TEST(VideoSource, ExtensionIsCheckedBeforeTheFileIsRead) {
    // No such file: a wrong extension still answers with the extension message.
    EXPECT_EQ(failureOf([] { loadSource(fixture("missing.avi")); }), "Choose an MP4, MOV or M4V video.");
    EXPECT_EQ(failureOf([] { loadSource(fixture("missing.mp4")); }), "media: No such file or directory");
}

TEST(VideoSource, BrokenFilesFailWithTheLibrarysMessage) {
    for (const char* file : {"truncated.mp4", "random.mp4", "contradictory.mp4"}) {
        const QString failure = failureOf([&] { loadSource(fixture(file)); });
        EXPECT_TRUE(failure.startsWith("media: ")) << file << ": " << failure.toStdString();
    }
    // A folder named dir.mp4 passes the extension check, so its failure must come from the
    // library's open.
    const QString folder = failureOf([] { loadSource(QStringLiteral(KIVARA_FIXTURES_DIR "/dir.mp4")); });
    EXPECT_TRUE(folder.startsWith("media: ")) << folder.toStdString();
}

// Lower- and upper-case patterns are both listed so fixtures such as upper.MP4 and upper.MOV are
// included; only bare file names come back, which callers pass through fixture again.
QStringList fixtureMovies() {
    return QDir(QStringLiteral(KIVARA_FIXTURES_DIR))
        .entryList({"*.mp4", "*.mov", "*.m4v", "*.MP4", "*.MOV"}, QDir::Files);
}

// The demuxer sizes its memory by what the file claims, and says "Cannot allocate memory" when a damaged
// count asks too much: that is the file's fault, not the machine's. A real shortage keeps its words,
// whatever sound file it meets.
TEST(VideoSource, ATableThatClaimsTooMuchIsNamedAsDamage) {
    // Loaded normally, the damaged table's out-of-memory failure reaches the user as invalid data.
    EXPECT_EQ(failureOf([] { loadSource(fixture("huge-table.mp4")); }),
              "media: Invalid data found when processing input");
    const auto described = [](const QString& file) {
        // readFailure takes the error code and the file and returns the message without the
        // "media: " prefix that a failed load shows, as the comparison with the load above makes
        // plain.
        return media::readFailure(AVERROR(ENOMEM), fixture(file)).message();
    };
    EXPECT_EQ(described("huge-table.mp4"), "Invalid data found when processing input");
    EXPECT_EQ(described("huge-sample.mp4"), "Invalid data found when processing input");
    // These files' own contents can explain the shortage; every other movie fixture must keep
    // "Cannot allocate memory", so a sound file is never blamed for a real shortage.
    const QStringList damaged = {"huge-table.mp4", "huge-sample.mp4", "random.mp4", "truncated.mp4",
                                 "protected-cut.mp4"};
    for (const QString& file : fixtureMovies()) {
        if (!damaged.contains(file)) {
            EXPECT_EQ(described(file), "Cannot allocate memory") << file.toStdString();
        }
    }
    // Only an out-of-memory code is reinterpreted: a permission error keeps its words even for the
    // damaged file.
    EXPECT_EQ(media::readFailure(AVERROR(EACCES), fixture("huge-table.mp4")).message(), "Permission denied");
}

// Every fixture that is not meant to be refused opens, the first picture decoding included: one made
// to fail half-way through its samples too, as opening decodes only the first picture.
TEST(VideoSource, EveryOtherFixtureOpens) {
    const QStringList refused = {
        "protected.mp4",
        "protected-two-video.mp4",
        "protected-cut.mp4",
        "no-video.mp4",
        "two-video.mp4",
        "two-audio-subtitle.mp4",
        "one-audio-subtitle.mp4",
        "ttml.mp4",
        "webvtt.mp4",
        "zero-duration.mp4",
        "truncated.mp4",
        "random.mp4",
        "contradictory.mp4",
        "huge-table.mp4",
        "damaged-sps.mp4",
        "ai12-1080.mov",
        "unknown-codec.mov",
        "qt-text.mov",
    };
    const QStringList files = fixtureMovies();
    // Without at least 41 files the loop below could pass by finding nothing, for example with a
    // wrong fixture folder.
    ASSERT_GT(files.size(), 40);
    // cut-short.mp4 fails half-way through its samples, yet must load, since opening decodes only
    // the first picture.
    ASSERT_TRUE(files.contains("cut-short.mp4"));
    for (const QString& file : files) {
        if (!refused.contains(file)) {
            EXPECT_EQ(failureOf([&] { loadSource(fixture(file)); }), "(no error)") << file.toStdString();
        }
    }
}

// MPEG-4 timed text ('tx3g') is a subtitle, QuickTime's 'text' entry is text; both are refused alike.
TEST(VideoSource, TimedTextIsToldFromSubtitles) {
    // The MPEG-4 fixture's track counts as Subtitle and the QuickTime one as Text, yet loadSource
    // refuses both with the same captions sentence.
    EXPECT_EQ(Asset::probe(fixture("one-audio-subtitle.mp4")).tracksWithMediaType(MediaType::Subtitle).size(),
              1u);
    EXPECT_EQ(Asset::probe(fixture("qt-text.mov")).tracksWithMediaType(MediaType::Text).size(), 1u);
    EXPECT_EQ(failureOf([] { loadSource(fixture("qt-text.mov")); }),
              "This video contains captions or subtitles. This version cannot retime them safely.");
}

TEST(VideoSource, LoadsWhatTheFileHolds) {
    const struct {
        const char* file;
        double width, height;
        bool hasAudio, usesHEVC;
        double seconds;
    } cases[] = {
        {"plain.mp4", 320, 240, true, false, 2},
        {"upper.MP4", 320, 240, true, false, 2},
        {"upper.MOV", 320, 240, true, false, 2},
        {"plain.m4v", 320, 240, true, false, 2},
        {"no-audio.mp4", 320, 240, false, false, 2},
        {"rotate90.mp4", 240, 320, true, false, 2},
        {"rotate180.mp4", 320, 240, true, false, 2},
        {"hvc1.mp4", 320, 240, false, true, 1},
        {"hev1.mp4", 320, 240, false, false, 1},
        {"timecode.mov", 320, 240, false, false, 2},
        {"late-audio.mov", 320, 240, true, false, 10},
        // Fragmented: the whole movie, not the header's share of it.
        {"frag-empty.mp4", 320, 240, true, false, 4},
        {"frag-first.mp4", 320, 240, true, false, 4},
        {"frag-sidx.mp4", 320, 240, true, false, 4},
        {"frag-delay.mp4", 320, 240, true, false, 4},
        {"frag-dash.mp4", 320, 240, true, false, 4},
    };
    // rotate90.mp4 reports 240 by 320 since the display size follows the rotation, and hev1.mp4 is
    // not counted as usesHEVC though hvc1.mp4 is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto source = loadSource(fixture(c.file));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->displaySize(), (CGSize{c.width, c.height}));
        EXPECT_EQ(source->hasAudio(), c.hasAudio);
        EXPECT_EQ(source->usesHEVC(), c.usesHEVC);
        EXPECT_NEAR(source->duration().seconds(), c.seconds, 0.05);
        EXPECT_EQ(source->url(), QUrl::fromLocalFile(fixture(c.file)));
    }
}

TEST(VideoSource, DurationKeepsTheMoviesTimescale) {
    const auto source = loadSource(fixture("ten-600.mp4"));
    // The duration stays 6000 ticks at the movie's timescale of 600, ten seconds, rather than
    // being converted to another timescale.
    EXPECT_EQ(source->duration().value, 6000);
    EXPECT_EQ(source->duration().timescale, 600);
}
