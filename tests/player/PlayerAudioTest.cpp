// What the preview sounds like: mpv writes its output to a file instead of a sound device, and the
// test measures the pitch of the fixture's 1 kHz tone in it.
#include "PlayerTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 48000;

struct AudioCase {
    double speed;
    bool preservePitch;
    double expectedHertz;
};

void PrintTo(const AudioCase& c, std::ostream* os) {
    *os << c.speed << "x, " << (c.preservePitch ? "pitch kept" : "pitch follows speed");
}

struct Measure {
    double rms = 0;
    double hertz = 0;
};

// Mono 16-bit samples; the first 0.2 s are left out because the stretcher starts from silence.
Measure measure(const QByteArray& pcm) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    const qsizetype begin = sampleRate / 5;
    Measure m;
    if (count <= begin + 1)
        return m;
    double sum = 0;
    int upward = 0;
    for (qsizetype i = begin; i < count; ++i) {
        sum += double(samples[i]) * samples[i];
        if (i > begin && samples[i - 1] < 0 && samples[i] >= 0)
            ++upward;
    }
    const double seconds = double(count - begin) / sampleRate;
    m.rms = std::sqrt(sum / double(count - begin));
    m.hertz = upward / seconds;
    return m;
}

class PlayerAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(PlayerAudio, StretchesAsTheExportDoes) {
    const AudioCase c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString capture = dir.filePath(QStringLiteral("capture.raw"));
    {
        Player player(capturingSound(capture, "s16", "mono", sampleRate));
        player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), c.speed, c.preservePitch));
        ASSERT_EQ(seekAndWait(player, 0.5 / c.speed), true);
        player.play();
        // 0.6 s of sound, played in real time.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFileInfo(capture).size() >= sampleRate * 2 * 6 / 10; }, 5000));
    }
    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Measure m = measure(file.readAll());
    // The tone's RMS is about 2900 (an eighth of full scale); a muted stretcher leaves silence.
    EXPECT_GT(m.rms, 2000);
    EXPECT_NEAR(m.hertz, c.expectedHertz, c.expectedHertz * 0.03);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayerAudio,
                         ::testing::Values(AudioCase{0.25, true, 1000}, AudioCase{4, true, 1000},
                                           AudioCase{0.5, false, 500}, AudioCase{2, false, 2000}),
                         [](const ::testing::TestParamInfo<AudioCase>& info) {
                             return std::string(info.param.preservePitch ? "Kept" : "Follows") + "x" +
                                    std::to_string(int(info.param.speed * 100));
                         });

} // namespace
