// What the saved file sounds like with the pitch kept: as loud as the finer engine itself leaves the
// sound, measured with EBU R128 loudness, and as close to the source in spectrum, both against Rubber
// Band's own command-line tool as the reference. The tool stretches the whole track with one stretcher;
// the export stretches it in segments.
#include "ExportTestSupport.h"
#include "SoundMeasures.h"

#include <gtest/gtest.h>

namespace {

// Spectral distance to the source over short, middle and long frames: the timing of onsets and the
// partials alike.
double distanceToSource(const sound::Planes& source, sound::Planes stretched, std::size_t frames) {
    for (auto& plane : stretched)
        plane.resize(frames); // what the encoder padded the end with is not the stretch's
    double sum = 0;
    for (int fft : {512, 2048, 8192})
        sum += sound::spectralDistanceToSource(source, stretched, fft);
    return sum / 3;
}

} // namespace

TEST(SavedSound, SoundsAsTheFinerEngineItselfMakesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"speech.mp4", "band.mp4"}) {
        const QString source = fixture(file);
        const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(file));
        ASSERT_TRUE(runToolToEnd(QStringLiteral(KIVARA_FFMPEG), {"-v", "error", "-y", "-i", source, "-map",
                                                                 "0:a:0", "-c:a", "pcm_f32le", wav}));
        const double original = sound::integratedLoudness(source);
        const sound::Planes sourceSound = sound::decode(wav, 2);
        for (double speed : {0.5, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << file << " at " << speed << "×");
            // The engine as the stretch description states it, all channels together, through the
            // export's encoder at the export's bit rate for two channels; each speed's reference in a
            // file of its own, so that one that failed is not read as another's.
            const QString reference = dir.filePath(QStringLiteral("%1-%2.wav").arg(file).arg(speed));
            ASSERT_TRUE(runToolToEnd(QStringLiteral(KIVARA_RUBBERBAND),
                                     {"-q", "--fine", "--centre-focus", "--realtime", "--tempo",
                                      QString::number(speed), wav, reference}));
            const QString encoded = dir.filePath(QStringLiteral("%1-%2.m4a").arg(file).arg(speed));
            ASSERT_TRUE(
                runToolToEnd(QStringLiteral(KIVARA_FFMPEG),
                             {"-v", "error", "-y", "-i", reference, "-c:a", "aac", "-b:a", "256k", encoded}));
            const QString saved = dir.filePath("saved.mp4");
            VideoExporter exporter;
            ASSERT_EQ(exportTo(exporter, editOf(source, speed), saved, true).failure, "");

            const double engine = sound::integratedLoudness(reference);
            const double kept = sound::integratedLoudness(saved);
            EXPECT_NEAR(kept, engine, 0.3) << "source " << original << " LUFS";

            const auto frames = std::size_t(std::llround(double(sourceSound.front().size()) / speed));
            const double engineDistance = distanceToSource(sourceSound, sound::decode(encoded, 2), frames);
            const double savedDistance = distanceToSource(sourceSound, sound::decode(saved, 2), frames);
            EXPECT_NEAR(savedDistance, engineDistance, 0.3);
            RecordProperty(
                QStringLiteral("%1 at %2: loudness of source, engine, saved; distance of engine, saved")
                    .arg(file)
                    .arg(speed)
                    .toStdString(),
                QStringLiteral("%1 %2 %3; %4 %5")
                    .arg(original)
                    .arg(engine)
                    .arg(kept)
                    .arg(engineDistance)
                    .arg(savedDistance)
                    .toStdString());
        }
    }
}
