// The stretch in segments side by side: the track keeps its exact length, each segment renders what
// one stretcher that hears the whole track renders, and nobody can hear where one segment's stretcher
// hands over to the next. Measured on speech and on a band-like mix.
#include "media/stretch/SegmentedStretch.h"

#include "CoreTestSupport.h"
#include "ExportTestSupport.h"
#include "SilenceSpeedup.h"
#include "SoundMeasures.h"
#include "media/framework/Asset.h"
#include "media/silence/LevelPass.h"
#include "media/silence/Pauses.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <thread>

namespace {

using sound::Planes;

constexpr int rate = 48000;
constexpr std::size_t window = rate / 20; // 50 ms

// Feeds the sound in blocks of uneven sizes, as a decoder hands them over.
Planes stretch(const Planes& input, TimeScale scale, const StretchPlan& plan, std::int64_t hint = 0,
               std::vector<std::int64_t>* seams = nullptr) {
    SegmentedStretch stretcher(rate, int(input.size()), scale, hint, plan);
    Planes out;
    std::vector<const float*> planes(input.size());
    const std::size_t frames = input.front().size();
    std::size_t offset = 0;
    for (std::size_t block = 1; offset < frames; block = block * 7 % 4099 + 1) {
        const std::size_t n = std::min(block, frames - offset);
        for (std::size_t c = 0; c < planes.size(); ++c)
            planes[c] = input[c].data() + offset;
        stretcher.process(planes.data(), int(n), out);
        offset += n;
    }
    stretcher.finish(out);
    if (seams)
        *seams = stretcher.seams();
    return out;
}

StretchPlan wholeTrack() {
    StretchPlan plan;
    plan.longestSegment = plan.shortestSegment = 1e6;
    return plan;
}

StretchPlan segmentsOf(double seconds) {
    StretchPlan plan;
    plan.longestSegment = plan.shortestSegment = seconds;
    return plan;
}

std::int64_t retimedLength(std::size_t frames, TimeScale s) {
    return std::int64_t((2 * WideInt(frames) * s.num + s.den) / (2 * s.den));
}

struct SeamCase {
    const char* file;
    TimeScale scale;
};

void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.file << " at time scale " << c.scale.num << "/" << c.scale.den;
}

// One case per file and speed, so that CTest runs them side by side.
class SegmentedStretchSeams : public ::testing::TestWithParam<SeamCase> {};

} // namespace

// Every seam of a render in two-second segments, at three speeds, on speech and on music: no click,
// no dip or bump, and the channels as together as anywhere else in the track.
TEST_P(SegmentedStretchSeams, AreNotHeard) {
    const char* const file = GetParam().file;
    const TimeScale scale = GetParam().scale;
    const StretchPlan plan = segmentsOf(2);
    const auto crossfade = std::size_t(std::lround(plan.crossfade * rate));
    const Planes source = decodeAudio(fixture(file), 2);
    ASSERT_GT(source.front().size(), std::size_t(9 * rate)) << file;
    std::vector<std::int64_t> seams;
    const Planes whole = stretch(source, scale, wholeTrack());
    const Planes cut = stretch(source, scale, plan, 0, &seams);
    ASSERT_GE(seams.size(), 3u);
    ASSERT_EQ(cut.front().size(), whole.front().size());

    const auto nearASeam = [&](std::size_t from, std::size_t to) {
        return std::any_of(seams.begin(), seams.end(), [&](std::int64_t s) {
            return std::size_t(s) + window * 2 > from && std::size_t(s) < to + window * 2;
        });
    };
    // Two stretchers of the same audio place a channel's level a little differently; away from
    // the seams that is all there is.
    double balanceElsewhere = 1.0;
    for (std::size_t w = window; w + window < cut.front().size(); w += window / 2) {
        if (!nearASeam(w, w + window))
            balanceElsewhere =
                std::max(balanceElsewhere, std::abs(sound::balance(cut, 0, 1, w, w + window) -
                                                    sound::balance(whole, 0, 1, w, w + window)));
    }
    for (const std::int64_t seam : seams) {
        const auto s = std::size_t(seam);
        SCOPED_TRACE(testing::Message() << "seam at output frame " << s);
        // A click is a step larger than any in the 100 ms around the handover, and than one
        // stretcher's there give or take 5 %: an onset just after a cut steps as steeply in that
        // render.
        const float atSeam = sound::largestStep(cut, s - 1, s + crossfade + 1);
        const float around = std::max({sound::largestStep(cut, s - window, s - 1),
                                       sound::largestStep(cut, s + crossfade + 1, s + crossfade + window),
                                       1.05f * sound::largestStep(whole, s - 1, s + crossfade + 1)});
        EXPECT_LE(atSeam, around);
        // The 50 ms around the handover is as loud as in one stretcher's render, give or take
        // the 5 ms by which stretchers place the same sound.
        const std::size_t from = s - window / 2;
        const double level = sound::level(cut, from, from + window);
        double lowest = INFINITY;
        double highest = -INFINITY;
        for (std::size_t shift = 0; shift <= rate / 100; shift += rate / 2000) {
            const std::size_t at = from - rate / 200 + shift;
            lowest = std::min(lowest, sound::level(whole, at, at + window));
            highest = std::max(highest, sound::level(whole, at, at + window));
        }
        EXPECT_GE(level, lowest - 1.0);
        EXPECT_LE(level, highest + 1.0);
        const double balance =
            sound::balance(cut, 0, 1, from, from + window) - sound::balance(whole, 0, 1, from, from + window);
        EXPECT_LE(std::abs(balance), balanceElsewhere);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SpeechAndMusic, SegmentedStretchSeams,
    ::testing::Values(SeamCase{"speech.mp4", {2, 1}}, SeamCase{"speech.mp4", {2, 3}},
                      SeamCase{"speech.mp4", {1, 2}}, SeamCase{"band.mp4", {2, 1}},
                      SeamCase{"band.mp4", {2, 3}}, SeamCase{"band.mp4", {1, 2}}),
    [](const ::testing::TestParamInfo<SeamCase>& info) {
        // 0.5×, 1.5×, 2×: the speed is the scale turned over.
        const TimeScale s = info.param.scale;
        return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')) + "_x" +
               std::to_string(s.den * 100 / s.num);
    });

// Each segment renders what Rubber Band's own tool renders with one stretcher for the whole track: the
// first to the sample, the later ones with the same spectrum, frame by frame. A stretcher fed larger
// blocks than the tool feeds places its output otherwise where its output step is not a whole number
// of frames (2×), and one that starts off the whole track's analysis frames renders every onset and
// partial a little otherwise (0.5×, 2×): either way the spectra come 1.3–2.6 dB apart.
TEST(SegmentedStretch, SegmentsRenderWhatOneStretcherRenders) {
    const struct {
        TimeScale scale;
        const char* tempo;
    } speeds[] = {{{2, 1}, "0.5"}, {{2, 3}, "1.5"}, {{1, 2}, "2"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"speech.mp4", "band.mp4"}) {
        const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(file));
        ASSERT_TRUE(runToolToEnd(QStringLiteral(KIVARA_FFMPEG), {"-v", "error", "-y", "-i", fixture(file),
                                                                 "-map", "0:a:0", "-c:a", "pcm_f32le", wav}));
        const Planes source = sound::decode(wav, 2);
        for (const auto& speed : speeds) {
            SCOPED_TRACE(testing::Message() << file << " at " << speed.tempo << "×");
            const QString rendered = dir.filePath(QStringLiteral("%1-%2.wav").arg(file, speed.tempo));
            ASSERT_TRUE(runToolToEnd(
                QStringLiteral(KIVARA_RUBBERBAND),
                {"-q", "--fine", "--centre-focus", "--realtime", "--tempo", speed.tempo, wav, rendered}));
            const Planes one = sound::decode(rendered, 2);
            std::vector<std::int64_t> seams;
            const Planes cut = stretch(source, speed.scale, segmentsOf(2), 0, &seams);
            ASSERT_GE(seams.size(), 3u);
            const auto first = std::size_t(seams.front());
            ASSERT_GT(one.front().size(), first);

            float largestDifference = 0;
            for (std::size_t c = 0; c < cut.size(); ++c) {
                for (std::size_t i = 0; i < first; ++i)
                    largestDifference = std::max(largestDifference, std::abs(cut[c][i] - one[c][i]));
            }
            EXPECT_LE(largestDifference, 1e-6f);

            const auto after = [&](const Planes& render) {
                Planes rest;
                for (const auto& plane : render)
                    rest.emplace_back(plane.begin() + long(first), plane.end());
                return rest;
            };
            EXPECT_LT(sound::spectralDistance(after(cut), after(one)), 0.6);
        }
    }
}

TEST(SegmentedStretch, TheTrackKeepsItsExactLengthWhereverTheCutsFall) {
    std::mt19937 noise(7);
    std::normal_distribution<float> sample(0.0f, 0.1f);
    const struct {
        TimeScale scale;
        double seconds;
        int channels;
        bool hint;
    } cases[] = {
        {{1, 2}, 5.3, 2, false},
        {{2, 1}, 4.1, 1, true},
        {{100, 123}, 6.0, 6, false},
        {{1, 4}, 4.5, 2, true},
    };
    for (const auto& c : cases) {
        Planes input(std::size_t(c.channels), std::vector<float>(std::size_t(c.seconds * rate)));
        for (auto& plane : input)
            std::generate(plane.begin(), plane.end(), [&] { return sample(noise); });
        std::vector<std::int64_t> seams;
        const std::int64_t hint = c.hint ? std::int64_t(input.front().size()) : 0;
        const Planes out = stretch(input, c.scale, segmentsOf(1), hint, &seams);
        EXPECT_GE(seams.size(), 2u) << c.seconds << " s";
        for (const auto& plane : out)
            EXPECT_EQ(std::int64_t(plane.size()), retimedLength(input.front().size(), c.scale))
                << c.channels << " channels, " << c.scale.num << "/" << c.scale.den << " of " << c.seconds
                << " s";
    }
}

// A render that fails or is cancelled stops the stretch at once, also while the track's last segments are
// still being stretched.
// A microphone recorded on two channels (and set a little apart by an encoder) is stretched once and
// given to both: the channels come out the same, and the sound is the middle of what stretching both
// makes. A stereo recording is never folded, nor a segment with a moment of stereo in it.
TEST(SegmentedStretch, OneSoundOnTwoChannelsIsStretchedOnce) {
    const Planes dualMono = decodeAudio(fixture("speech-dual-mono.mp4"), 2);
    StretchPlan unfolded = segmentsOf(2);
    unfolded.foldDualMono = false;
    const auto folded = [&](const Planes& input, int* segments = nullptr) {
        SegmentedStretch stretcher(rate, 2, TimeScale{1, 2}, 0, segmentsOf(2));
        Planes out;
        std::vector<const float*> planes{input[0].data(), input[1].data()};
        stretcher.process(planes.data(), int(input[0].size()), out);
        stretcher.finish(out);
        if (segments)
            *segments = int(stretcher.seams().size()) + 1;
        return std::pair{out, stretcher.foldedSegments()};
    };
    int segments = 0;
    const auto [once, foldedCount] = folded(dualMono, &segments);
    EXPECT_EQ(foldedCount, segments);
    EXPECT_EQ(once[0], once[1]);
    // It sounds as the stretch of both does: as loud, and as close to the source's spectrum. (Not the
    // same waveform: the engine's phase choices follow the channels' small differences.)
    const Planes both = stretch(dualMono, TimeScale{1, 2}, unfolded);
    ASSERT_EQ(both[0].size(), once[0].size());
    EXPECT_NEAR(sound::level(once, 0, once[0].size()), sound::level(both, 0, both[0].size()), 0.1);
    for (const int fftSize : {512, 2048, 8192}) {
        EXPECT_NEAR(sound::spectralDistanceToSource(dualMono, once, fftSize),
                    sound::spectralDistanceToSource(dualMono, both, fftSize), 0.05)
            << fftSize;
    }

    for (const char* stereo : {"speech.mp4", "band.mp4"})
        EXPECT_EQ(folded(decodeAudio(fixture(stereo), 2)).second, 0) << stereo;
    // 100 ms of stereo in the middle of the second segment: it keeps both channels, the others fold.
    Planes moment = dualMono;
    for (std::size_t i = 3 * rate; i < 3 * rate + rate / 10; ++i)
        moment[1][i] = -moment[1][i];
    EXPECT_EQ(folded(moment).second, segments - 1);
}

// Where a talk's pauses play at 4× and its speech at 1.5×, the stretch changes speed inside the pauses:
// every such join, like every other seam, without a click (no step larger than around it) or a dip (the
// 50 ms around it as loud as those beside it, give or take a decibel).
TEST(SegmentedStretch, SpansOfOtherSpeedsJoinUnheard) {
    const QString talk = fixture("talk.mp4");
    const AssetInfo info = Asset::probe(talk);
    const CancelToken cancel;
    const auto pauses = std::make_shared<const silence::Pauses>(silence::findPauses(
        silence::measureLevels(talk, info.tracksWithMediaType(MediaType::Audio).at(0), cancel)));
    const SilencePlan plan = planSilences(Speed(1.5), SilenceSpeedup{Speed(4), pauses}, 0);
    ASSERT_GE(plan.map.spans().size(), 5u);
    const Planes source = decodeAudio(talk, 2);
    const FrameMap frames(plan.map, rate, {});
    SegmentedStretch stretcher(rate, 2, frames, std::int64_t(source[0].size()));
    Planes out;
    stretcher.process(std::vector<const float*>{source[0].data(), source[1].data()}.data(),
                      int(source[0].size()), out);
    stretcher.finish(out);
    EXPECT_EQ(std::int64_t(out[0].size()), frames.outputFrames(std::int64_t(source[0].size())));

    const auto crossfade = std::size_t(std::lround(StretchPlan{}.crossfade * rate));
    std::size_t joins = 0;
    for (const FrameMap::Piece& piece : frames.pieces()) {
        const auto s = std::size_t(piece.output);
        if (s == 0 || s + crossfade + window >= out[0].size())
            continue;
        ++joins;
        SCOPED_TRACE(testing::Message() << "join at output frame " << s);
        EXPECT_NE(std::find(stretcher.seams().begin(), stretcher.seams().end(), piece.output),
                  stretcher.seams().end());
        const float atJoin = sound::largestStep(out, s - 1, s + crossfade + 1);
        const float around = std::max(sound::largestStep(out, s - window, s - 1),
                                      sound::largestStep(out, s + crossfade + 1, s + crossfade + window));
        EXPECT_LE(atJoin, around);
        const double level = sound::level(out, s - window / 2, s + window / 2);
        EXPECT_GE(level, std::min(sound::level(out, s - window * 3 / 2, s - window / 2),
                                  sound::level(out, s + window / 2, s + window * 3 / 2)) -
                             1.0);
    }
    EXPECT_GE(joins, 4u);
}

TEST(SegmentedStretch, AbortEndsAWaitAtOnce) {
    Planes input(2, std::vector<float>(std::size_t(30 * rate)));
    for (std::size_t i = 0; i < input[0].size(); ++i)
        input[0][i] = input[1][i] = float(0.3 * std::sin(i * 0.05));
    SegmentedStretch stretcher(rate, 2, {1, 4}, 0, segmentsOf(10));
    Planes out;
    const std::vector<const float*> planes = {input[0].data(), input[1].data()};
    std::thread aborter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stretcher.abort();
    });
    EXPECT_THROW(
        {
            stretcher.process(planes.data(), int(input[0].size()), out);
            stretcher.finish(out);
        },
        CancelledError);
    aborter.join();
}
