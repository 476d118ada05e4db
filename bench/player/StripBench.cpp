// kivara-bench-strip: what the sound strip under the preview's slider costs for a three-hour video.
//
// Three hours of 10 ms levels (a talk: two seconds of speech, then a second of pause, over and over)
// under a map that plays each pause at 4×, as planSilences makes it. Measures the bins across the
// timeline at a few widths (the work of a resize or new data), the sped-up stretches (the work of a
// new edit), and the strip itself offscreen: drawing its pixmap again, and a paint from the cache (the
// work of every frame the slider's knob moves). Times are the median of a few rounds, in CPU time of
// the one thread that does all of it (the GUI thread's).
#include "PauseStrip.h"
#include "Percentile.h"
#include "SoundStrip.h"
#include "Speed.h"
#include "media/silence/Pauses.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int rate = 48000;
constexpr int window = 480;
constexpr double hours = 3;

// The thread's own CPU time, in milliseconds: what the work costs, whatever else the machine runs.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

TimeScale scaleOf(double speed) {
    const Speed::Fraction f = Speed(speed).fraction();
    return {f.den, f.num};
}

template <typename Work>
double medianMs(int rounds, Work work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = cpuMs();
        work();
        times.push_back(cpuMs() - start);
    }
    return percentile(times, 0.5);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    silence::SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = window;
    const auto windows = std::size_t(hours * 3600 * 100);
    levels.track = {0, std::int64_t(windows) * window};
    levels.levels.reserve(windows);
    std::vector<TimeMap::Span> spans{{0, scaleOf(1.5)}};
    for (std::size_t i = 0; i < windows; ++i) {
        const bool pause = i % 300 >= 200;
        levels.levels.push_back(pause ? -70.f : -22.f + float(i % 7));
        if (i % 300 == 200)
            spans.push_back({std::int64_t(i) * window, scaleOf(4)});
        if (i % 300 == 0 && i > 0)
            spans.push_back({std::int64_t(i) * window, scaleOf(1.5)});
    }
    const TimeMap map(rate, std::move(spans));
    const double duration = map.saved(ExactTime::of(WideInt(windows), 100)).seconds();

    std::shared_ptr<const StripSound> sound;
    const double copyMs =
        medianMs(5, [&] { sound = std::make_shared<const StripSound>(stripSound(levels, -20)); });
    std::printf("%.0f h of levels: %zu windows, %zu spans in the map\n", hours, windows, map.spans().size());
    std::printf("stripSound (the copy kept for the strip): %.1f ms\n", copyMs);
    std::printf("spedUpStretches: %.2f ms\n", medianMs(9, [&] { (void)spedUpStretches(map, duration); }));
    for (const int bins : {800, 1600, 3200, 6400})
        std::printf("stripLevels, %d bins: %.1f ms\n", bins,
                    medianMs(9, [&] { (void)stripLevels(*sound, map, duration, bins); }));

    SoundStrip strip;
    strip.setInset(6);
    strip.setSound(sound);
    strip.setTimeline(map, duration);
    QPixmap target(1600, strip.sizeHint().height());
    for (const int width : {800, 1600}) {
        // A new width drops the cached pixmap: the paint after it draws the strip again.
        const double drawn = medianMs(9, [&] {
            strip.resize(width - 1, strip.sizeHint().height());
            strip.resize(width, strip.sizeHint().height());
            strip.render(&target);
        });
        const double cached = medianMs(99, [&] { strip.render(&target); });
        std::printf("strip %d px wide: drawn again %.1f ms, painted from the cache %.3f ms\n", width, drawn,
                    cached);
    }
    return 0;
}
