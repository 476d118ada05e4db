// Caption files beside a video: which ones, and their times moved through a time map with every other
// byte kept.
#include "Captions.h"

#include "CoreTestSupport.h"
#include "captions/CaptionRetiming.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using captions::CaptionFormat;
using captions::retimeCaptions;

namespace {

QByteArray retimed(const QByteArray& content, const char* name, const TimeMap& map) {
    return retimeCaptions(content, captions::formatOfName(QString::fromUtf8(name)).value(), map);
}

QString problemOf(const QByteArray& content, const char* name) {
    return failureOf([&] { retimed(content, name, TimeMap()); });
}

// Files as tools and people write them, with everything a rewrite could lose: byte-order marks, CR LF,
// numbers out of order, SubRip's coordinates, words around an arrow, WebVTT's header text, regions,
// styles, notes, identifiers, cue settings, times without hours and timestamps inside the text, ASS
// styles, comments, commas in the text and override tags, Latin-1 text, and no line ending at the end.
const QByteArray subRip = "\xEF\xBB\xBF"
                          "1\r\n"
                          "00:00:01,000 --> 00:00:02,500 X1:10 X2:20 Y1:5 Y2:6\r\n"
                          "<i>Hello</i> \xE2\x80\x94 \xE2\x80\x9Cworld\xE2\x80\x9D\r\n"
                          "\r\n"
                          "7\r\n"
                          "00:01:02,003-->00:01:04,000\r\n"
                          "{\\an8}Top -> not one --> still text\r\n"
                          "\r\n"
                          "\r\n"
                          "3\r\n"
                          "  01:00:00,000  -->  01:00:01,999  \r\n"
                          "no line ending";
const QByteArray webVTT = "WEBVTT - Lecture 3\n"
                          "Kind: captions\n"
                          "Language: en\n"
                          "\n"
                          "REGION\n"
                          "id:fred width:40% lines:3\n"
                          "\n"
                          "STYLE\n"
                          "::cue(.loud) { color: red }\n"
                          "\n"
                          "NOTE written by hand,\n"
                          "across two lines\n"
                          "\n"
                          "intro\n"
                          "00:00:01.000 --> 00:00:02.500 align:start line:10%\n"
                          "<v Ann>Hello <b>there</b>\n"
                          "\n"
                          "00:02.500 --> 00:04.000 region:fred\n"
                          "Second <00:03.000>part <00:03.500>here <not a time>\n"
                          "\n"
                          "2\n"
                          "01:02:03.004 --> 01:02:04.000\n"
                          "\xDC"
                          "ber\n";
const QByteArray subStation =
    "[Script Info]\r\n"
    "; written by hand\r\n"
    "Title: Lecture 3\r\n"
    "ScriptType: v4.00+\r\n"
    "\r\n"
    "[V4+ Styles]\r\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour\r\n"
    "Style: Default,Arial,48,&H00FFFFFF\r\n"
    "\r\n"
    "[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Comment: 0,0:00:00.50,0:00:01.00,Default,,0,0,0,,a note, with commas\r\n"
    "Dialogue: 0,0:00:01.00,0:00:02.00,Default,Ann,0,0,0,,{\\b1}Hi{\\b0}, there\r\n"
    "Dialogue: 1, 1:02:03.04 ,1:02:04.99,Default,,0,0,0,,{\\pos(10,20)}Later\r\n";

QByteArray utf16(const QByteArray& utf8, QStringEncoder::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

} // namespace

// Which files are a video's captions, and under which tail they go with it.
TEST(Captions, NamedAfterTheVideoWithOptionalTags) {
    const struct {
        const char* file;
        const char* tail;
    } cases[] = {
        {"Lecture 3.srt", "srt"},
        {"Lecture 3.en.vtt", "en.vtt"},
        {"Lecture 3.de.forced.srt", "de.forced.srt"},
        {"Lecture 3.en-GB.sdh.ASS", "en-GB.sdh.ASS"},
        {"Lecture 3.Ssa", "Ssa"},
        {"Lecture 30.srt", ""},
        {"Lecture 3.txt", ""},
        {"Lecture 3.en.txt", ""},
        {"Lecture 3..srt", ""},
        {"Lecture 3.srt.bak", ""},
        {"lecture 3.srt", ""},
        {"Lecture 3", ""},
        {"Lecture 3.mp4", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captionTail("Lecture 3.mp4", QString::fromUtf8(c.file)), QString::fromUtf8(c.tail))
            << c.file;
    EXPECT_EQ(captionTail("talk.v2.mov", "talk.v2.en.vtt"), "en.vtt");
    EXPECT_EQ(captionDestination("/videos/Lecture 3 — 1.5×.mp4", "en.vtt"),
              "/videos/Lecture 3 — 1.5×.en.vtt");

    // In a folder: the video's own, by name; not those of a video whose name goes on further.
    QTemporaryDir dir;
    for (const char* name :
         {"Lecture 3.mp4", "Lecture 3.mov", "Lecture 3.part 2.mp4", "Lecture 3.en.vtt", "Lecture 3.DE.srt",
          "Lecture 3.srt", "Lecture 3.part 2.en.srt", "Lecture 30.srt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("Lecture 3.fr.srt"));
    const std::vector<CaptionFile> found = findCaptions(dir.filePath("Lecture 3.mp4"));
    EXPECT_EQ(found, (std::vector<CaptionFile>{{dir.filePath("Lecture 3.DE.srt"), "DE.srt"},
                                               {dir.filePath("Lecture 3.en.vtt"), "en.vtt"},
                                               {dir.filePath("Lecture 3.srt"), "srt"}}));
    EXPECT_EQ(findCaptions(dir.filePath("Lecture 3.part 2.mp4")),
              (std::vector<CaptionFile>{{dir.filePath("Lecture 3.part 2.en.srt"), "en.srt"}}));
    EXPECT_TRUE(findCaptions(dir.filePath("missing/Lecture 3.mp4")).empty());
}

// The preview shows English when the tags say so, else the first by name; forced ones last.
TEST(Captions, ThePreviewPrefersEnglish) {
    const auto pick = [](std::initializer_list<const char*> tails) {
        std::vector<CaptionFile> files;
        for (const char* tail : tails)
            files.push_back({QStringLiteral("/v/talk.") + tail, QString::fromUtf8(tail)});
        const int index = previewCaptionIndex(files);
        return index < 0 ? QString() : files[std::size_t(index)].tail;
    };
    EXPECT_EQ(pick({"de.srt", "en.vtt", "fr.srt"}), "en.vtt");
    EXPECT_EQ(pick({"de.srt", "eng.ass"}), "eng.ass");
    EXPECT_EQ(pick({"de.srt", "EN-us.srt"}), "EN-us.srt");
    EXPECT_EQ(pick({"en.forced.srt", "en.srt"}), "en.srt");
    EXPECT_EQ(pick({"de.srt", "fr.srt"}), "de.srt");
    EXPECT_EQ(pick({"srt", "vtt"}), "srt");
    EXPECT_EQ(pick({"ending.srt", "de.srt"}), "ending.srt"); // "ending" is no language
    EXPECT_EQ(pick({}), "");
}

// At 1× only the times may be rewritten, and they come out as written: the files are kept byte for byte,
// in UTF-16 too.
TEST(Captions, KeptAsWrittenAtOneTimesTheSpeed) {
    const TimeMap same;
    EXPECT_EQ(retimed(subRip, "a.srt", same), subRip);
    EXPECT_EQ(retimed(webVTT, "a.vtt", same), webVTT);
    EXPECT_EQ(retimed(subStation, "a.ass", same), subStation);
    EXPECT_EQ(retimed(subStation, "a.SSA", same), subStation);
    for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        const QByteArray wide = utf16(subRip.mid(3), encoding);
        EXPECT_EQ(retimed(wide, "a.srt", same), wide);
    }
    const QByteArray oldMac = QByteArray(webVTT).replace('\n', '\r');
    EXPECT_EQ(retimed(oldMac, "a.vtt", same), oldMac);
}

// Each time in its own form and precision, rounded half away from zero; the rest untouched.
TEST(Captions, TimesAreRewrittenInTheirOwnForm) {
    const TimeMap twice(TimeScale{1, 2}); // 2×
    const TimeMap half(TimeScale{2, 1});  // 0.5×
    const struct {
        const char* name;
        const TimeMap& map;
        const char* before;
        const char* after;
    } cases[] = {
        {"a.srt", twice, "1\n00:00:01,001 --> 00:00:03,000 X1:1\nA\n",
         "1\n00:00:00,501 --> 00:00:01,500 X1:1\nA\n"},
        // Fewer digits than usual stay as few: the precision written is the precision kept.
        {"a.srt", twice, "0:0:1,5 --> 0:0:3.5\nA\n", "0:0:0,8 --> 0:0:1.8\nA\n"},
        {"a.srt", half, "99:59:59,999 --> 100:00:00,000\n", "199:59:59,998 --> 200:00:00,000\n"},
        // WebVTT's short form gains hours past the hour, in its timings and its timestamps.
        {"a.vtt", half, "WEBVTT\n\n45:00.000 --> 59:59.999 line:0\nA <50:00.000>b\n",
         "WEBVTT\n\n01:30:00.000 --> 01:59:59.998 line:0\nA <01:40:00.000>b\n"},
        // A cue right after the header, as browsers read it.
        {"a.vtt", twice, "WEBVTT\n00:00:02.000 --> 00:00:04.000\nA\n",
         "WEBVTT\n00:00:01.000 --> 00:00:02.000\nA\n"},
        // Centiseconds, in the fields the Format line names, in its order.
        {"a.ass", twice,
         "[Events]\nFormat: Layer, End, Start, Text\nDialogue: 0,0:00:03.01,0:00:01.01,A, b\n",
         "[Events]\nFormat: Layer, End, Start, Text\nDialogue: 0,0:00:01.51,0:00:00.51,A, b\n"},
        {"a.ssa", twice, "[Events]\nDialogue: Marked=0,0:00:02.00,0:00:04.00,*Default,A\n",
         "[Events]\nDialogue: Marked=0,0:00:01.00,0:00:02.00,*Default,A\n"},
        // A file is read as the format its first line declares.
        {"a.srt", twice, "WEBVTT\n\n00:02.000 --> 00:04.000\nA\n", "WEBVTT\n\n00:01.000 --> 00:02.000\nA\n"},
        // A cue that ended before it began ends where it begins.
        {"a.srt", TimeMap(), "00:00:05,000 --> 00:00:04,000\n", "00:00:05,000 --> 00:00:05,000\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(retimed(c.before, c.name, c.map), QByteArray(c.after)) << c.before;
}

// Through a map with a pause played faster: a cue inside the pause shrinks with it, one across it keeps
// its start and loses what the pause saved, and the order stays.
TEST(Captions, CuesFollowTheMapThroughSpedUpPauses) {
    // Speech at 1× to 2 s, a pause at 4× to 6 s, speech at 1× again.
    const TimeMap map(1000, {{0, {1, 1}}, {2000, {1, 4}}, {6000, {1, 1}}});
    const QByteArray before = "1\n00:00:01,500 --> 00:00:06,500\nacross\n\n"
                              "2\n00:00:03,000 --> 00:00:05,000\ninside\n\n"
                              "3\n00:00:06,000 --> 00:00:07,000\nafter\n";
    const QByteArray after = "1\n00:00:01,500 --> 00:00:03,500\nacross\n\n"
                             "2\n00:00:02,250 --> 00:00:02,750\ninside\n\n"
                             "3\n00:00:03,000 --> 00:00:04,000\nafter\n";
    EXPECT_EQ(retimed(before, "a.srt", map), after);
}

// What cannot be read as captions says why, and where.
TEST(Captions, BrokenFilesSayWhy) {
    const struct {
        const char* name;
        QByteArray content;
        const char* problem;
    } cases[] = {
        {"a.srt", QByteArray("\x1A\x45\xDF\xA3\x00\x01", 6),
         "This is not a caption file: it holds binary data."},
        {"a.srt", "hello\nworld\n", "This is not a SubRip file: no caption times were found in it."},
        {"a.srt", "", "This is not a SubRip file: no caption times were found in it."},
        {"a.srt", "1\n00:00:01,000 --> 00:00:0x,000\nA\n",
         "Line 2 has a time that cannot be read: \u201C00:00:01,000 --> 00:00:0x,000\u201D."},
        {"a.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n1234567890:00:01,000 --> 2\n",
         "Line 6 has a time that cannot be read: \u201C1234567890:00:01,000 --> 2\u201D."},
        {"a.vtt", "1\n00:00:01.000 --> 00:00:02.000\n",
         "This is not a WebVTT file: it does not begin with WEBVTT."},
        {"a.vtt", "WEBVTTX\n", "This is not a WebVTT file: it does not begin with WEBVTT."},
        {"a.vtt", "WEBVTT\n\n00:01.000 --> soon\nA\n",
         "Line 3 has a time that cannot be read: \u201C00:01.000 --> soon\u201D."},
        {"a.ass", "[Script Info]\nTitle: x\n", "This is not an SSA or ASS file: it has no [Events] section."},
        {"a.ass", "[Events]\nFormat: Layer, Start, End, Text\nDialogue: 0,0:00:01.00,later,A\n",
         "Line 3 has a time that cannot be read: \u201CDialogue: 0,0:00:01.00,later,A\u201D."},
        {"a.ass", "[Events]\nDialogue: 0,0:00:01.00\n",
         "Line 2 has a time that cannot be read: \u201CDialogue: 0,0:00:01.00\u201D."},
        {"a.ass", "[Events]\nFormat: Layer, Start, Text\n",
         "Line 2 names the fields of the events without their Start and End."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(problemOf(c.content, c.name), QString::fromUtf8(c.problem)) << c.content.toStdString();
}
