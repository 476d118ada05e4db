// kivara-bench-editor PREVIEW_CLIP SAVE_CLIP KIVARA_RETIME [MPV_OPTION=VALUE...]: the editor window
// as a user meets it.
//
// In the real window (the preview drawn with OpenGL through libmpv's render API, its sound to
// mpv's null output), it measures:
//   - opening a file to its first frame on screen;
//   - a preset click to the picture at the new speed, for every ordered pair of presets, paused and
//     playing: to the rebuild's completion (save enabled again), and to the picture (playing: the
//     first frame drawn after the completion; paused: the frame the seek draws, if it draws one);
//   - the end of a slider drag to the picture (the window waits 180 ms for the drag to pause);
//   - saving SAVE_CLIP at 2x with the pitch kept through the window's save dialog, against
//     KIVARA_RETIME on the same clip, alternating, and the longest the window's event loop was
//     blocked during the window's saves.
// Further arguments are mpv options for the preview player (such as audio-buffer=0.05), to try
// them against the defaults. Run it in an X server (xvfb-run works).
#include "EditorWindow.h"
#include "Percentile.h"
#include "PlayerView.h"
#include "SpeedSlider.h"
#include "StrelStyle.h"
#include "VideoSurface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
}

void report(const char* name, const std::vector<double>& ms) {
    std::printf("  %-34s median %7.1f  p90 %7.1f  max %7.1f ms  (n=%zu)\n", name, percentile(ms, 0.5),
                percentile(ms, 0.9), percentile(ms, 1), ms.size());
}

// The longest gap between the ticks of a 5 ms timer: how long the event loop was busy elsewhere, and
// when in the watch that gap ended.
class LoopWatch {
public:
    LoopWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            if (m_last && msSince(*m_last, now) > m_longest) {
                m_longest = msSince(*m_last, now);
                m_longestEnd = msSince(m_start, now);
            }
            m_last = now;
        });
    }
    void start() {
        m_start = Clock::now();
        m_last.reset();
        m_longest = 0;
        m_longestEnd = 0;
        m_timer.start();
    }
    struct Gap {
        double ms = 0;
        double endedAt = 0; // ms after start()
    };
    Gap stop() {
        m_timer.stop();
        return {m_longest, m_longestEnd};
    }

private:
    QTimer m_timer;
    Clock::time_point m_start;
    std::optional<Clock::time_point> m_last;
    double m_longest = 0;
    double m_longestEnd = 0;
};

class Bench {
public:
    explicit Bench(EditorWindow& editor)
        : m_editor(editor) {
        QMainWindow* window = editor.window();
        m_view = window->findChild<PlayerView*>(QStringLiteral("playerView"));
        m_save = window->findChild<QAbstractButton*>(QStringLiteral("saveButton"));
        m_slider = window->findChild<SpeedSlider*>(QStringLiteral("slider"));
        m_presets = window->findChild<QWidget*>(QStringLiteral("presets"))->findChildren<QAbstractButton*>();
        std::sort(m_presets.begin(), m_presets.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        QObject::connect(m_view->surface(), &VideoSurface::frameShown,
                         [this] { m_frames.push_back(Clock::now()); });
    }

    Player& player() const { return *m_view->player(); }
    bool ready() const { return m_save->isEnabled(); }

    // From open() to the first frame of the file on screen.
    double open(const QString& path) {
        m_frames.clear();
        const Clock::time_point start = Clock::now();
        m_editor.open({QUrl::fromLocalFile(path)});
        (void)QTest::qWaitFor([&] { return ready() && !m_frames.empty(); }, 20000);
        const double ms = m_frames.empty() ? NAN : msSince(start, m_frames.front());
        QTest::qWait(100);
        return ms;
    }

    struct Change {
        double readyMs = 0;
        double pictureMs = 0;
    };

    // One speed request, made by `act`; measured from the request to the completion of the rebuild
    // and to the picture at the new speed.
    template <typename Act>
    Change change(Act act, bool playing) {
        m_frames.clear();
        const Clock::time_point start = Clock::now();
        act();
        (void)QTest::qWaitFor([&] { return ready(); }, 20000);
        const Clock::time_point done = Clock::now();
        const auto after = [&] {
            return std::find_if(m_frames.begin(), m_frames.end(),
                                [&](Clock::time_point t) { return t > done; });
        };
        Clock::time_point shown = done;
        if (playing) {
            (void)QTest::qWaitFor([&] { return after() != m_frames.end(); }, 10000);
            if (after() != m_frames.end())
                shown = *after();
        } else {
            QTest::qWait(40);
            if (!m_frames.empty())
                shown = std::max(shown, m_frames.back());
        }
        QTest::qWait(playing ? 150 : 30);
        return {msSince(start, done), msSince(start, shown)};
    }

    Change clickPreset(int index, bool playing) {
        return change([&] { QTest::mouseClick(m_presets.at(index), Qt::LeftButton); }, playing);
    }

    // A drag across the slider's track to `logValue`, one move per 16 ms frame; measured from the
    // last move.
    Change drag(double from, double to, bool playing) {
        constexpr int steps = 12;
        for (int i = 0; i < steps; ++i) {
            m_slider->setValue(
                int(std::lround((from + (to - from) * i / steps) * SpeedSlider::stepsPerUnit)));
            QTest::qWait(16);
        }
        return change([&] { m_slider->setValue(int(std::lround(to * SpeedSlider::stepsPerUnit))); }, playing);
    }

    // Keeps playback away from the end of the item, outside any measurement.
    void rewindIfNearTheEnd() {
        Player& p = player();
        if (p.currentItem() && p.currentTime().seconds() * p.currentItem()->rate() > 6) {
            bool back = false;
            p.seek(CMTime::zero(), [&back](bool) { back = true; });
            (void)QTest::qWaitFor([&] { return back; }, 10000);
            QTest::qWait(150);
        }
    }

    // Saves through the window's own dialog; the time from the dialog's answer to the file in
    // place, and the longest the event loop was blocked while the export ran.
    std::pair<double, LoopWatch::Gap> save(const QString& destination) {
        LoopWatch watch;
        m_editor.save();
        QFileDialog* dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                dialog = m_editor.window()->findChild<QFileDialog*>();
                return dialog && dialog->isVisible();
            },
            5000);
        dialog->selectFile(destination);
        const Clock::time_point start = Clock::now();
        static_cast<QDialog*>(dialog)->accept();
        // From here on the export runs; the dialog has gone.
        watch.start();
        (void)QTest::qWaitFor([&] { return !m_editor.isExporting(); }, 300000);
        const double ms = msSince(start, Clock::now());
        return {ms, watch.stop()};
    }

private:
    EditorWindow& m_editor;
    PlayerView* m_view = nullptr;
    QAbstractButton* m_save = nullptr;
    SpeedSlider* m_slider = nullptr;
    QList<QAbstractButton*> m_presets;
    std::vector<Clock::time_point> m_frames;
};

constexpr double presetSpeeds[] = {0.25, 0.5, 1, 1.5, 2, 4};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    StrelStyle::applyAppearance(application);
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: kivara-bench-editor PREVIEW_CLIP SAVE_CLIP KIVARA_RETIME [MPV_OPTION=VALUE...]\n");
        return 2;
    }
    const QString preview = QString::fromLocal8Bit(argv[1]);
    const QString saveClip = QString::fromLocal8Bit(argv[2]);
    const QString retime = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.mp4"));
    const QString saveSource = dir.filePath(QStringLiteral("save.mp4"));
    if (!dir.isValid() || !QFile::copy(preview, copy) || !QFile::copy(saveClip, saveSource)) {
        std::fprintf(stderr, "cannot copy the clips\n");
        return 1;
    }

    PlayerOptions options;
    options.audioOutput = "null";
    for (int i = 4; i < argc; ++i) {
        const QByteArray option(argv[i]);
        const auto equals = option.indexOf('=');
        options.extraOptions.emplace_back(option.left(equals), option.mid(equals + 1));
        std::printf("mpv option %s\n", argv[i]);
    }
    EditorWindow editor(nullptr, options);
    editor.showWindow();
    if (!QTest::qWaitForWindowExposed(editor.window()))
        return 1;
    Bench bench(editor);

    std::printf("Open to the first frame (1080p30):\n");
    std::vector<double> opens;
    for (int i = 0; i < 10; ++i)
        opens.push_back(bench.open(i % 2 ? copy : preview));
    report("open -> first frame", opens);

    for (bool playing : {false, true}) {
        std::printf("Preset click to the new speed, %s (all 30 ordered pairs):\n",
                    playing ? "playing" : "paused");
        std::vector<double> readyMs;
        std::vector<double> pictureMs;
        std::optional<Bench::Change> jump;
        for (int from = 0; from < 6; ++from) {
            for (int to = 0; to < 6; ++to) {
                if (from == to)
                    continue;
                bench.rewindIfNearTheEnd();
                bench.clickPreset(from, playing);
                if (playing && bench.player().rate() == 0)
                    bench.player().play();
                QTest::qWait(100);
                const Bench::Change c = bench.clickPreset(to, playing);
                readyMs.push_back(c.readyMs);
                pictureMs.push_back(c.pictureMs);
                if (from == 0 && to == 5)
                    jump = c;
            }
        }
        report("click -> rebuild complete", readyMs);
        report("click -> picture at new speed", pictureMs);
        std::printf("  0.25x -> 4x: rebuild %.1f ms, picture %.1f ms\n", jump->readyMs, jump->pictureMs);
        bench.player().pause();
    }

    for (bool playing : {false, true}) {
        std::printf("Slider drag ended to the new speed, %s:\n", playing ? "playing" : "paused");
        std::vector<double> pictureMs;
        if (playing)
            bench.player().play();
        for (int i = 0; i < 10; ++i) {
            bench.rewindIfNearTheEnd();
            const double from = i % 2 ? 1.2 : -1.0;
            const double to = i % 2 ? -0.6 : 0.8;
            const Bench::Change c = bench.drag(from, to, playing);
            pictureMs.push_back(c.pictureMs);
            if (playing && bench.player().rate() == 0)
                bench.player().play();
        }
        report("drag end -> picture (incl. 180 ms)", pictureMs);
        bench.player().pause();
    }

    std::printf("Saving 60 s of 1080p30 at 2x, pitch kept (window vs kivara-retime, alternating):\n");
    bench.open(saveSource);
    bench.clickPreset(4, false);
    std::vector<double> window;
    std::vector<double> terminal;
    LoopWatch::Gap longestBlock;
    for (int run = 0; run < 5; ++run) {
        const QString out = dir.filePath(QStringLiteral("window-%1.mp4").arg(run));
        const auto [ms, blocked] = bench.save(out);
        window.push_back(ms);
        if (blocked.ms > longestBlock.ms)
            longestBlock = blocked;
        QFile::remove(out);

        const QString cli = dir.filePath(QStringLiteral("terminal-%1.mp4").arg(run));
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(retime, {"--speed", "2", "--pitch", "keep", saveSource, cli});
        process.waitForFinished(300000);
        terminal.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (process.exitCode() != 0 || !QFile::exists(cli)) {
            std::fprintf(stderr, "kivara-retime failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        QFile::remove(cli);
    }
    report("window: dialog answered -> saved", window);
    report("kivara-retime", terminal);
    std::printf("  window / kivara-retime (medians): %.3f\n",
                percentile(window, 0.5) / percentile(terminal, 0.5));
    std::printf("  longest event-loop block during the window's saves: %.1f ms (ending %.0f ms after the "
                "dialog's answer)\n",
                longestBlock.ms, longestBlock.endedAt);
    return 0;
}
