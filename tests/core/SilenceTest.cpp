// The pause finder: the pauses of a talk over a room tone and none in music, the parts of them sped up
// at two speeds, and the level pass that feeds it.
#include "CoreTestSupport.h"
#include "StrelError.h"
#include "media/silence/LevelPass.h"
#include "media/silence/Pauses.h"

#include <QFile>

#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>

namespace {

using silence::FrameSpan;

constexpr int rate = 48000;

std::int64_t frames(double seconds) {
    return std::llround(seconds * rate);
}

// Levels in 10 ms windows from stretches of (seconds, dBFS). Quiet sound (under -40 dBFS, above digital
// silence) flickers by ±1.5 dB from one window to the next, as a room tone does.
silence::SoundLevels levelsOf(std::initializer_list<std::pair<double, double>> stretches) {
    silence::SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = rate / 100;
    for (const auto& [seconds, level] : stretches) {
        for (long i = 0; i < std::lround(seconds * 100); ++i)
            levels.levels.push_back(float(level + (level < -40 && level > -100 ? (i % 3 - 1) * 1.5 : 0)));
    }
    levels.track = FrameSpan{0, std::int64_t(levels.levels.size()) * levels.windowFrames};
    return levels;
}

std::string secondsOf(const std::vector<FrameSpan>& spans) {
    std::string text;
    for (const FrameSpan& span : spans)
        text += QStringLiteral("[%1 %2) ")
                    .arg(double(span.first) / rate, 0, 'f', 2)
                    .arg(double(span.end) / rate, 0, 'f', 2)
                    .toStdString();
    return text;
}

std::vector<AssetTrack> audioOf(const QString& path) {
    return Asset::probe(path).tracksWithMediaType(MediaType::Audio);
}

silence::SoundLevels measure(const QString& path, int parts = 0) {
    const CancelToken cancel;
    return silence::measureLevels(path, audioOf(path).at(0), cancel, parts);
}

bool within(const FrameSpan& inner, const FrameSpan& outer) {
    return inner.first >= outer.first && inner.end <= outer.end;
}

} // namespace

// Each window is 10 ms; judged over 30 ms, a pause's edges move in by one window from the sound.
TEST(PauseFinder, FindsPausesFromTheRecordingsOwnLevels) {
    const double speech = -15, room = -60, noisy = -42;
    const struct {
        const char* name;
        silence::SoundLevels levels;
        std::string pauses;
    } cases[] = {
        {"a pause between sentences", levelsOf({{2, speech}, {1, room}, {2, speech}}), "[2.01 2.99) "},
        {"a gap shorter than the minimum",
         levelsOf({{2, speech}, {0.4, room}, {2, speech}, {1, room}, {2, speech}}), "[4.41 5.39) "},
        {"a click inside a pause",
         levelsOf({{2, speech}, {0.6, room}, {0.02, -30}, {0.6, room}, {2, speech}}), "[2.01 3.21) "},
        {"a word inside a pause",
         levelsOf({{2, speech}, {0.6, room}, {0.2, speech}, {0.6, room}, {2, speech}}),
         "[2.01 2.59) [2.81 3.39) "},
        {"pauses at the track's ends", levelsOf({{0.8, room}, {2, speech}, {0.7, room}}),
         "[0.00 0.79) [2.81 3.50) "},
        {"a quiet microphone", levelsOf({{2, speech - 30}, {1, room - 30}, {2, speech - 30}}),
         "[2.01 2.99) "},
        {"a noisy room", levelsOf({{2, speech}, {1, -36}, {2, speech}}), "[2.01 2.99) "},
        {"a remark in a long silence", levelsOf({{20, room}, {1, speech}, {20, room}}),
         "[0.00 19.99) [21.01 41.00) "},
        {"digital silence throughout", levelsOf({{3, -120}}), "[0.00 3.00) "},
        {"a room tone alone", levelsOf({{3, -50}}), "[0.00 3.00) "},
        {"a steady loud sound", levelsOf({{3, -20}}), ""},
        // Rooms that do not hold still: the room tone near each pause is what counts, a rise of a few
        // dB inside a pause does not part it, and a word's own dips do not begin one.
        {"a room tone that wanders by 12 dB",
         levelsOf({{4, speech}, {1, room}, {8, speech}, {1, room + 12}, {4, speech}}),
         "[4.01 4.99) [13.01 13.99) "},
        {"a noisy room that rises 5 dB for a moment",
         levelsOf({{2, speech}, {0.4, noisy}, {0.2, noisy + 5}, {0.4, noisy}, {2, speech}}), "[2.01 2.99) "},
        {"a breath in a noisy room's pause",
         levelsOf({{2, speech}, {0.5, noisy}, {0.25, noisy + 8}, {0.5, noisy}, {2, speech}}), "[2.01 3.24) "},
        {"a long rise in a pause is sound",
         levelsOf({{2, speech}, {0.6, noisy}, {0.5, noisy + 8}, {0.6, noisy}, {2, speech}}),
         "[2.01 2.59) [3.11 3.69) "},
        {"a word's soft end and a short dip do not begin a pause",
         levelsOf({{2, speech}, {0.1, room}, {0.2, speech - 20}, {0.8, room}, {2, speech}}), "[2.31 3.09) "},
        {"music: beats over a sustained mix",
         levelsOf({{0.1, -10}, {0.4, -24}, {0.1, -10}, {0.4, -24}, {0.1, -10}, {0.4, -24}, {0.1, -10}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(secondsOf(silence::findPauses(c.levels).spans), c.pauses);
    }
}

// A talk with three pauses of 2 s, the level under the band in them given window by window: what lies
// there rises and falls with a beat only under music, whose pauses are not pauses.
TEST(PauseFinder, PausesOverABeatAreMusic) {
    const auto talkOver = [](const std::function<double(long)>& under) {
        silence::SoundLevels levels =
            levelsOf({{2, -15}, {2, -60}, {2, -15}, {2, -60}, {2, -15}, {2, -60}, {2, -15}});
        for (std::size_t i = 0; i < levels.levels.size(); ++i)
            levels.lowLevels.push_back(float(levels.levels[i] > -40 ? -20 : under(long(i))));
        return levels;
    };
    const auto power = [](double level) { return std::pow(10.0, level / 10); };
    // A random walk of up to 3 dB a window, within 8 dB of -45 dBFS.
    std::vector<double> rumble{-45};
    std::mt19937 random(7);
    while (rumble.size() < 1400)
        rumble.push_back(std::clamp(rumble.back() + double(random() % 61) / 10 - 3, -53.0, -37.0));
    const struct {
        const char* name;
        std::function<double(long)> under;
        std::size_t pauses;
        bool swings; // enough for its rises to be judged at all
    } cases[] = {
        {"a kick every 0.55 s over a bass line",
         [&](long i) { return 10 * std::log10(power(-45) + power(-30) * std::exp(-double(i % 55) / 6)); }, 0,
         true},
        {"a rumble that rises and falls as it likes", [&](long i) { return rumble.at(std::size_t(i)); }, 3,
         true},
        {"a steady hum with a ripple that the averaging leaves",
         [](long i) { return -40 + 0.4 * std::sin(2 * std::numbers::pi * double(i) / 3); }, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const silence::Pauses pauses = silence::findPauses(talkOver(c.under));
        EXPECT_EQ(pauses.spans.size(), c.pauses) << secondsOf(pauses.spans);
        EXPECT_EQ(pauses.overBeat, 3 - c.pauses);
        EXPECT_EQ(pauses.beat > 0, c.swings) << pauses.beat;
    }
}

// A tenth of a second a value, the power averaged: a 10 ms click in a silent tenth counts 10 dB under
// its level.
TEST(PauseFinder, KeepsACoarseEnvelopeOfTheWholeTrack) {
    const silence::Pauses pauses =
        silence::findPauses(levelsOf({{1, -15}, {0.5, -120}, {0.01, -20}, {0.09, -120}, {0.25, -60}}));
    EXPECT_EQ(pauses.envelopeFrames, frames(0.1));
    ASSERT_EQ(pauses.envelope.size(), 19u);
    EXPECT_FLOAT_EQ(pauses.envelope[0], -15);
    EXPECT_FLOAT_EQ(pauses.envelope[9], -15);
    EXPECT_FLOAT_EQ(pauses.envelope[10], -120);
    EXPECT_NEAR(pauses.envelope[15], -30, 0.01);
    EXPECT_NEAR(pauses.envelope[16], -60, 0.5);
    EXPECT_NEAR(pauses.envelope[18], -60, 1) << "the last value, of half a step";
    EXPECT_TRUE(silence::findPauses(silence::SoundLevels{}).envelope.empty());
}

TEST(PauseFinder, LeavesAMarginAtTheChosenSpeedBesideEveryWord) {
    silence::Pauses pauses;
    pauses.sampleRate = rate;
    pauses.track = FrameSpan{0, frames(10)};
    pauses.spans = {
        {0, frames(1)}, {frames(3), frames(5)}, {frames(6), frames(6.9)}, {frames(9), frames(10)}};
    // 0.15 s at the chosen speed: 0.15 s of source at 1×, 0.3 s at 2×; none at the track's ends; what is
    // left must itself last the minimum.
    EXPECT_EQ(silence::spansToSpeedUp(pauses, Speed(1)),
              (std::vector<FrameSpan>{{0, frames(0.85)},
                                      {frames(3.15), frames(4.85)},
                                      {frames(6.15), frames(6.75)},
                                      {frames(9.15), frames(10)}}));
    EXPECT_EQ(
        silence::spansToSpeedUp(pauses, Speed(2)),
        (std::vector<FrameSpan>{{0, frames(0.7)}, {frames(3.3), frames(4.7)}, {frames(9.3), frames(10)}}));

    pauses.spans = {pauses.track};
    EXPECT_EQ(silence::spansToSpeedUp(pauses, Speed(2)), std::vector<FrameSpan>{pauses.track});
}

// Talks whose true pauses (0.3 to 5 s) the -pauses.txt files list: talk.mp4 over a steady brown room tone
// at -45 dBFS; talk-wandering.mp4 over a brown room tone 20 dB under the voice that wanders by ±5 dB,
// with mains hum and breaths in the pauses; talk-gated.mp4 from a suppressor that leaves digital silence
// between the sentences. Every pause of a second or more is found, none in speech, and no sped-up span
// holds any; the reverberation of the right channel runs on into each pause.
TEST(PauseFinder, FindsATalksPausesInRoomsNoneInMusicAndOneOverSilence) {
    const struct {
        const char* talk;
        const char* pauses;
        std::size_t spans; // at least, at 1× and 2×
    } talks[] = {
        {"talk.mp4", "talk-pauses.txt", 5},
        {"talk-wandering.mp4", "talk-wandering-pauses.txt", 3},
        {"talk-gated.mp4", "talk-gated-pauses.txt", 3},
    };
    for (const auto& t : talks) {
        SCOPED_TRACE(t.talk);
        QFile list(fixture(t.pauses));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        std::vector<FrameSpan> truth;
        for (const QByteArray& line : list.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2)
                truth.push_back(FrameSpan{fields[0].toLongLong(), fields[1].toLongLong()});
        }
        ASSERT_GE(truth.size(), 8u);

        const silence::SoundLevels levels = measure(fixture(t.talk));
        EXPECT_EQ(levels.sampleRate, rate);
        const silence::Pauses pauses = silence::findPauses(levels);
        const auto inTruth = [&](const FrameSpan& span) {
            return std::any_of(truth.begin(), truth.end(),
                               [&](const FrameSpan& p) { return span.first < p.end && p.first < span.end; });
        };
        for (const FrameSpan& pause : pauses.spans)
            EXPECT_TRUE(inTruth(pause)) << "a pause found in speech: " << secondsOf({pause});
        for (const FrameSpan& pause : truth) {
            const bool found = std::any_of(pauses.spans.begin(), pauses.spans.end(), [&](const FrameSpan& f) {
                return f.first < pause.end && pause.first < f.end;
            });
            EXPECT_TRUE(found || pause.length() < frames(1)) << "a pause missed: " << secondsOf({pause});
        }
        for (const double speed : {1.0, 2.0}) {
            const std::vector<FrameSpan> spans = silence::spansToSpeedUp(pauses, Speed(speed));
            EXPECT_GE(spans.size(), t.spans) << speed;
            for (const FrameSpan& span : spans)
                EXPECT_TRUE(std::any_of(truth.begin(), truth.end(),
                                        [&](const FrameSpan& p) { return within(span, p); }))
                    << "speech sped up at " << speed << "×: " << secondsOf({span});
        }
    }

    EXPECT_EQ(silence::findPauses(measure(fixture("band.mp4"))).spans, std::vector<FrameSpan>{});
    const silence::Pauses bed = silence::findPauses(measure(fixture("talk-music-bed.mp4")));
    EXPECT_EQ(bed.spans, std::vector<FrameSpan>{}) << "a talk over a music bed";
    EXPECT_GE(bed.overBeat, 5u);

    const silence::SoundLevels silent = measure(fixture("silent.mp4"));
    EXPECT_NEAR(double(silent.track.end) / rate, 3.0, 0.03);
    EXPECT_EQ(silence::findPauses(silent).spans, std::vector<FrameSpan>{silent.track});
}

// The same windows either way; the levels agree to a few thousandths of a decibel, as AAC's noise
// substitution draws from a generator that a part's decoder starts afresh.
TEST(LevelPass, PartsDecodedSideBySideJoinExactly) {
    const silence::SoundLevels whole = measure(fixture("talk.mp4"), 1);
    const silence::SoundLevels parts = measure(fixture("talk.mp4"), 2);
    EXPECT_EQ(parts.track, whole.track);
    EXPECT_EQ(whole.levels.size(),
              std::size_t((whole.track.end + whole.windowFrames - 1) / whole.windowFrames));
    ASSERT_EQ(parts.levels.size(), whole.levels.size());
    ASSERT_EQ(parts.lowLevels.size(), whole.levels.size());
    ASSERT_EQ(whole.lowLevels.size(), whole.levels.size());
    for (std::size_t i = 0; i < whole.levels.size(); ++i) {
        ASSERT_NEAR(parts.levels[i], whole.levels[i], 0.05) << "window " << i;
        ASSERT_NEAR(parts.lowLevels[i], whole.lowLevels[i], 0.05) << "window " << i << " under the band";
    }
}

TEST(LevelPass, FailsClearlyAndStopsWhenCancelled) {
    const AssetTrack talk = audioOf(fixture("talk.mp4")).at(0);
    const CancelToken go;
    const struct {
        const char* file;
        bool ownTrack; // else the talk's, which the file does not hold
        const char* failure;
    } cases[] = {
        {"cut-short.mp4", true, "media: End of file"},
        {"bad-pce.mp4", true, "media: Invalid data found when processing input"},
        {"celp.mp4", true, "media: Invalid data found when processing input"},
        {"missing.mp4", false, "media: No such file or directory"},
        {"dir.mp4", false, "media: Is a directory"},
        {"no-audio.mp4", false, "media: Stream not found"},
    };
    for (const auto& c : cases) {
        const QString path = fixture(c.file);
        const AssetTrack track = c.ownTrack ? audioOf(path).at(0) : talk;
        EXPECT_EQ(failureOf([&] { silence::measureLevels(path, track, go); }), c.failure) << c.file;
    }
    CancelToken cancelled;
    cancelled.cancel();
    EXPECT_THROW(silence::measureLevels(fixture("talk.mp4"), talk, cancelled), CancelledError);
}
