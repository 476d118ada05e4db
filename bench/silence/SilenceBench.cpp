// The pause finder against talks whose pauses are known, and the time its level pass takes.
//
//   kivara-bench-silence time FILE [--parts N] [--runs N]
//       decodes FILE's audio track N times and prints each pass's wall and CPU time
//   kivara-bench-silence pauses FILE [PAUSES.txt] [--rule NAME=VALUE]...
//       finds FILE's pauses and compares them with the true ones (make-talk.sh's list)
//   kivara-bench-silence levels FILE
//       prints the level in the speech band, the voicing and the pitch, one window a line, for a look
//       at a recording's distribution
#include "media/framework/Asset.h"
#include "media/silence/LevelPass.h"
#include "media/silence/Pauses.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/resource.h>

namespace {

using silence::FrameSpan;

// Sums the user and system CPU time of the whole process, all its threads included, in seconds.
// When the level pass splits its work across threads, this can exceed the wall time.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Takes the first audio track the probe reports. A file without one ends the program with exit
// code 1, so callers never see an empty track.
AssetTrack audioTrack(const QString& path) {
    const AssetInfo info = Asset::probe(path);
    const std::vector<AssetTrack> tracks = info.tracksWithMediaType(MediaType::Audio);
    if (tracks.empty()) {
        std::fprintf(stderr, "%s has no sound\n", qPrintable(path));
        std::exit(1);
    }
    return tracks.front();
}

// Each line that simplifies to exactly two space-separated fields becomes one pause, as its first
// and end frame. For example, "48000 96000" is the second of sound at 48 kHz. Blank lines and
// lines with other field counts are skipped silently. A field that is not a number reads as 0.
std::vector<FrameSpan> readPauses(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    std::vector<FrameSpan> pauses;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2)
            pauses.push_back(FrameSpan{fields[0].toLongLong(), fields[1].toLongLong()});
    }
    return pauses;
}

// Starts from the default rules and overrides one field per NAME=VALUE setting. A later setting
// for the same name wins. The value is everything after the first '=', and it reads as 0 when it
// is missing or does not parse. An unknown name ends the program with exit code 2.
silence::PauseRules rulesFrom(const QStringList& settings) {
    silence::PauseRules rules;
    const std::map<QString, double*> fields{{"minimumPause", &rules.minimumPause},
                                            {"floorPercentile", &rules.floorPercentile},
                                            {"floorSpan", &rules.floorSpan},
                                            {"hysteresis", &rules.hysteresis},
                                            {"longestRise", &rules.longestRise},
                                            {"standOut", &rules.standOut},
                                            {"speechPercentile", &rules.speechPercentile},
                                            {"steadySpread", &rules.steadySpread},
                                            {"silentTrack", &rules.silentTrack},
                                            {"aboveFloor", &rules.aboveFloor},
                                            {"quietBelowSpeech", &rules.quietBelowSpeech},
                                            {"belowSpeech", &rules.belowSpeech},
                                            {"smoothing", &rules.smoothing},
                                            {"bridge", &rules.bridge},
                                            {"bridgedRun", &rules.bridgedRun},
                                            {"margin", &rules.margin},
                                            {"beatSmoothing", &rules.beatSmoothing},
                                            {"beatNeighbours", &rules.beatNeighbours},
                                            {"shortestBeat", &rules.shortestBeat},
                                            {"longestBeat", &rules.longestBeat},
                                            {"beatCorrelation", &rules.beatCorrelation},
                                            {"beatSwing", &rules.beatSwing},
                                            {"beatsHeard", &rules.beatsHeard},
                                            {"voiced", &rules.voiced},
                                            {"stillVoiced", &rules.stillVoiced},
                                            {"voicedRun", &rules.voicedRun},
                                            {"voiceOverFloor", &rules.voiceOverFloor},
                                            {"pitchGlide", &rules.pitchGlide},
                                            {"steadyPitch", &rules.steadyPitch},
                                            {"steadyTone", &rules.steadyTone},
                                            {"steadySpan", &rules.steadySpan},
                                            {"dyingVoice", &rules.dyingVoice},
                                            {"voiceGap", &rules.voiceGap},
                                            {"voiceTrails", &rules.voiceTrails}};
    for (const QString& setting : settings) {
        const auto field = fields.find(setting.section('=', 0, 0));
        if (field == fields.end()) {
            std::fprintf(stderr, "no rule %s\n", qPrintable(setting));
            std::exit(2);
        }
        *field->second = setting.section('=', 1).toDouble();
    }
    return rules;
}

// Spans are half-open, so spans that only touch do not overlap. For example, [0, 10) and [10, 20)
// give false.
bool overlaps(const FrameSpan& a, const FrameSpan& b) {
    return a.first < b.end && b.first < a.end;
}

// Collects edge distances and prints them as min/median/max in whole milliseconds, or "-" when
// there are none. For an even count, the median is the upper of the two middle values.
struct Spread {
    std::vector<double> values;
    QString text() const {
        if (values.empty())
            return QStringLiteral("-");
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return QStringLiteral("%1/%2/%3")
            .arg(v.front(), 0, 'f', 0)
            .arg(v[v.size() / 2], 0, 'f', 0)
            .arg(v.back(), 0, 'f', 0);
    }
};

// Each run gets a fresh cancel token. The CPU and wall times cover only measureLevels. Finding the
// pauses and the spans at 1.5× is timed on its own clock afterwards, so the two figures never mix.
// A run count of 0 or less prints nothing.
int timePasses(const QString& path, int parts, int runs) {
    const AssetTrack track = audioTrack(path);
    for (int run = 0; run < runs; ++run) {
        const CancelToken cancel;
        const double cpu = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const silence::SoundLevels levels = silence::measureLevels(path, track, cancel, parts);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double passCpu = cpuSeconds() - cpu;
        const auto found = std::chrono::steady_clock::now();
        const silence::Pauses pauses = silence::findPauses(levels);
        const std::vector<FrameSpan> spans = silence::spansToSpeedUp(pauses, Speed(1.5));
        const double finding =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - found).count();
        std::printf(
            "pass %d: %.2f s wall, %.2f s CPU, %zu windows, %.1f s of sound; %zu pauses, %zu spans at "
            "1.5× found in %.1f ms\n",
            run + 1, wall, passCpu, levels.levels.size(), double(levels.track.length()) / levels.sampleRate,
            pauses.spans.size(), spans.size(), finding * 1000);
    }
    return 0;
}

// The header gives the rate, the window size and the track's frame range. Voicing or pitch prints
// as 0 for any window past the end of its vector, so every level still gets its line.
int printLevels(const QString& path) {
    const CancelToken cancel;
    const silence::SoundLevels levels = silence::measureLevels(path, audioTrack(path), cancel);
    std::printf("# rate %d window %d frames %lld-%lld\n", levels.sampleRate, levels.windowFrames,
                static_cast<long long>(levels.track.first), static_cast<long long>(levels.track.end));
    for (std::size_t i = 0; i < levels.levels.size(); ++i) {
        std::printf("%.2f %.2f %.1f\n", double(levels.levels[i]),
                    i < levels.voicing.size() ? double(levels.voicing[i]) : 0.0,
                    i < levels.pitch.size() ? double(levels.pitch[i]) : 0.0);
    }
    return 0;
}

// One line of figures per file: the pauses found against the true ones, and the spans sped up at
// three speeds against the speech.
int comparePauses(const QString& path, const QString& truthPath, const silence::PauseRules& rules) {
    // The levels are measured with the default part count. Only the pause finding uses the given
    // rules.
    const CancelToken cancel;
    const silence::SoundLevels levels = silence::measureLevels(path, audioTrack(path), cancel);
    const silence::Pauses found = silence::findPauses(levels, rules);
    // This is milliseconds per frame. For example, at 48000 Hz it is about 0.0208, so a distance
    // of 4800 frames prints as 100 ms.
    const double ms = 1000.0 / levels.sampleRate;
    std::printf("%s: room tone %.1f dBFS, speech %.1f dBFS, beat %.2f, %zu pauses found, %zu over a beat, "
                "quiet voice %.1f s",
                qPrintable(path.section('/', -1)), found.typicalRoomTone, found.speech, found.beat,
                found.spans.size(), found.overBeat, found.quietVoice);
    if (truthPath.isEmpty()) {
        std::printf("\n");
        return 0;
    }
    const std::vector<FrameSpan> truth = readPauses(truthPath);
    // This is the shortest pause the rules keep, in frames. For example, a minimumPause of 0.5 s
    // at 48000 Hz is 24000 frames. True pauses at or above it count as long.
    const std::int64_t shortest = std::llround(rules.minimumPause * levels.sampleRate);
    int longTrue = 0, longFound = 0, shortFound = 0, falseFound = 0;
    Spread startLate, endEarly;
    QString missed, shorter;
    // Each true pause is matched to the first found span that overlaps it. Missed pauses are
    // listed only when they are long. A hit on a short true pause counts as shortFound rather than
    // as a miss.
    for (const FrameSpan& pause : truth) {
        const auto hit = std::find_if(found.spans.begin(), found.spans.end(),
                                      [&](const FrameSpan& f) { return overlaps(f, pause); });
        const bool isLong = pause.length() >= shortest;
        longTrue += isLong;
        if (hit == found.spans.end()) {
            if (isLong)
                missed += QStringLiteral(" %1").arg(double(pause.length()) / levels.sampleRate, 0, 'f', 2);
            continue;
        }
        (isLong ? longFound : shortFound) += 1;
        if (std::getenv("KIVARA_BENCH_LIST")) {
            const std::size_t k = std::size_t(hit - found.spans.begin());
            // The clear span with the same index is listed when there is one. Otherwise the found
            // span itself stands in its place.
            const FrameSpan& clear = k < found.clear.size() ? found.clear[k] : *hit;
            std::printf("  true %.2f-%.2f found %.2f-%.2f clear of a voice %.2f-%.2f\n",
                        double(pause.first) / levels.sampleRate, double(pause.end) / levels.sampleRate,
                        double(hit->first) / levels.sampleRate, double(hit->end) / levels.sampleRate,
                        double(clear.first) / levels.sampleRate, double(clear.end) / levels.sampleRate);
        }
        if (!isLong)
            shorter += QStringLiteral(" %1").arg(double(pause.length()) / levels.sampleRate, 0, 'f', 2);
        // How far inside the true pause the found one begins and ends: positive is inside.
        if (pause.first > levels.track.first)
            startLate.values.push_back(double(hit->first - pause.first) * ms);
        if (pause.end < levels.track.end)
            endEarly.values.push_back(double(pause.end - hit->end) * ms);
    }
    // A found span that overlaps no true pause at all counts as found in speech.
    for (std::size_t k = 0; k < found.spans.size(); ++k) {
        const FrameSpan& f = found.spans[k];
        if (std::none_of(truth.begin(), truth.end(), [&](const FrameSpan& p) { return overlaps(f, p); })) {
            ++falseFound;
            if (std::getenv("KIVARA_BENCH_LIST"))
                std::printf("  found %.2f-%.2f in speech\n", double(f.first) / levels.sampleRate,
                            double(f.end) / levels.sampleRate);
        }
    }
    std::printf(
        ", true ≥ %.1f s: %d, found %d (missed:%s), true shorter found %d%s, in speech %d; edges inside "
        "(ms min/median/max) start %s end %s\n",
        rules.minimumPause, longTrue, longFound, missed.isEmpty() ? " none" : qPrintable(missed), shortFound,
        shorter.isEmpty() ? "" : qPrintable(QStringLiteral(" (%1)").arg(shorter.trimmed())), falseFound,
        qPrintable(startLate.text()), qPrintable(endEarly.text()));
    // The minimum applied to the spans, after the margins, against applied to the pauses only.
    silence::PauseRules beforeMargins = rules;
    // Zeroing the minimum shows how much the minimum on the pauses alone would speed up, against
    // the minimum applied to the spans after the margins.
    beforeMargins.minimumPause = 0;
    // What the true pauses allow: the spans the same margins and minimum leave of them.
    silence::Pauses truePauses = found;
    truePauses.spans = truth;
    truePauses.clear.clear();
    for (const double speed : {1.0, 1.5, 2.0}) {
        const std::vector<FrameSpan> spans = silence::spansToSpeedUp(found, Speed(speed), rules);
        const std::vector<FrameSpan> more = silence::spansToSpeedUp(found, Speed(speed), beforeMargins);
        std::int64_t allowed = 0;
        for (const FrameSpan& span : silence::spansToSpeedUp(truePauses, Speed(speed), rules))
            allowed += span.length();
        std::int64_t spedUp = 0, inSpeech = 0, moreSpedUp = 0;
        double nearest = 1e9;
        for (const FrameSpan& span : more)
            moreSpedUp += span.length();
        for (const FrameSpan& span : spans) {
            spedUp += span.length();
            // The span starts as all speech. Each frame it shares with a true pause is taken away,
            // and the rest is speech sped up.
            std::int64_t inside = span.length();
            for (const FrameSpan& pause : truth) {
                if (!overlaps(span, pause))
                    continue;
                inside -= std::min(span.end, pause.end) - std::max(span.first, pause.first);
                // nearest is how close a span's edge comes to the true pause's edge, in ms. Edges
                // at the track's bounds are skipped, as above.
                if (span.first > levels.track.first)
                    nearest = std::min(nearest, double(span.first - pause.first) * ms);
                if (span.end < levels.track.end)
                    nearest = std::min(nearest, double(pause.end - span.end) * ms);
            }
            inSpeech += inside;
            if (inside > 0 && std::getenv("KIVARA_BENCH_LIST"))
                std::printf("  at %.1f×: span %.2f-%.2f holds %.0f ms of speech\n", speed,
                            double(span.first) / levels.sampleRate, double(span.end) / levels.sampleRate,
                            double(inside) * ms);
        }
        // The final figure is the share of the allowed time that was sped up in true pauses. For
        // example, with 10 s allowed and 9 s sped up, 0.5 s of it speech, it prints 85 %. It
        // prints 0 when nothing is allowed.
        std::printf("  at %.1f×: %zu spans, %.2f s sped up, %.0f ms of speech in them, nearest word %.0f ms; "
                    "minimum before the margins: %zu spans, %.2f s; the true pauses allow %.2f s: %.0f %%\n",
                    speed, spans.size(), double(spedUp) / levels.sampleRate, double(inSpeech) * ms,
                    spans.empty() ? 0.0 : nearest, more.size(), double(moreSpedUp) / levels.sampleRate,
                    double(allowed) / levels.sampleRate,
                    allowed > 0 ? 100.0 * double(spedUp - inSpeech) / double(allowed) : 0.0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Removes the option and its value from args, so that only the mode and the files are left at
    // the front, wherever the options appeared. A missing option, or one given last with no value,
    // returns the fallback and leaves args unchanged.
    const auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size())
            return fallback;
        const QString value = args[at + 1];
        args.remove(at, 2);
        return value;
    };
    QStringList rules;
    // Each --rule is taken in turn until none is left. An empty value also ends the loop.
    for (QString rule = option("--rule", {}); !rule.isEmpty(); rule = option("--rule", {}))
        rules << rule;
    const int parts = option("--parts", "0").toInt();
    const int runs = option("--runs", "1").toInt();
    // An exception from measuring or probing prints its message and exits with 1. Exit code 2 is
    // kept for usage errors.
    try {
        if (args.size() >= 2 && args[0] == "time")
            return timePasses(args[1], parts, runs);
        if (args.size() >= 2 && args[0] == "levels")
            return printLevels(args[1]);
        // args.value(2) is empty when no PAUSES.txt follows FILE. comparePauses then prints only
        // the found figures.
        if (args.size() >= 2 && args[0] == "pauses")
            return comparePauses(args[1], args.value(2), rulesFrom(rules));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Any other mode, or a mode without FILE, falls through to the usage message.
    std::fprintf(stderr, "usage: kivara-bench-silence time|pauses|levels FILE [PAUSES.txt] [options]\n");
    return 2;
}
