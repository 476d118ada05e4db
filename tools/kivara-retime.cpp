// kivara-retime: changes the speed of a video from the terminal, with the same checks, retiming and
// safe saving as the Kivara window.

#include "BlockingWait.h"
#include "EditedVideo.h"
#include "Speed.h"
#include "StrelError.h"
#include "VideoExporter.h"
#include "VideoSource.h"
#include "media/MediaError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const char* const usage =
    "Usage: kivara-retime [--speed S] [--pitch keep|follow] [--replace] INPUT OUTPUT\n"
    "\n"
    "Changes the playback speed of INPUT (an .mp4, .mov or .m4v video) and saves the result as\n"
    "OUTPUT (.mp4 or .mov). The result is written beside OUTPUT under a hidden name, checked, and\n"
    "only then moved into place, so an existing file is never damaged.\n"
    "\n"
    "  --speed S        speed factor from 0.25 to 4 (default 1); \"1.5\", \"1.5x\", \"\u00D72\" and\n"
    "                   \"0,75\" all work\n"
    "  --pitch keep     keep the audio's original pitch (default)\n"
    "  --pitch follow   let the pitch follow the speed, like a tape played faster\n"
    "  --replace        allow OUTPUT to exist and replace it (OUTPUT may be INPUT itself)\n"
    "  -h, --help       show this help\n"
    "\n"
    "Example: kivara-retime --speed 2 holiday.mov holiday-2x.mp4\n"
    "Ctrl-C cancels cleanly; nothing is left behind.\n";

std::atomic<bool> interrupted{false};

void onInterrupt(int) {
    interrupted.store(true);
}

struct Options {
    QString speed = QStringLiteral("1");
    bool preservePitch = true;
    bool replace = false;
    QString input;
    QString output;
};

// Reads the arguments; returns false with a message on a usage error.
bool parseArguments(const QStringList& args, Options& options, QString& problem) {
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                problem = arg + QStringLiteral(" needs a value.");
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == QLatin1String("--speed")) {
            if (!value(options.speed))
                return false;
        } else if (arg.startsWith(QLatin1String("--speed="))) {
            options.speed = arg.mid(8);
        } else if (arg == QLatin1String("--pitch") || arg.startsWith(QLatin1String("--pitch="))) {
            QString mode = arg.mid(8);
            if (arg == QLatin1String("--pitch") && !value(mode))
                return false;
            if (mode != QLatin1String("keep") && mode != QLatin1String("follow")) {
                problem = QStringLiteral("--pitch takes keep or follow.");
                return false;
            }
            options.preservePitch = mode == QLatin1String("keep");
        } else if (arg == QLatin1String("--replace")) {
            options.replace = true;
        } else if (arg == QLatin1String("--")) {
            positional += args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            problem = QStringLiteral("Unknown option ") + arg + QLatin1Char('.');
            return false;
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2) {
        problem = QStringLiteral("Name one INPUT and one OUTPUT file.");
        return false;
    }
    options.input = positional[0];
    options.output = positional[1];
    return true;
}

void drawProgress(double fraction) {
    static int last = -1;
    const int percent = int(fraction * 100.0);
    if (percent == last || !isatty(STDERR_FILENO))
        return;
    last = percent;
    constexpr int width = 40;
    const int filled = percent * width / 100;
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 width - filled, "", percent);
    std::fflush(stderr);
}

QCoro::Task<void> retime(const Options& options, VideoExporter& exporter) {
    const Speed speed = Speed::parse(options.speed);
    auto loading = VideoSource::load(QUrl::fromLocalFile(QFileInfo(options.input).absoluteFilePath()));
    const std::shared_ptr<VideoSource> source = co_await std::move(loading);
    auto editing = source->edit(speed, options.preservePitch);
    const std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
    auto exporting =
        exporter.exportVideo(edit, QUrl::fromLocalFile(QFileInfo(options.output).absoluteFilePath()),
                             options.replace, drawProgress);
    co_await std::move(exporting);
}

void endProgressLine() {
    if (isatty(STDERR_FILENO))
        std::fputc('\n', stderr);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QLatin1String("-h")) || args.contains(QLatin1String("--help"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    Options options;
    QString problem;
    if (!parseArguments(args, options, problem)) {
        std::fprintf(stderr, "kivara-retime: %s\n\n%s", qPrintable(problem), usage);
        return 2;
    }

    // Past a file-size limit, writes must fail with a message rather than kill the process before
    // it can remove its scratch file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    VideoExporter exporter;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&exporter] {
        if (interrupted.load())
            exporter.cancel();
    });
    watchdog.start(50);

    try {
        blockingWait(retime(options, exporter));
    } catch (const CancelledError&) {
        endProgressLine();
        std::fputs("Cancelled.\n", stderr);
        return 130;
    } catch (const StrelError& e) {
        endProgressLine();
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const MediaError& e) {
        endProgressLine();
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    endProgressLine();
    return 0;
}
