// The preview sounds like the saved file: an edit played by the real player into a file, as fast as
// mpv can, measured against the export of the same edit.
#include "PlayerTestSupport.h"
#include "SoundMeasures.h"
#include "VideoExporter.h"
#include "media/stretch/TimeStretch.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace {

constexpr int rate = 48000;

// The sound of `planes` from `from` on, `frames` long (or as long as there is).
sound::Planes slice(const sound::Planes& planes, long from, std::size_t frames) {
    sound::Planes out;
    for (const auto& plane : planes) {
        const auto begin = std::size_t(std::clamp<long>(from, 0, long(plane.size())));
        out.emplace_back(plane.begin() + long(begin),
                         plane.begin() + long(std::min(plane.size(), begin + frames)));
    }
    return out;
}

void run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
}

} // namespace

TEST(PreviewSound, SoundsLikeTheSavedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QStringLiteral(KIVARA_FIXTURES_DIR "/speech.mp4");
    constexpr double speed = 2;

    const QString saved = dir.filePath("saved.mp4");
    const auto loaded = blockingWait(VideoSource::load(QUrl::fromLocalFile(source)));
    VideoExporter exporter;
    blockingWait(exporter.exportVideo(blockingWait(loaded->edit(Speed(speed), true)),
                                      QUrl::fromLocalFile(saved), false, [](double) {}));

    const QString capture = dir.filePath("preview.raw");
    const QStringList raw = {"-f", "f32le", "-ar", QString::number(rate), "-ac", "2"};
    {
        Player player(capturingSound(capture, "float", "stereo", rate, true));
        player.replaceCurrentItem(itemFor(source, speed, true));
        ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::ReadyToPlay));
        EXPECT_EQ(mpvString(player, "af"), QByteArray::fromStdString(timestretch::previewFilter()))
            << "mpv took the stretch as described";
        player.play();
        // Playback pauses by itself at the end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.rate() == 0; }, 60000));
    }
    const sound::Planes preview = sound::decode(capture, 2, raw);
    const sound::Planes exported = sound::decode(saved, 2);
    ASSERT_GT(preview.front().size(), std::size_t(4 * rate));

    // The old export's engine, Rubber Band's faster one with the channels together, on the same sound.
    const QString wav = dir.filePath("source.wav");
    const QString faster = dir.filePath("faster.wav");
    run(QStringLiteral(KIVARA_FFMPEG),
        {"-v", "error", "-i", source, "-map", "0:a:0", "-c:a", "pcm_f32le", wav});
    run(QStringLiteral(KIVARA_RUBBERBAND),
        {"-q", "--fast", "--centre-focus", "--realtime", "--tempo", QString::number(speed), wav, faster});
    const sound::Planes otherEngine = sound::decode(faster, 2);

    // Each against the preview, lined up with it, over the middle of the track.
    const std::size_t length = preview.front().size() - std::size_t(rate);
    const sound::Planes heard = slice(preview, rate / 2, length);
    const auto distanceTo = [&](const sound::Planes& other) {
        const long lag = sound::lagOf(heard, slice(other, rate / 2, length), rate / 4);
        return sound::spectralDistance(heard, slice(other, rate / 2 + lag, length));
    };
    const double same = distanceTo(exported);
    const double different = distanceTo(otherEngine);
    RecordProperty("spectral distance to the saved file, dB", std::to_string(same));
    RecordProperty("spectral distance to the faster engine, dB", std::to_string(different));
    // Two renders by the same engine measure about 2.6 dB apart here, the faster engine about 3.6.
    EXPECT_LT(same, 3.0);
    EXPECT_GT(different, 3.0);

    const double previewLoudness = sound::integratedLoudness(capture, raw);
    const double savedLoudness = sound::integratedLoudness(saved);
    EXPECT_NEAR(previewLoudness, savedLoudness, 0.3);
    std::cout << "distance to saved " << same << " dB, to the faster engine " << different
              << " dB; loudness preview " << previewLoudness << ", saved " << savedLoudness << '\n';
}
