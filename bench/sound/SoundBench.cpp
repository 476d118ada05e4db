// How the kept-pitch stretch sounds, measured against its source: loudness (EBU R128 through ffmpeg's
// ebur128) and spectral distance, for Kivara's stretch and the alternatives it was chosen over, on
// speech and on a band-like mix at every preset; how well 5.1 channels stay together; and the stretch
// in segments against Rubber Band's own tool, both through the export's encoder.
//
//   kivara-bench-sound [--seconds N] [--work DIR] [--only speech|band|surround|segments]
#include "SoundMeasures.h"
#include "media/stretch/SegmentedStretch.h"
#include "media/stretch/TimeStretch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <rubberband/RubberBandStretcher.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

using RB = RubberBand::RubberBandStretcher;
using sound::Planes;
// Every sound here is handled at this rate: writeWav labels its raw frames with it, the stretcher
// is built with it, and the 50 ms windows below are rate / 20 = 2400 frames.
constexpr int rate = 48000;

// Runs a tool to its end with no time limit. If it does not finish or exits with a nonzero code,
// this throws with the tool's standard error, and main turns that into exit code 1.
void run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
}

// Takes a non-empty set of planes, each at least as long as the first. It interleaves them into a
// headerless float file, has ffmpeg turn that into a float WAV, and then deletes the raw file.
void writeWav(const Planes& sound, const QString& path) {
    QFile raw(path + ".raw");
    if (!raw.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    // One float per channel per frame; the first plane's length sets the frame count.
    std::vector<float> frames(sound.size() * sound.front().size());
    // Frame i of channel c goes to slot i * channels + c, so in stereo, frame 3 fills slots 6 and
    // 7.
    for (std::size_t i = 0; i < sound.front().size(); ++i) {
        for (std::size_t c = 0; c < sound.size(); ++c)
            frames[i * sound.size() + c] = sound[c][i];
    }
    raw.write(reinterpret_cast<const char*>(frames.data()), qint64(frames.size() * sizeof(float)));
    raw.close();
    // ffmpeg reads the samples as little-endian 32-bit floats at the bench's rate and channel
    // count, and keeps them as floats in the WAV.
    run(QStringLiteral(KIVARA_FFMPEG),
        {"-v", "error", "-y", "-f", "f32le", "-ar", QString::number(rate), "-ac",
         QString::number(sound.size()), "-i", raw.fileName(), "-c:a", "pcm_f32le", path});
    raw.remove();
}

// Stretches every plane by `speed` with the given engine options and returns the new planes. A
// segmentSeconds of zero or less sets both segment limits to 1e9 so that one segment covers the
// whole track. A positive value leaves the plan's own segment lengths in place. When `segments` is
// given, the number of segments used is stored there.
Planes stretch(const Planes& input, double speed, int options, double segmentSeconds,
               std::size_t* segments = nullptr) {
    StretchPlan plan;
    plan.engineOptions = options;
    if (segmentSeconds <= 0)
        plan.longestSegment = plan.shortestSegment = 1e9;
    // The speed becomes a pair over 1000, rounded to thousandths: 1.5 becomes 1000 and 1500.
    const TimeScale scale{1000, std::int64_t(std::llround(speed * 1000))};
    // The stretcher is told the whole input length before any block is fed to it.
    SegmentedStretch stretcher(rate, int(input.size()), scale, std::int64_t(input.front().size()), plan);
    Planes out;
    std::vector<const float*> planes(input.size());
    // The input is fed in blocks of 4096 frames, with the last block shorter. For example, 10000
    // frames go in as 4096, 4096 and 1808. Each channel's pointer is moved to the same offset.
    for (std::size_t offset = 0; offset < input.front().size(); offset += 4096) {
        for (std::size_t c = 0; c < planes.size(); ++c)
            planes[c] = input[c].data() + offset;
        stretcher.process(planes.data(), int(std::min<std::size_t>(4096, input.front().size() - offset)),
                          out);
    }
    // finish comes after the last process call and appends whatever the stretcher still holds to
    // `out`.
    stretcher.finish(out);
    // n seams separate n + 1 segments, so a run with no seam counts as 1.
    if (segments)
        *segments = stretcher.seams().size() + 1;
    return out;
}

// One way of stretching to compare: a table label, engine options and whether segments are used.
struct Variant {
    const char* name;
    int options;
    double segmentSeconds; // 0: one stretcher for the whole track, else the export's segments
};

// The sound the project's script makes (speech or band), once per work folder.
QString makeSound(const QString& work, const QString& kind, int seconds) {
    // The file is named by kind and length and reused if it already exists. A folder given with
    // --work therefore keeps its sounds between runs.
    const QString wav = work + "/" + kind + "-" + QString::number(seconds) + ".wav";
    if (!QFile::exists(wav))
        run(QStringLiteral("bash"), {QStringLiteral(KIVARA_SOURCE_DIR "/scripts/make-sound.sh"), kind,
                                     QString::number(seconds), wav});
    return wav;
}

// For each speed and variant, this stretches the stereo source, writes the result and measures its
// integrated loudness against the source's. It also measures the spectral distance at three FFT
// sizes, then prints one markdown row.
void soundTable(const QString& work, const QString& kind, int seconds) {
    const QString wav = makeSound(work, kind, seconds);
    const Planes source = sound::decode(wav, 2);
    const double loudness = sound::integratedLoudness(wav);
    // These are the options the export uses. The other variants change only the window flag, or
    // switch to the real-time engine with channels together.
    const int described = timestretch::rubberBandOptions();
    const Variant variants[] = {
        {"Kivara (finer, standard window, in segments)", described, 10},
        {"finer, standard window, one stretcher", described, 0},
        {"finer, short window, one stretcher", described | RB::OptionWindowShort, 0},
        {"faster, one stretcher", RB::OptionProcessRealTime | RB::OptionChannelsTogether, 0},
    };
    std::printf("\n### %s, %d s, %.1f LUFS\n\n", qPrintable(kind), seconds, loudness);
    std::printf("| speed | stretch | loudness change LU | distance 512 | 2048 | 8192 | mean |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
    for (double speed : {0.25, 0.5, 1.0, 1.5, 2.0, 4.0}) {
        for (const Variant& v : variants) {
            const Planes out = stretch(source, speed, v.options, v.segmentSeconds);
            // The same out.wav is overwritten for every row and is only read back for its
            // loudness.
            const QString outWav = work + "/out.wav";
            writeWav(out, outWav);
            // This is in LU. A positive value means the stretch came out louder than the source.
            const double change = sound::integratedLoudness(outWav) - loudness;
            double distances[3];
            int i = 0;
            for (int fft : {512, 2048, 8192})
                distances[i++] = sound::spectralDistanceToSource(source, out, fft);
            std::printf("| %g× | %s | %+.2f | %.2f | %.2f | %.2f | %.2f |\n", speed, v.name, change,
                        distances[0], distances[1], distances[2],
                        (distances[0] + distances[1] + distances[2]) / 3);
            // Flushing prints each row as soon as it is done, even when the output goes to a pipe
            // or a file.
            std::fflush(stdout);
        }
    }
}

// The worst 50 ms window of the largest difference between two channels (leaving out the LFE), in dB
// below the window's level: how far channels that carry one signal come apart.
double worstDifference(const Planes& s) {
    constexpr std::size_t window = rate / 20;
    double worst = -200;
    // The first four windows are left out. The loop also stops while five windows remain, so the
    // start and end of the track never count. For 30 s (1,440,000 frames), the last window starts
    // before frame 1,428,000.
    for (std::size_t from = 4 * window; from + 5 * window < s.front().size(); from += window) {
        const double level = sound::level(s, from, from + window);
        // Windows quieter than -60 on sound::level's scale are skipped, so near-silence cannot
        // decide the result.
        if (level < -60)
            continue;
        for (std::size_t a = 0; a < s.size(); ++a) {
            for (std::size_t b = a + 1; b < s.size(); ++b) {
                // Index 3 is the LFE in the 5.1 order that the sources are joined in.
                if (a == 3 || b == 3)
                    continue;
                std::vector<float> d(window);
                for (std::size_t i = 0; i < window; ++i)
                    d[i] = s[a][from + i] - s[b][from + i];
                // The difference's level minus the window's level. The largest value is the pair
                // that comes apart most.
                worst = std::max(worst, sound::level(d, 0, window) - level);
            }
        }
    }
    // This is negated so that higher means closer together. If every window was skipped, the
    // result is 200.
    return -worst;
}

// The largest change, over the 50 ms windows, of the level difference of two channels against the
// source's at the same moment.
double worstBalanceChange(const Planes& source, const Planes& out, double speed, int a, int b) {
    constexpr std::size_t window = rate / 20;
    double worst = 0;
    // Output window w covers frames w·2400 to (w+1)·2400. At speed 2, it is compared with source
    // frames w·4800 to (w+1)·4800. Windows 0 and 1 and the last three are left out.
    for (std::size_t w = 2; (w + 3) * window < out.front().size(); ++w) {
        const auto from = std::size_t(double(w * window) * speed);
        // The end is held to the source's length so that the last scaled span cannot read past it.
        const auto to = std::min(std::size_t(double((w + 1) * window) * speed), source.front().size());
        // A window is skipped when both channels are below -50 in the source, since a balance
        // between near-silent channels says little.
        if (std::max(sound::level(source[std::size_t(a)], from, to),
                     sound::level(source[std::size_t(b)], from, to)) < -50)
            continue;
        const double change =
            sound::balance(out, a, b, w * window, (w + 1) * window) - sound::balance(source, a, b, from, to);
        worst = std::max(worst, std::abs(change));
    }
    // If no window was loud enough, the result is 0.
    return worst;
}

void surroundTable(const QString& work, int seconds) {
    const QString speech = makeSound(work, QStringLiteral("speech"), seconds);
    const QString band = makeSound(work, QStringLiteral("band"), seconds);
    // These two 5.1 AAC files are written again on every run, unlike the cached WAVs.
    const QString same = work + "/same51.mp4";
    const QString mix = work + "/mix51.mp4";
    const QString t = QString::number(seconds);
    // One signal on every channel, through AAC as a camera or an editor writes it.
    run(QStringLiteral(KIVARA_FFMPEG), {"-v", "error", "-y", "-i", band, "-filter_complex",
                                        "[0:a]pan=mono|c0=0.5*c0+0.5*c1,asplit=6[a][b][c][d][e][f];[a][b][c]["
                                        "d][e][f]join=inputs=6:channel_layout=5.1",
                                        "-t", t, "-c:a", "aac", "-b:a", "384k", same});
    // A film-like mix: dialogue in the centre, music in front, its echo behind, its bass in the LFE.
    run(QStringLiteral(KIVARA_FFMPEG),
        {"-v", "error", "-y", "-i", speech, "-i", band, "-filter_complex",
         "[0:a]pan=mono|c0=c0[dlg];[1:a]volume=0.5,asplit=3[m1][m2][m3];[m1]channelsplit=channel_layout="
         "stereo[L][R];"
         "[m2]pan=mono|c0=0.5*c0+0.5*c1,lowpass=f=120,volume=1.5[lfe];"
         "[m3]aecho=0.8:0.7:60|90:0.4|0.3,volume=0.4,channelsplit=channel_layout=stereo[BL][BR];"
         "[L][R][dlg][lfe][BL][BR]join=inputs=6:channel_layout=5.1",
         "-t", t, "-c:a", "aac", "-b:a", "384k", mix});
    const int described = timestretch::rubberBandOptions();
    // Each variant maps six decoded planes and a speed to six stretched planes.
    const struct {
        const char* name;
        std::function<Planes(const Planes&, double)> render;
    } variants[] = {{"all six together (Kivara)",
                     [&](const Planes& in, double s) { return stretch(in, s, described, 10); }},
                    {"finer engine per pair (FL/FR, FC/LFE, BL/BR)",
                     [&](const Planes& in, double s) {
                         Planes out;
                         // Stretches channels 0/1, 2/3 and 4/5 as three separate stereo stretches
                         // in segments, then puts them back in the same order. The input must hold
                         // six planes.
                         for (std::size_t c = 0; c < 6; c += 2) {
                             const Planes pair = stretch({in[c], in[c + 1]}, s, described, 10);
                             out.push_back(pair[0]);
                             out.push_back(pair[1]);
                         }
                         return out;
                     }},
                    {"all six apart", [&](const Planes& in, double s) {
                         // Clearing this flag lets the engine stretch each of the six channels on
                         // its own.
                         return stretch(in, s, described & ~int(RB::OptionChannelsTogether), 10);
                     }}};
    const Planes sameSource = sound::decode(same, 6);
    const Planes mixSource = sound::decode(mix, 6);
    std::printf("\n### 5.1, %d s\n\n", seconds);
    // The source's own figure shows how far AAC coding alone already sets identical channels
    // apart.
    std::printf(
        "One signal on six channels (source: %.1f dB apart at worst), and a film-like mix: worst 50 ms\n"
        "channel difference below the signal (higher is better), and worst change of the level\n"
        "difference between two channels against the source (lower is better).\n\n",
        worstDifference(sameSource));
    std::printf("| speed | stretch | one signal: apart by, dB below | mix: L/R | L/C | BL/BR | C/BL |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
    for (double speed : {0.5, 2.0}) {
        for (const auto& v : variants) {
            // Every variant is rendered from the same decoded sources at each speed.
            const Planes a = v.render(sameSource, speed);
            const Planes b = v.render(mixSource, speed);
            // The mix columns compare channel pairs 0/1, 0/2, 4/5 and 2/4.
            std::printf(
                "| %g× | %s | %.1f | %.1f | %.1f | %.1f | %.1f |\n", speed, v.name, worstDifference(a),
                worstBalanceChange(mixSource, b, speed, 0, 1), worstBalanceChange(mixSource, b, speed, 0, 2),
                worstBalanceChange(mixSource, b, speed, 4, 5), worstBalanceChange(mixSource, b, speed, 2, 4));
            std::fflush(stdout);
        }
    }
}

// A stretched sound as the saved file holds it: through the export's encoder at its bit rate (ffmpeg's
// AAC, 128 kbit/s a channel) and decoded again, cut to the length the stretch gave it.
Planes throughEncoder(const QString& wav, const QString& work, std::size_t frames) {
    const QString m4a = work + "/encoded.m4a";
    // 256 kbit/s for two channels is 128 kbit/s per channel. The same encoded.m4a is reused, and
    // it is decoded before the next call overwrites it.
    run(QStringLiteral(KIVARA_FFMPEG), {"-v", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "256k", m4a});
    Planes decoded = sound::decode(m4a, 2);
    for (auto& plane : decoded)
        plane.resize(frames);
    return decoded;
}

// The plain average of the spectral distances at FFT sizes 512, 2048 and 8192.
double meanDistance(const Planes& source, const Planes& stretched) {
    double sum = 0;
    for (int fft : {512, 2048, 8192})
        sum += sound::spectralDistanceToSource(source, stretched, fft);
    return sum / 3;
}

// Kivara's stretch in the segments an export on this machine cuts, against one finer stretcher that
// hears the whole track as Rubber Band's command-line tool feeds it (real-time, channels together).
void segmentsTable(const QString& work) {
    std::printf("\n### Segments against one stretcher\n\n");
    std::printf(
        "| clip | speed | segments | Kivara | one stretcher | difference | Kivara to one stretcher |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    const struct {
        const char* kind;
        int seconds;
    } clips[] = {{"band", 20}, {"band", 5}, {"speech", 57}};
    for (const auto& clip : clips) {
        const QString wav = makeSound(work, QString::fromLatin1(clip.kind), clip.seconds);
        const Planes source = sound::decode(wav, 2);
        for (double speed : {0.5, 1.5, 2.0}) {
            // The 5 s clip is measured only at 2×.
            if (clip.seconds == 5 && speed != 2.0)
                continue;
            std::size_t segments = 0;
            const Planes kivara = stretch(source, speed, timestretch::rubberBandOptions(), 10, &segments);
            const QString reference = work + "/reference.wav";
            // Rubber Band's own tool reads and writes the files itself. --tempo takes the same
            // speed factor, so 2 gives a track half as long.
            run(QStringLiteral(KIVARA_RUBBERBAND), {"-q", "--fine", "--centre-focus", "--realtime", "--tempo",
                                                    QString::number(speed), wav, reference});
            const QString ours = work + "/kivara.wav";
            writeWav(kivara, ours);
            // Kivara's length sets the length that both encoded results are cut or padded to.
            const std::size_t frames = kivara.front().size();
            const Planes savedKivara = throughEncoder(ours, work, frames);
            const Planes savedReference = throughEncoder(reference, work, frames);
            const double a = meanDistance(source, savedKivara);
            const double b = meanDistance(source, savedReference);
            // A negative difference means Kivara's saved output is closer to the source than the
            // reference. The last column is the distance between the two saved outputs.
            std::printf("| %s, %d s | %g× | %zu | %.3f | %.3f | %+.3f | %.2f |\n", clip.kind, clip.seconds,
                        speed, segments, a, b, a - b, sound::spectralDistance(savedKivara, savedReference));
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = 30;
    QString work;
    QStringList parts = {"speech", "band", "surround", "segments"};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Each flag needs a value after it. A flag without one, or any other argument, prints the
        // usage and returns 2.
        if (args[i] == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = args[++i].toInt();
        else if (args[i] == QLatin1String("--work") && i + 1 < args.size())
            work = args[++i];
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            parts = {args[++i]};
        else {
            std::fprintf(stderr, "Usage: kivara-bench-sound [--seconds N] [--work DIR] [--only "
                                 "speech|band|surround|segments]\n");
            return 2;
        }
    }
    // The temporary folder is removed when main returns. It is used only when --work is not given.
    QTemporaryDir temporary;
    if (work.isEmpty())
        work = temporary.path();
    QDir().mkpath(work);
    try {
        std::printf("Stretch description as the preview plays it: %s\n",
                    timestretch::previewFilter().c_str());
        // Speech is measured before band, whatever order the arguments came in.
        for (const QString& kind : {QStringLiteral("speech"), QStringLiteral("band")}) {
            if (parts.contains(kind))
                soundTable(work, kind, seconds);
        }
        if (parts.contains(QStringLiteral("surround")))
            surroundTable(work, seconds);
        if (parts.contains(QStringLiteral("segments")))
            segmentsTable(work);
    } catch (const std::exception& e) {
        // Any error thrown by a tool run or a measure ends the bench with exit code 1, and the
        // tables printed so far are kept.
        std::fprintf(stderr, "kivara-bench-sound: %s\n", e.what());
        return 1;
    }
    return 0;
}
