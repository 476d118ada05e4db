// The work caption files add to an export, measured alone: reading each file, moving its cues through a
// talk's time map, writing it under a scratch name and putting it in place, as VideoExporter does
// beside the video.
//
//   kivara-bench-captions [--runs N] FILE...
//       saves the FILEs (caption files, named as beside a video) N times into a temporary folder
//       through a map of an hour's speech at 1.5× and pauses at 4×, and prints the median, the fastest
//       and the slowest wall time of one save of all of them, with their cue count
#include "Captions.h"
#include "captions/CaptionSaving.h"
#include "media/framework/TimeMap.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// An hour of a talk as the pause finder cuts it: 2.4 s of speech at 1.5×, then 0.8 s of pause at 4×.
TimeMap talkMap() {
    constexpr int rate = 48000;
    std::vector<TimeMap::Span> spans;
    for (std::int64_t at = 0; at < std::int64_t(3600) * rate; at += rate * 16 / 5) {
        spans.push_back({at, TimeScale{2, 3}});
        spans.push_back({at + rate * 12 / 5, TimeScale{1, 4}});
    }
    return TimeMap(rate, spans);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int runs = 20;
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fputs("Usage: kivara-bench-captions [--runs N] FILE...\n", stderr);
        return 2;
    }
    std::vector<CaptionFile> files;
    for (const QString& path : args) {
        const QFileInfo info(path);
        files.push_back({info.absoluteFilePath(), info.fileName().section(QLatin1Char('.'), 1)});
    }
    const TimeMap map = talkMap();
    QTemporaryDir dir;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const QString video = dir.filePath(QStringLiteral("saved-%1.mp4").arg(run));
        const auto start = std::chrono::steady_clock::now();
        captions::CaptionSaving saving(files, video);
        saving.prepare(map);
        saving.place(false);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        for (const CaptionOutcome& outcome : saving.outcomes()) {
            if (outcome.result != CaptionOutcome::Result::Saved) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(outcome.problemPath()),
                             qPrintable(outcome.problem));
                return 1;
            }
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%zu caption files, %d saves through a map of %zu spans: median %.1f ms, fastest %.1f ms, "
                "slowest %.1f ms\n",
                files.size(), runs, map.spans().size(), times[times.size() / 2], times.front(), times.back());
    return 0;
}
