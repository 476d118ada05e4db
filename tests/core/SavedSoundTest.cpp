// What the saved file sounds like with the pitch kept: as loud as the finer engine itself leaves the
// sound, measured with EBU R128 loudness against Rubber Band's own command-line tool as the reference.
#include "ExportTestSupport.h"
#include "SoundMeasures.h"

#include <gtest/gtest.h>

TEST(SavedSound, LosesNoMoreLoudnessThanTheFinerEngineItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"speech.mp4", "band.mp4"}) {
        const QString source = fixture(file);
        const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(file));
        ASSERT_TRUE(runToolToEnd(QStringLiteral(KIVARA_FFMPEG), {"-v", "error", "-y", "-i", source, "-map",
                                                                 "0:a:0", "-c:a", "pcm_f32le", wav}));
        const double original = sound::integratedLoudness(source);
        for (double speed : {1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << file << " at " << speed << "×");
            // The engine as the stretch description states it, all channels together; each speed's
            // reference in a file of its own, so that one that failed is not read as another's.
            const QString reference = dir.filePath(QStringLiteral("%1-%2.wav").arg(file).arg(speed));
            ASSERT_TRUE(runToolToEnd(QStringLiteral(KIVARA_RUBBERBAND),
                                     {"-q", "--fine", "--centre-focus", "--realtime", "--tempo",
                                      QString::number(speed), wav, reference}));
            const QString saved = dir.filePath("saved.mp4");
            VideoExporter exporter;
            ASSERT_EQ(exportTo(exporter, editOf(source, speed), saved, true).failure, "");
            const double engine = sound::integratedLoudness(reference);
            const double kept = sound::integratedLoudness(saved);
            EXPECT_NEAR(kept, engine, 0.3) << "source " << original << " LUFS";
            RecordProperty(
                QStringLiteral("%1 at %2: source, engine, saved").arg(file).arg(speed).toStdString(),
                QStringLiteral("%1 %2 %3").arg(original).arg(engine).arg(kept).toStdString());
        }
    }
}
