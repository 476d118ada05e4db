/*
 * Measures sound for tests. It runs ffmpeg to get integrated loudness or decoded float samples,
 * then computes levels, channel balance, sample steps, spectral distances, alignment lag and tone
 * onsets. Planes hold one float vector per channel, and range measures take frames [from, to)
 * clamped to each plane's length. Levels are in dB through decibels::fromPower. The spectral
 * measures build Hann-windowed spectrograms with libavutil's tx FFT and compare them bin by bin in
 * dB, clamped to an 80 dB range.
 */
#include "SoundMeasures.h"

#include "media/framework/Decibels.h"

#include <QProcess>
#include <QRegularExpression>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/tx.h>
}

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace sound {

double integratedLoudness(const QString& file, const QStringList& inputOptions) {
    QProcess ffmpeg;
    // The ebur128 summary goes to stderr while the output is thrown away; only the first audio
    // stream is measured.
    ffmpeg.start(QStringLiteral(KIVARA_FFMPEG),
                 QStringList{"-hide_banner", "-nostats"} + inputOptions +
                     QStringList{"-i", file, "-map", "0:a:0", "-af", "ebur128", "-f", "null", "-"});
    // A timeout of 120 s or a non-zero exit throws, so no partial log is parsed.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not measure " + file.toStdString());
    // The summary at the end: "Integrated loudness:" followed by "I: -23.0 LUFS".
    const QString log = QString::fromUtf8(ffmpeg.readAllStandardError());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Integrated loudness:\\s*I:\\s*(-?[0-9.]+) LUFS")).match(log);
    if (!m.hasMatch())
        throw std::runtime_error("no loudness for " + file.toStdString());
    return m.captured(1).toDouble();
}

Planes decode(const QString& file, int channels, const QStringList& inputOptions) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral(KIVARA_FFMPEG),
                 QStringList{"-v", "error"} + inputOptions +
                     QStringList{"-i", file, "-map", "0:a:0", "-f", "f32le", "-"});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not decode " + file.toStdString());
    const QByteArray pcm = ffmpeg.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const float*>(pcm.constData());
    // A trailing partial frame is dropped: 4802 bytes of stereo give 4802 / 4 / 2 = 600 frames.
    const std::size_t frames = std::size_t(pcm.size()) / sizeof(float) / std::size_t(channels);
    Planes planes(static_cast<std::size_t>(channels), std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < planes.size(); ++c)
            planes[c][i] = samples[i * planes.size() + c];
    }
    return planes;
}

namespace {

// Sum of squares of the frames [from, to) of one channel, and how many there were.
std::pair<double, std::size_t> power(const std::vector<float>& plane, std::size_t from, std::size_t to) {
    double sum = 0;
    const std::size_t end = std::min(to, plane.size());
    for (std::size_t i = from; i < end; ++i)
        sum += double(plane[i]) * plane[i];
    // A range starting at or past the end counts zero frames.
    return {sum, end > from ? end - from : 0};
}

double levelOf(double sum, std::size_t count) {
    // Takes the mean square; an empty range divides by 1 and gives the level of zero power.
    return decibels::fromPower(sum / double(std::max<std::size_t>(count, 1)));
}

} // namespace

double level(const Planes& sound, std::size_t from, std::size_t to) {
    double sum = 0;
    std::size_t count = 0;
    // Sums and counts are pooled over all channels, so the result is the mean power of every
    // sample, not the mean of per-channel dB.
    for (const auto& plane : sound) {
        const auto [s, n] = power(plane, from, to);
        sum += s;
        count += n;
    }
    return levelOf(sum, count);
}

double level(const std::vector<float>& channel, std::size_t from, std::size_t to) {
    const auto [sum, count] = power(channel, from, to);
    return levelOf(sum, count);
}

double balance(const Planes& sound, int a, int b, std::size_t from, std::size_t to) {
    const auto [sa, na] = power(sound[std::size_t(a)], from, to);
    const auto [sb, nb] = power(sound[std::size_t(b)], from, to);
    // The result is positive when channel a is louder than b over the range.
    return levelOf(sa, na) - levelOf(sb, nb);
}

float largestStep(const Planes& sound, std::size_t from, std::size_t to) {
    float largest = 0;
    for (const auto& plane : sound) {
        // Starting at 1 keeps i - 1 valid; when from > 0, the step from frame from - 1 into the
        // range is included.
        for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, plane.size()); ++i)
            largest = std::max(largest, std::abs(plane[i] - plane[i - 1]));
    }
    return largest;
}

namespace {

// Magnitudes in dB of every frame of one channel, frame after frame, fftSize / 2 + 1 bins each.
std::vector<std::vector<double>> spectrogram(const std::vector<float>& samples, int fftSize = 1024,
                                             int hop = 256) {
    AVTXContext* raw = nullptr;
    av_tx_fn fft = nullptr;
    const float scale = 1.0f;
    if (av_tx_init(&raw, &fft, AV_TX_FLOAT_FFT, 0, fftSize, &scale, AV_TX_UNALIGNED) < 0)
        throw std::runtime_error("no FFT");
    // Frees the FFT context on every exit, including the throws below.
    const std::unique_ptr<AVTXContext, void (*)(AVTXContext*)> tx(raw,
                                                                  [](AVTXContext* c) { av_tx_uninit(&c); });
    std::vector<std::complex<float>> in(static_cast<std::size_t>(fftSize));
    std::vector<std::complex<float>> out(static_cast<std::size_t>(fftSize));
    std::vector<std::vector<double>> frames;
    // Only whole windows are used: 48000 samples with size 1024 and hop 256 give (48000 - 1024) /
    // 256 + 1 = 184 frames, and fewer than fftSize samples give none.
    for (std::size_t start = 0; start + std::size_t(fftSize) <= samples.size(); start += std::size_t(hop)) {
        for (int i = 0; i < fftSize; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / fftSize);
            in[std::size_t(i)] = {float(samples[start + std::size_t(i)] * window), 0.0f};
        }
        fft(tx.get(), out.data(), in.data(), sizeof(std::complex<float>));
        std::vector<double> bins(static_cast<std::size_t>(fftSize / 2 + 1));
        for (std::size_t k = 0; k < bins.size(); ++k)
            bins[k] = 20 * std::log10(std::abs(out[k]) + 1e-9);
        frames.push_back(std::move(bins));
    }
    return frames;
}

} // namespace

double spectralDistance(const Planes& a, const Planes& b) {
    double total = 0;
    for (std::size_t c = 0; c < std::min(a.size(), b.size()); ++c) {
        const auto sa = spectrogram(a[c]);
        const auto sb = spectrogram(b[c]);
        const std::size_t frames = std::min(sa.size(), sb.size());
        double loudest = -1e9;
        for (std::size_t f = 0; f < frames; ++f) {
            loudest = std::max(loudest, *std::max_element(sa[f].begin(), sa[f].end()));
            loudest = std::max(loudest, *std::max_element(sb[f].begin(), sb[f].end()));
        }
        // Values more than 80 dB below the loudest bin of either sound are raised to this floor,
        // so noise in near-silence does not dominate.
        const double floor = loudest - 80;
        double sum = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            for (std::size_t k = 0; k < sa[f].size(); ++k)
                sum += std::abs(std::max(sa[f][k], floor) - std::max(sb[f][k], floor));
        }
        // This is the mean absolute dB difference per bin; the total is then averaged over the
        // channels both sounds have.
        total += sum / double(std::max<std::size_t>(frames * sa.front().size(), 1));
    }
    return total / double(std::max<std::size_t>(std::min(a.size(), b.size()), 1));
}

double spectralDistanceToSource(const Planes& source, const Planes& stretched, int fftSize) {
    double total = 0;
    const std::size_t channels = std::min(source.size(), stretched.size());
    for (std::size_t c = 0; c < channels; ++c) {
        // A hop of an eighth of the window gives finer time steps than the default of a quarter.
        const auto sa = spectrogram(source[c], fftSize, fftSize / 8);
        const auto sb = spectrogram(stretched[c], fftSize, fftSize / 8);
        if (sa.empty() || sb.empty())
            continue;
        const std::size_t bins =
            std::min(sa.front().size(), std::size_t(double(sa.front().size()) * 16000 / 24000));
        // The source's frames at the stretched sound's times.
        std::vector<std::vector<double>> timed(sb.size(), std::vector<double>(bins));
        for (std::size_t f = 0; f < sb.size(); ++f) {
            // Maps stretched frame f linearly onto source time. With 101 source and 201 stretched
            // frames, f = 3 lands at 1.5, mixing source frames 1 and 2 equally.
            const double at = sb.size() > 1 ? double(f) * double(sa.size() - 1) / double(sb.size() - 1) : 0;
            const auto i0 = std::size_t(at);
            const std::size_t i1 = std::min(i0 + 1, sa.size() - 1);
            const double w = at - double(i0);
            for (std::size_t k = 0; k < bins; ++k)
                timed[f][k] = sa[i0][k] * (1 - w) + sa[i1][k] * w;
        }
        double loudest = -1e9;
        for (std::size_t f = 0; f < sb.size(); ++f) {
            loudest = std::max(loudest, *std::max_element(timed[f].begin(), timed[f].end()));
            loudest = std::max(loudest, *std::max_element(sb[f].begin(), sb[f].begin() + long(bins)));
        }
        const double floor = loudest - 80;
        double sum = 0;
        for (std::size_t f = 0; f < sb.size(); ++f) {
            for (std::size_t k = 0; k < bins; ++k)
                sum += std::abs(std::max(timed[f][k], floor) - std::max(sb[f][k], floor));
        }
        total += sum / double(sb.size() * bins);
    }
    // A skipped channel adds nothing to the total but still counts in the divisor.
    return total / double(std::max<std::size_t>(channels, 1));
}

long lagOf(const Planes& a, const Planes& b, long maxLag) {
    // First the loudness envelopes in steps of 1 ms, then the waveforms around the best step.
    constexpr std::size_t step = 48;
    const auto envelope = [](const Planes& s) {
        std::vector<double> e(s.front().size() / step);
        // Clamping at -80 dB keeps silent stretches from dominating the error.
        for (std::size_t i = 0; i < e.size(); ++i)
            e[i] = std::max(level(s, i * step, (i + 1) * step), -80.0);
        return e;
    };
    const std::vector<double> ea = envelope(a);
    const std::vector<double> eb = envelope(b);
    // Coarse lags cover ±maxLag in whole steps, so a maxLag of 4800 gives 201 candidates.
    const long steps = maxLag / long(step);
    long coarse = 0;
    double bestError = INFINITY;
    for (long lag = -steps; lag <= steps; ++lag) {
        double error = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < ea.size(); ++i) {
            // A positive lag means frame i of a lines up with frame i + lag of b, and the result
            // is in samples.
            const long j = long(i) + lag;
            if (j >= 0 && j < long(eb.size())) {
                error += std::abs(ea[i] - eb[std::size_t(j)]);
                ++n;
            }
        }
        // Lags whose envelopes overlap for only half of a or less are skipped; if none qualifies,
        // coarse stays 0.
        if (n > ea.size() / 2 && error / double(n) < bestError) {
            bestError = error / double(n);
            coarse = lag * long(step);
        }
    }
    long best = coarse;
    double bestMatch = -INFINITY;
    // Refines one sample at a time within one step either side of coarse, keeping the lag with the
    // largest cross-correlation summed over the shared channels.
    for (long lag = coarse - long(step); lag <= coarse + long(step); ++lag) {
        double match = 0;
        for (std::size_t c = 0; c < std::min(a.size(), b.size()); ++c) {
            for (std::size_t i = 0; i < a[c].size(); ++i) {
                const long j = long(i) + lag;
                if (j >= 0 && j < long(b[c].size()))
                    match += double(a[c][i]) * b[c][std::size_t(j)];
            }
        }
        if (match > bestMatch) {
            bestMatch = match;
            best = lag;
        }
    }
    return best;
}

std::vector<double> toneOnsets(const std::vector<float>& sound, int rate, double hertz, std::size_t window,
                               double threshold, int quietWindows) {
    std::vector<double> onsets;
    int quiet = 0;
    for (std::size_t at = 0; at + window <= sound.size(); at += window) {
        double re = 0;
        double im = 0;
        for (std::size_t i = 0; i < window; ++i) {
            // Correlates each window with a cosine and a sine at hertz, which is a single DFT bin,
            // with the phase taken from the absolute sample index.
            const double phase = 2 * std::numbers::pi * hertz * double(at + i) / rate;
            re += sound[at + i] * std::cos(phase);
            im += sound[at + i] * std::sin(phase);
        }
        // 2|X| / window estimates the tone's amplitude, so a sine of amplitude 0.5 filling the
        // window scores about 0.5.
        if (2 * std::hypot(re, im) / double(window) > threshold) {
            // An onset needs at least quietWindows quiet windows before it. Because quiet starts
            // at 0, a tone in the first window counts only when quietWindows is 0 or less.
            if (quiet >= quietWindows)
                onsets.push_back(double(at) / rate);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

} // namespace sound
