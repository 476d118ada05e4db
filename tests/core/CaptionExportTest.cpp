// Caption files saved with the video: every cue on its words in the saved movie, named and placed as
// the video is, and never at the cost of the video.
#include "Captions.h"
#include "ExportTestSupport.h"
#include "TalkMarkers.h"
#include "media/framework/Composition.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr double frame = 1.0 / 30; // the markers talk's frame
constexpr double cueLength = 0.4;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// hh:mm:ss with `digits` of fraction after `mark`.
QByteArray clock(double seconds, int hourDigits, char mark, int digits) {
    const auto units = std::llround(seconds * std::pow(10, digits));
    const long long unit = std::llround(std::pow(10, digits));
    const long long s = units / unit;
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(s / 3600, hourDigits, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'))
        .arg(QLatin1Char(mark))
        .arg(units % unit, digits, 10, QLatin1Char('0'))
        .toLatin1();
}

// The talk's captions as SubRip, WebVTT and ASS: a cue from each marker for 0.4 s.
void writeCaptions(const QString& base, const std::vector<double>& markers) {
    QByteArray srt;
    QByteArray vtt = "WEBVTT\n\nNOTE one cue a marker\n\n";
    QByteArray ass = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                     "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double from = markers[i];
        const double to = markers[i] + cueLength;
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        srt += n + "\r\n" + clock(from, 2, ',', 3) + " --> " + clock(to, 2, ',', 3) + "\r\nMarker " + n +
               "\r\n\r\n";
        vtt += "m" + n + "\n" + clock(from, 2, '.', 3) + " --> " + clock(to, 2, '.', 3) + " line:0\nMarker " +
               n + "\n\n";
        ass += "Dialogue: 0," + clock(from, 1, '.', 2) + "," + clock(to, 1, '.', 2) +
               ",Default,,0,0,0,,Marker " + n + "\r\n";
    }
    writeFile(base + ".srt", srt);
    writeFile(base + ".en.vtt", vtt);
    writeFile(base + ".ass", ass);
}

// The start and end of every cue of a saved caption file, in seconds.
std::vector<std::pair<double, double>> cueTimes(const QString& path) {
    static const QRegularExpression timing(
        R"(^(?:Dialogue: [^,]*,([\d:.]+),([\d:.]+),|([\d:.,]+) --> ([\d:.,]+)))",
        QRegularExpression::MultilineOption);
    const auto seconds = [](QString text) {
        double total = 0;
        for (const QString& field : text.replace(',', '.').split(':'))
            total = total * 60 + field.toDouble();
        return total;
    };
    std::vector<std::pair<double, double>> cues;
    const QString text = QString::fromUtf8(readFile(path));
    for (auto it = timing.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int first = m.capturedLength(1) > 0 ? 1 : 3;
        cues.emplace_back(seconds(m.captured(first)), seconds(m.captured(first + 1)));
    }
    return cues;
}

std::vector<CaptionOutcome> exportWithCaptions(VideoExporter& exporter, std::shared_ptr<EditedVideo> edit,
                                               const QString& destination, bool replacing,
                                               const std::function<void(double)>& progress = {}) {
    const QString source = edit->sourceURL().toLocalFile();
    return blockingWait(exporter.exportVideo(std::move(edit), QUrl::fromLocalFile(destination), replacing,
                                             progress, findCaptions(source)));
}

QStringList savedTails(const std::vector<CaptionOutcome>& outcomes) {
    QStringList tails;
    for (const CaptionOutcome& outcome : outcomes) {
        if (outcome.result == CaptionOutcome::Result::Saved)
            tails << outcome.source.tail;
    }
    return tails;
}

} // namespace

// A talk with a marker (a white frame and a beep) in each spoken part and a cue starting at each, in
// three formats, saved at 1.5× throughout and with its pauses at 4×: every cue starts on its marker's
// white frame in the saved movie, within a frame, and lasts what the map makes of its 0.4 s.
TEST(CaptionExport, EachCueStaysOnItsMarker) {
    QTemporaryDir dir;
    const QString talk = dir.filePath("talk.mp4");
    ASSERT_TRUE(QFile::copy(fixture("talk-markers.mp4"), talk));
    const std::vector<double> markers = readMarkerTimes(fixture("talk-markers.txt"));
    writeCaptions(dir.filePath("talk"), markers);
    const auto source = loadSource(talk);
    const auto pauses = blockingWait(source->findPauses(CancelToken()));

    for (const bool silences : {false, true}) {
        SCOPED_TRACE(silences ? "pauses at 4×" : "uniform");
        const auto edit =
            blockingWait(silences ? source->edit(Speed(1.5), true, SilenceSpeedup{Speed(4), pauses})
                                  : source->edit(Speed(1.5), true));
        const TimeMap& map = edit->composition()->timeMap();
        ASSERT_EQ(map.isUniform(), !silences);
        const QString saved = dir.filePath(silences ? "short.mp4" : "fast.mp4");
        VideoExporter exporter;
        const std::vector<CaptionOutcome> outcomes = exportWithCaptions(exporter, edit, saved, false);
        EXPECT_EQ(savedTails(outcomes), (QStringList{"ass", "en.vtt", "srt"}));

        const std::vector<double> white = whiteFrames(saved);
        ASSERT_EQ(white.size(), markers.size());
        for (const CaptionOutcome& outcome : outcomes) {
            SCOPED_TRACE(outcome.source.tail.toStdString());
            EXPECT_EQ(outcome.savedPath, captionDestination(saved, outcome.source.tail));
            const auto cues = cueTimes(outcome.savedPath);
            const auto written = cueTimes(outcome.source.path);
            ASSERT_EQ(cues.size(), markers.size());
            ASSERT_EQ(written.size(), markers.size());
            // Each time is the map's, to the format's precision (ASS: centiseconds).
            const double precision = outcome.source.tail == "ass" ? 0.005 : 0.0005;
            const auto mapped = [&](double seconds) {
                return map.saved(ExactTime::fromSeconds(seconds)).seconds();
            };
            for (std::size_t i = 0; i < markers.size(); ++i) {
                EXPECT_NEAR(cues[i].first, white[i], frame) << "cue " << i;
                EXPECT_NEAR(cues[i].first, mapped(written[i].first), precision + 1e-9) << "cue " << i;
                EXPECT_NEAR(cues[i].second, mapped(written[i].second), precision + 1e-9) << "cue " << i;
            }
        }
        EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
    }
}

// Saved in place of the source, the video's captions are replaced too; saved under a new name, a file
// already there under a caption's new name is kept. A caption file that cannot be read is named with
// the reason, and neither stops the video nor the other captions.
TEST(CaptionExport, CaptionsGoWhereTheVideoGoesAndNeverCostIt) {
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mp4");
    ASSERT_TRUE(QFile::copy(fixture("plain.mp4"), clip));
    writeFile(dir.filePath("clip.en.srt"), "1\n00:00:01,000 --> 00:00:01,500\nHello\n");
    writeFile(dir.filePath("clip.de.vtt"), "1\n00:00:01.000 --> 00:00:01.500\nHallo\n");
    writeFile(dir.filePath("clip.fr.ass"), QByteArray("\x00\x00\x01\xBA", 4));
    writeFile(dir.filePath("clip.es.srt"), "");
    ASSERT_EQ(::truncate(QFile::encodeName(dir.filePath("clip.es.srt")).constData(), 65 * 1024 * 1024), 0);
    writeFile(dir.filePath("new.en.srt"), "precious");

    VideoExporter exporter;
    const auto outcomes = exportWithCaptions(exporter, editOf(clip, 2), dir.filePath("new.mp4"), false);
    ASSERT_EQ(outcomes.size(), 4u);
    const struct {
        const char* tail;
        CaptionOutcome::Result result;
        const char* problem;
    } expected[] = {
        {"de.vtt", CaptionOutcome::Result::NotRead,
         "This is not a WebVTT file: it does not begin with WEBVTT."},
        {"en.srt", CaptionOutcome::Result::NotSaved, "A file of that name is already there, and was kept."},
        {"es.srt", CaptionOutcome::Result::NotRead, "At 65 MB, this is too large to be a caption file."},
        {"fr.ass", CaptionOutcome::Result::NotRead, "This is not a caption file: it holds binary data."},
    };
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].source.tail, expected[i].tail);
        EXPECT_EQ(outcomes[i].result, expected[i].result) << expected[i].tail;
        EXPECT_EQ(outcomes[i].problem, QString::fromUtf8(expected[i].problem));
    }
    EXPECT_EQ(outcomes[0].problemPath(), dir.filePath("clip.de.vtt"));
    EXPECT_EQ(outcomes[1].problemPath(), dir.filePath("new.en.srt"));
    EXPECT_NEAR(probeValue(dir.filePath("new.mp4"), "v", "duration").toDouble(), 1.0, 0.05);
    EXPECT_EQ(readFile(dir.filePath("new.en.srt")), QByteArray("precious"));

    // In place of the source: its captions follow it, and only what could be read is replaced.
    const auto inPlace = exportWithCaptions(exporter, editOf(clip, 2), clip, true);
    EXPECT_EQ(savedTails(inPlace), QStringList{"en.srt"});
    EXPECT_EQ(readFile(dir.filePath("clip.en.srt")), QByteArray("1\n00:00:00,500 --> 00:00:00,750\nHello\n"));
    EXPECT_EQ(readFile(dir.filePath("clip.de.vtt")), QByteArray("1\n00:00:01.000 --> 00:00:01.500\nHallo\n"));
    EXPECT_NEAR(loadSource(clip)->duration().seconds(), 1.0, 0.05);
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
}

// A cancelled export, or one that fails, leaves no caption file, nor any scratch file of one.
TEST(CaptionExport, ACancelledExportLeavesNone) {
    QTemporaryDir dir;
    const QString source = dir.filePath("long.mp4");
    ASSERT_TRUE(QFile::copy(fixture("long.mp4"), source));
    writeFile(dir.filePath("long.en.srt"), "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    VideoExporter exporter;
    const auto edit = editOf(source, 0.5);
    EXPECT_THROW(exportWithCaptions(exporter, edit, dir.filePath("cancelled.mp4"), false,
                                    [&](double) { exporter.cancel(); }),
                 CancelledError);
    EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.en.srt")));
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());

    // A video that fails its check takes its captions with it.
    const auto cutShort = editOf(fixture("cut-short.mp4"), 2);
    EXPECT_THROW(blockingWait(exporter.exportVideo(cutShort, QUrl::fromLocalFile(dir.filePath("failed.mp4")),
                                                   false, {}, findCaptions(source))),
                 MediaError);
    EXPECT_FALSE(QFile::exists(dir.filePath("failed.en.srt")));
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
}
