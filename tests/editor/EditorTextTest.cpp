// The texts the editor derives from values, checked without a window.
#include "EditorText.h"

#include "EditorTestSupport.h"

#include <cmath>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <limits>

// Below an hour the text is minutes, seconds and tenths; from an hour on it is hours, minutes and
// seconds; negative and NaN input both read 0:00.0.
TEST(EditorText, Durations) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00.0"},        {75.25, "1:15.3"},
        {59.94, "0:59.9"},    {59.96, "1:00.0"},
        {3599.96, "1:00:00"}, // rounds to a full hour of tenths
        {3600, "1:00:00"},    {3725.4, "1:02:05"},
        {-3, "0:00.0"},       {std::numeric_limits<double>::quiet_NaN(), "0:00.0"},
    };
    // Rounding to tenths happens before the form is chosen: 59.96 becomes 60.0 and reads 1:00.0,
    // and 3599.96 becomes 3600.0, which crosses into the hour form.
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(EditorText, Lines) {
    // The height 1080.9 reads 1080, so it is cut, not rounded.
    EXPECT_EQ(sourceDetailText(1920, 1080.9, true), "1920 × 1080  ·  Video + audio");
    EXPECT_EQ(sourceDetailText(720, 1280, false), "720 × 1280  ·  No audio");
    EXPECT_EQ(previewStatusText(Speed(2), true, true), "2× speed · Original audio pitch");
    EXPECT_EQ(previewStatusText(Speed(0.5), true, false), "0.5× speed · Pitch follows speed");
    EXPECT_EQ(previewStatusText(Speed(0.5), false, true), "0.5× speed · No audio");
    SilenceResult silences;
    // A default SilenceResult gives an empty line.
    EXPECT_EQ(silenceStatusText(silences, 30), "");
    silences.outcome = SilenceResult::Outcome::Applied;
    silences.saved = CMTime::make(10800, 1000);
    // 10800 over 1000 is 10.8 seconds, shown as 0:10.8.
    EXPECT_EQ(silenceStatusText(silences, 30), "Silences save 0:10.8");
    silences.saved = CMTime::zero();
    EXPECT_EQ(silenceStatusText(silences, 30), "No silences found");
    silences.outcome = SilenceResult::Outcome::NothingToGain;
    EXPECT_EQ(silenceStatusText(silences, 59.94), "At 59.94 fps, pauses play no faster than speech");
    // The frame rate held the pauses under the speed chosen for them, and the line says so.
    silences.outcome = SilenceResult::Outcome::Applied;
    silences.speed = Speed(2);
    // The cap line shows only when the chosen speed (4) is above the speed the pauses got (2); at
    // an equal speed it is empty.
    EXPECT_EQ(pauseCapText(silences, Speed(4), 60), "At 60 fps, pauses play at most 2×");
    EXPECT_EQ(pauseCapText(silences, Speed(2), 60), "");
    silences.speed = Speed(2.5);
    // The frame rate shows with two decimals: 47.952 reads 47.95.
    EXPECT_EQ(pauseCapText(silences, Speed(3), 47.952), "At 47.95 fps, pauses play at most 2.5×");
    silences.outcome = SilenceResult::Outcome::NothingToGain;
    EXPECT_EQ(pauseCapText(silences, Speed(4), 120), "");
    // The percent is cut, not rounded: 0.426 gives 42 and 0.999 gives 99.
    EXPECT_EQ(savingText(0.426), "Saving… 42%");
    EXPECT_EQ(savingText(0.999), "Saving… 99%");
    EXPECT_EQ(savingText(1), "Saving… 100%");
}

TEST(EditorText, TheSavedLineSaysWhatBecameOfTheCaptions) {
    // A caption outcome whose source is named after the extension tail and whose saved path sits
    // beside the video.
    const auto outcome = [](const char* tail, CaptionOutcome::Result result, const char* problem = "") {
        CaptionOutcome o;
        o.source = {QStringLiteral("/v/Talk.") + tail, QString::fromUtf8(tail)};
        o.result = result;
        o.savedPath = QStringLiteral("/v/Talk — 2×.") + tail;
        o.problem = QString::fromUtf8(problem);
        return o;
    };
    using R = CaptionOutcome::Result;
    const QString name = QStringLiteral("Talk — 2×.mp4");
    EXPECT_EQ(savedText(name, {}), "Saved Talk — 2×.mp4");
    EXPECT_EQ(savedText(name, {outcome("en.vtt", R::Saved), outcome("srt", R::Saved)}),
              "Saved Talk — 2×.mp4 with its captions");
    // A caption that was not read is named by its source file, Talk.de.srt.
    EXPECT_EQ(
        savedText(name, {outcome("en.vtt", R::Saved),
                         outcome("de.srt", R::NotRead, "This is not a caption file: it holds binary data.")}),
        "Saved Talk — 2×.mp4 · Talk.de.srt: This is not a caption file: it holds binary data.");
    // A caption that was not saved is named by its saved path; only the first problem is spelled
    // out and the other two are counted.
    EXPECT_EQ(
        savedText(name, {outcome("ass", R::NotSaved, "A file of that name is already there, and was kept."),
                         outcome("de.srt", R::NotRead, "Unreadable."),
                         outcome("fr.srt", R::NotRead, "Unreadable.")}),
        "Saved Talk — 2×.mp4 · Talk — 2×.ass: A file of that name is already there, and was kept. 2 more "
        "caption files were not saved.");
}

// The filters pass every case of the extensions as a case-sensitive matcher (GTK's dialog, here
// fnmatch) reads them, and nothing else.
TEST(EditorText, NameFiltersPassEveryCase) {
    const QString videos = nameFilter("Videos", {"mp4", "mov", "m4v"});
    EXPECT_EQ(videos, "Videos (*.mp4 *.mov *.m4v *.[mM][pP]4 *.[mM][oO][vV] *.[mM]4[vV])");
    // Takes the text after the first parenthesis, drops the closing one and splits it into
    // patterns.
    const QStringList patterns = videos.section('(', 1).chopped(1).split(' ');
    const auto passes = [&](const char* name) {
        return std::any_of(patterns.begin(), patterns.end(), [&](const QString& pattern) {
            // fnmatch returns 0 on a match; flag 0 keeps it case-sensitive.
            return ::fnmatch(pattern.toUtf8().constData(), name, 0) == 0;
        });
    };
    for (const char* name : {"holiday.mp4", "IMG_0001.MOV", "Clip.Mov", "TRIP.M4V", "a.mP4", "x.y.MoV"})
        EXPECT_TRUE(passes(name)) << name;
    // The patterns must end at the extension, so clip.mp4.part fails, and clipmp4 fails for lack
    // of a dot.
    for (const char* name : {"notes.txt", "clip.mkv", "clip.mp4.part", "clip.mp3", "clipmp4"})
        EXPECT_FALSE(passes(name)) << name;
}
