// A voice is speech at any level: the level meter's voicing, and the pauses that a quiet voice parts
// while a hum, a fan's whine or a room's noise do not.
#include "PauseTestSupport.h"
#include "media/framework/Decibels.h"
#include "media/silence/LevelMeter.h"
#include "media/silence/LevelPass.h"
#include "media/silence/Pauses.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <random>
#include <string>

namespace {

using namespace pausetest;

constexpr double twoPi = 2 * std::numbers::pi;

// A sound, sample by sample: the value at sample n.
using Sound = std::function<double(long)>;

// A voice's harmonics up to 4 kHz, each 1/k of the first, on a pitch `pitch(seconds)` that may move,
// at `level` dBFS RMS.
Sound voice(std::function<double(double)> pitch, double level) {
    auto phase = std::make_shared<double>(0);
    const double amplitude = std::sqrt(2 * decibels::toPower(level) / 1.6); // Σ 1/k² ≈ 1.6
    return [=](long n) {
        const double f = pitch(double(n) / rate);
        *phase = std::fmod(*phase + twoPi * f / rate, twoPi);
        double sum = 0;
        for (int k = 1; k * f < 4000; ++k)
            sum += std::sin(k * *phase) / k;
        return amplitude * sum;
    };
}

// Mains hum on `mains` Hz with its harmonics up to 450 Hz, as a badly earthed cable picks it up.
Sound hum(double mains, double level) {
    const double weights[] = {0.5, 0.35, 0.3, 0.15, 0.12, 0.06, 0.06, 0.04, 0.04};
    double power = 0;
    for (const double w : weights)
        power += w * w / 2;
    const double scale = std::sqrt(decibels::toPower(level) / power);
    return [=](long n) {
        double sum = 0;
        for (int k = 1; k <= 9 && k * mains <= 450; ++k)
            sum += weights[k - 1] * std::sin(twoPi * k * mains * double(n) / rate);
        return scale * sum;
    };
}

Sound tone(double hertz, double level) {
    const double amplitude = std::sqrt(2 * decibels::toPower(level));
    return [=](long n) { return amplitude * std::sin(twoPi * hertz * double(n) / rate); };
}

// Gaussian noise at `level` dBFS RMS, brown-ish (one pole at 500 Hz) like a room's.
Sound noise(double level, unsigned seed) {
    auto random = std::make_shared<std::mt19937>(seed);
    auto state = std::make_shared<double>(0);
    const double pole = std::exp(-twoPi * 500 / rate);
    const double scale = std::sqrt(decibels::toPower(level) * (1 - pole * pole));
    return [=](long) {
        std::normal_distribution<double> gauss;
        *state = pole * *state + scale * gauss(*random);
        return *state;
    };
}

// `sound` over [from, to) seconds, silent elsewhere.
Sound during(double from, double to, Sound sound) {
    return [=](long n) {
        const double t = double(n) / rate;
        return t >= from && t < to ? sound(n) : 0.0;
    };
}

// The levels of `seconds` of the sum of `sounds`, as the level pass measures them.
silence::SoundLevels measured(double seconds, const std::vector<Sound>& sounds) {
    const int window = rate / 100;
    silence::LevelMeter meter(rate, 1, window, 0, silence::noFrame);
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
    const long total = std::lround(seconds * rate);
    for (long first = 0; first < total; first += 1024) {
        av_frame_unref(frame.get());
        frame->format = AV_SAMPLE_FMT_FLT;
        frame->sample_rate = rate;
        frame->nb_samples = int(std::min<long>(1024, total - first));
        av_channel_layout_default(&frame->ch_layout, 1);
        EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
        auto* samples = reinterpret_cast<float*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i) {
            double sum = 0;
            for (const Sound& sound : sounds)
                sum += sound(first + i);
            samples[i] = float(sum);
        }
        meter.add(frame.get(), first);
    }
    silence::LevelMeter::Levels levels = meter.finish();
    silence::SoundLevels result;
    result.sampleRate = rate;
    result.windowFrames = window;
    result.track = FrameSpan{0, total};
    result.levels = std::move(levels.band);
    result.lowLevels = std::move(levels.low);
    result.voicing = std::move(levels.voicing);
    result.pitch = std::move(levels.pitch);
    return result;
}

bool overlaps(const FrameSpan& a, double from, double to) {
    return double(a.first) / rate < to && from < double(a.end) / rate;
}

} // namespace

// Two sentences of a main voice at -15 dBFS, 4 s apart, over a room at -60; in between, at -45 dBFS
// (30 dB under the main voice), what a room may hold. A voice there, its pitch moving as a voice's
// does, is speech however quiet, alone or over a hum; a hum (at 50 or 60 Hz, with its harmonics), a
// fan's whine and a room's rumble are not, and the pause over them is found whole.
TEST(QuietVoice, IsSpeechAndASteadyToneIsNot) {
    const auto speaking = [](double pitch) {
        return [=](double t) { return pitch + 25 * std::sin(twoPi * 1.7 * t); };
    };
    const Sound main1 = during(0, 2, voice(speaking(110), -15));
    const Sound main2 = during(6, 8, voice(speaking(130), -15));
    const Sound room = noise(-60, 1);
    const struct {
        const char* name;
        std::vector<Sound> inPause;
        bool voice; // else the pause is found whole
    } cases[] = {
        {"a question 30 dB under, a man's", {during(3, 4.5, voice(speaking(120), -45))}, true},
        {"a question 30 dB under, a woman's", {during(3, 4.5, voice(speaking(220), -45))}, true},
        {"a question over a hum", {during(3, 4.5, voice(speaking(120), -45)), hum(50, -55)}, true},
        {"mains hum at 50 Hz", {hum(50, -45)}, false},
        {"mains hum at 60 Hz", {hum(60, -45)}, false},
        {"a fan's whine at 1.2 kHz over its noise", {tone(1200, -45), noise(-55, 2)}, false},
        {"a projector's tone at 310 Hz", {tone(310, -45)}, false},
        {"a rumble", {noise(-45, 3)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sound> sounds{main1, main2, room};
        sounds.insert(sounds.end(), c.inPause.begin(), c.inPause.end());
        const silence::Pauses pauses = silence::findPauses(measured(8, sounds));
        if (c.voice) {
            // Within two windows of its ends, where the 40 ms the voicing is judged over straddles them.
            for (const FrameSpan& span : pauses.spans)
                EXPECT_FALSE(overlaps(span, 3.02, 4.48))
                    << "the quiet voice taken for a pause: " << secondsOf(pauses.spans);
            for (const FrameSpan& span : silence::spansToSpeedUp(pauses, Speed(1)))
                EXPECT_FALSE(overlaps(span, 3, 4.5)) << "the quiet voice sped up: " << secondsOf({span});
            EXPECT_GE(pauses.quietVoice, 1.0);
        } else {
            ASSERT_EQ(pauses.spans.size(), 1u) << secondsOf(pauses.spans);
            EXPECT_LT(double(pauses.spans[0].first) / rate, 2.2) << secondsOf(pauses.spans);
            EXPECT_GT(double(pauses.spans[0].end) / rate, 5.8) << secondsOf(pauses.spans);
            EXPECT_LT(pauses.quietVoice, 0.1) << "at most the main voice's last and first windows";
        }
    }
}

// A far voice is heard only in its vowels: between them its consonants and the gaps between its words
// are as quiet as the room. Vowels 0.15 s long, 0.85 s apart, 30 dB under the main voice: the whole
// question is speech, not the stretches between its vowels.
TEST(QuietVoice, SpeaksOnBetweenItsVowels) {
    const auto speaking = [](double pitch) {
        return [=](double t) { return pitch + 25 * std::sin(twoPi * 1.7 * t); };
    };
    std::vector<Sound> sounds{during(0, 2, voice(speaking(110), -15)),
                              during(7, 9, voice(speaking(130), -15)), noise(-60, 1)};
    // Unevenly, as a voice speaks: evenly, the vowels would be a beat.
    const struct {
        double at, length, level;
    } vowels[] = {{3.0, 0.15, -45}, {4.0, 0.12, -46}, {4.95, 0.2, -44}};
    for (const auto& vowel : vowels)
        sounds.push_back(during(vowel.at, vowel.at + vowel.length, voice(speaking(120), vowel.level)));
    const silence::Pauses pauses = silence::findPauses(measured(9, sounds));
    for (const FrameSpan& span : silence::spansToSpeedUp(pauses, Speed(1)))
        EXPECT_FALSE(overlaps(span, 3, 5.15)) << "the question sped up: " << secondsOf({span});
    // The pauses either side of it still are, the one after once its last vowel has trailed off.
    const std::vector<FrameSpan> spans = silence::spansToSpeedUp(pauses, Speed(1));
    ASSERT_EQ(spans.size(), 2u) << secondsOf(pauses.spans);
    EXPECT_GE(double(spans[1].first) / rate, 5.15 + 0.25) << secondsOf(spans);
}

// The main voice's last vowel dies away after its level has fallen under a pause's: a voice, heard
// for a moment, but the sentence's own end. It lies within the margin that any word keeps, so the
// pause is sped up as if no voice were measured; heard as another voice, it would push the pause on.
TEST(QuietVoice, TheMainVoiceDyingAwayLiesInTheMargin) {
    const auto speaking = [](double t) { return 200 + 20 * std::sin(twoPi * 1.3 * t); };
    const Sound sentence = voice(speaking, -15);
    // 60 dB down over 0.2 s after 2 s, as a vowel rings out in a quiet studio.
    const Sound dying = [=](long n) {
        const double t = double(n) / rate;
        return t < 2     ? sentence(n)
               : t < 2.2 ? sentence(n) * std::sqrt(decibels::toPower(-300 * (t - 2)))
                         : 0.0;
    };
    silence::SoundLevels levels = measured(6, {dying, during(4.5, 6, voice(speaking, -15)), noise(-75, 4)});
    const std::vector<FrameSpan> spans = silence::spansToSpeedUp(silence::findPauses(levels), Speed(1));

    silence::PauseRules heardApart;
    heardApart.dyingVoice = 0;
    const silence::Pauses apart = silence::findPauses(levels, heardApart);
    ASSERT_GT(apart.quietVoice, 0.0) << "the vowel's end is not heard as a voice: the case shows nothing";
    levels.voicing.clear();
    levels.pitch.clear();
    const std::vector<FrameSpan> unvoiced = silence::spansToSpeedUp(silence::findPauses(levels), Speed(1));
    EXPECT_EQ(secondsOf(spans), secondsOf(unvoiced));
    EXPECT_NE(secondsOf(silence::spansToSpeedUp(apart, Speed(1))), secondsOf(unvoiced));
}
