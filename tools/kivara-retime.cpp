// kivara-retime: changes the speed of videos from the terminal, with the same checks, retiming and
// safe saving as the Kivara window: one INPUT to one OUTPUT, or a batch of files at once.

#include "BlockingWait.h"
#include "CancelToken.h"
#include "Captions.h"
#include "Cores.h"
#include "EditedVideo.h"
#include "FailureMessage.h"
#include "Speed.h"
#include "StrelError.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "VideoExporter.h"
#include "VideoSource.h"
#include "retime/Arguments.h"
#include "retime/BatchPlan.h"
#include "retime/BatchReport.h"
#include "retime/CaptionLines.h"
#include "retime/FailureLine.h"
#include "retime/RetimeBatch.h"
#include "retime/RetimeText.h"
#include "retime/SilenceLines.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <system_error>
#include <unistd.h>

namespace {

const char* const usage = QT_TRANSLATE_NOOP(
    "RetimeText",
    "Usage: kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]\n"
    "                     [--no-captions] [--quiet] [--] INPUT OUTPUT\n"
    "       kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]\n"
    "                     [--no-captions] [--quiet] [--output-dir DIR] [--] FILE...\n"
    "       kivara-retime --help | --version\n"
    "\n"
    "Changes the playback speed of INPUT (an .mp4, .mov or .m4v video) and saves the result as\n"
    "OUTPUT (.mp4 or .mov). The result is written beside OUTPUT under a hidden name, checked, and\n"
    "only then moved into place, so an existing file is never damaged.\n"
    "\n"
    "Given one FILE, more than two, or --output-dir, it retimes every FILE and saves each under\n"
    "the name the Kivara window proposes, such as \"talk — 1.5×.mp4\" (.mov for a .mov FILE),\n"
    "in DIR or beside its FILE. Several files are retimed at once; one that fails is reported\n"
    "with its reason and the others go on. Two FILEs without --output-dir are INPUT and OUTPUT:\n"
    "where a pattern may name two files, give --output-dir (it may be their own folder).\n"
    "\n"
    "Caption files beside a video, named after it (\"talk.srt\", \"talk.en.vtt\", \"talk.de.ass\" for\n"
    "\"talk.mp4\"), are retimed with it and saved beside its new file under the new name with the\n"
    "same tail (\"talk — 1.5×.en.vtt\"), every cue on its words, the rest of each file as\n"
    "written. Captions are only replaced where the video replaces a file. One that cannot be read\n"
    "is reported; the video is saved all the same.\n"
    "\n"
    "  --speed S          speed factor from 0.25 to 4 (default 1): a number with a point or a\n"
    "                     comma, and an \"x\" or \"×\" before or after it if you like: \"1.5\",\n"
    "                     \"1.5x\", \"×2\", \"0,75\" (not \"1.5X\" or \"3/2\")\n"
    "  --silence-speed S  play the pauses between the words faster than the speech: at S, from\n"
    "                     the --speed to 4, read like --speed; every frame is kept, so a video\n"
    "                     above 30 frames a second caps it (60 fps: 2)\n"
    "  --pitch keep       keep the audio's original pitch (default)\n"
    "  --pitch follow     let the pitch follow the speed, like a tape played faster\n"
    "  --replace          allow OUTPUT, or a new file of a batch, to exist and replace it (OUTPUT\n"
    "                     may be INPUT itself)\n"
    "  --no-captions      leave the caption files beside the videos alone\n"
    "  --output-dir DIR   save the new files in DIR (made if missing) instead of beside each FILE\n"
    "  -q, --quiet        print nothing but the failures\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "  --                 treat every later argument as a file name\n"
    "\n"
    "Examples: kivara-retime --speed 2 holiday.mov holiday-2x.mp4\n"
    "          kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x\n"
    "          kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4\n"
    "Exit status: 0 when every video was saved with its captions, 1 when one was refused or failed\n"
    "(or a caption file could not be read or saved), 2 for a wrong command line, 130 when\n"
    "cancelled. Ctrl-C cancels cleanly; nothing is left behind.\n");

// A wrong command line: the reason, and where to read more, without burying the reason under the
// whole help.
int usageError(const QString& problem) {
    std::fprintf(stderr, "kivara-retime: %s\n%s\n", qPrintable(problem),
                 qPrintable(RetimeText::tr("Try “kivara-retime --help”.")));
    return 2;
}

// A connection to what lives on the caller's stack, undone when the caller returns.
struct Connection {
    QMetaObject::Connection connection;
    ~Connection() { QObject::disconnect(connection); }
};

// ---------------------------------------------------------------------------------------------
// One INPUT to one OUTPUT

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

// What a failure is about: the video, while it is read and retimed, or the new file, once the
// export has begun (an existing file, a missing folder, a full disk).
enum class Phase { Reading, Saving };

// `summary` receives what to say of the saved file, when there is more to say than its name, and
// `captions` what became of the caption files beside the video.
QCoro::Task<void> retime(const RetimeArguments& args, VideoExporter& exporter, Phase& phase,
                         const CancelToken& cancel, QStringList& summary,
                         std::vector<CaptionOutcome>& captions) {
    const QString input = QFileInfo(args.files[0]).absoluteFilePath();
    auto loading = VideoSource::load(QUrl::fromLocalFile(input));
    const std::shared_ptr<VideoSource> source = co_await std::move(loading);
    auto editing = editFor(source, args.speed, args.preservePitch, args.silenceSpeed, cancel);
    const std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
    cancel.throwIfCancelled();
    const QString notice = silenceNotice(args.files[0], *source, *edit);
    if (!notice.isEmpty() && !args.quiet)
        std::fprintf(stderr, "%s\n", qPrintable(notice));
    phase = Phase::Saving;
    auto exporting =
        exporter.exportVideo(edit, QUrl::fromLocalFile(QFileInfo(args.files[1]).absoluteFilePath()),
                             args.replace, args.quiet ? std::function<void(double)>() : drawProgress,
                             args.captions ? findCaptions(input) : std::vector<CaptionFile>());
    captions = co_await std::move(exporting);
    // With pauses played faster, the result is worth a line: how long the new file lasts; and so it
    // is with captions, which it names.
    if (args.silenceSpeed)
        summary << silenceSummary(*source, *edit);
    if (const QString saved = captionSummary(captions); !saved.isEmpty())
        summary << saved;
}

void endProgressLine(const RetimeArguments& args) {
    if (!args.quiet && isatty(STDERR_FILENO))
        std::fputc('\n', stderr);
}

int retimeOne(const RetimeArguments& args, TerminationSignals& terminationSignals) {
    VideoExporter exporter;
    CancelToken cancel;
    const CancelToken::Subscription stopping = cancel.onCancel([&exporter] { exporter.cancel(); });
    const Connection onSignal{
        QObject::connect(&terminationSignals, &TerminationSignals::received, [&cancel] { cancel.cancel(); })};

    Phase phase = Phase::Reading;
    QStringList summary;
    std::vector<CaptionOutcome> captions;
    try {
        blockingWait(retime(args, exporter, phase, cancel, summary, captions));
    } catch (const CancelledError&) {
        endProgressLine(args);
        std::fprintf(stderr, "%s\n", qPrintable(RetimeText::tr("Cancelled.")));
        return 130;
    } catch (...) {
        endProgressLine(args);
        const QString& name = phase == Phase::Reading ? args.files[0] : args.files[1];
        std::fprintf(stderr, "%s\n", qPrintable(failureLine(name, failureMessage(std::current_exception()))));
        return 1;
    }
    endProgressLine(args);
    if (!summary.isEmpty() && !args.quiet) {
        std::printf(
            "%s\n",
            qPrintable(
                RetimeText::tr("Saved %1 (%2)").arg(args.files[1], summary.join(QStringLiteral("; ")))));
        std::fflush(stdout);
    }
    // The video is saved; a caption file that could not go with it is still a failure to report.
    const QStringList problems = captionProblems(captions, args.files[0], args.files[1]);
    for (const QString& line : problems)
        std::fprintf(stderr, "%s\n", qPrintable(line));
    return problems.isEmpty() ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// A batch

// Files at once: one per core, up to four. Each export's stretch already spreads over the cores, and
// the process never runs more stretch jobs than cores whatever the number of exports; a second
// export fills the time one spends decoding, encoding, writing and checking on a single thread. Past
// four, those single threads already fill what the stretch leaves of a large machine, while every
// export holds a segment of sound per core in flight: memory would grow with the square of the cores.
int filesAtOnce() {
    return std::clamp(usableCores(), 1, 4);
}

int retimeBatch(const RetimeArguments& args, TerminationSignals& terminationSignals) {
    BatchPlan plan = planBatch(args.files, args.speed, args.outputDir, args.captions);
    if (!plan.clashes.isEmpty()) {
        for (const QString& clash : plan.clashes)
            std::fprintf(stderr, "kivara-retime: %s\n", qPrintable(clash));
        std::fprintf(stderr, "%s\n", qPrintable(RetimeText::tr("Nothing was retimed.")));
        return 2;
    }
    if (!args.outputDir.isEmpty()) {
        const QFileInfo folder(args.outputDir);
        if (folder.exists() && !folder.isDir()) {
            std::fprintf(stderr, "kivara-retime: %s\n",
                         qPrintable(RetimeText::tr("%1 is not a folder.").arg(args.outputDir)));
            return 2;
        }
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(args.outputDir).toStdString(), error);
        if (error) {
            std::fprintf(stderr, "kivara-retime: %s: %s\n", qPrintable(args.outputDir),
                         error.message().c_str());
            return 1;
        }
    }

    // One arena for the whole process: each export runs on threads of its own, which the allocator
    // would spread over arenas that each keep their own high-water mark, and the memory one file
    // freed would not serve the next. The threads allocate little once started, so they do not queue
    // for it (measured: the same wall time, a third less peak memory; bench/README.md).
    ::mallopt(M_ARENA_MAX, 1);
    const int jobs = filesAtOnce();
    // Every running export holds a thread of Qt's pool while it renders; reading the files ahead and
    // checking finished ones need threads of their own beside them.
    QThreadPool::globalInstance()->setMaxThreadCount(
        std::max(QThreadPool::globalInstance()->maxThreadCount(), jobs + 2));

    RetimeBatch batch(std::move(plan.items), RetimeBatch::Settings{args.speed, args.preservePitch,
                                                                   args.replace, jobs, args.silenceSpeed});
    const BatchReport::Mode mode = args.quiet                   ? BatchReport::Mode::Quiet
                                   : isatty(STDOUT_FILENO) != 0 ? BatchReport::Mode::Terminal
                                                                : BatchReport::Mode::Lines;
    BatchReport report(batch, mode);
    QEventLoop loop;
    batch.setObserver([&](RetimeBatch::Event event, int index) {
        report.handle(event, index);
        if (event == RetimeBatch::Event::Finished)
            loop.quit();
    });
    const Connection onSignal{
        QObject::connect(&terminationSignals, &TerminationSignals::received, [&batch] { batch.cancel(); })};

    batch.start();
    if (!batch.isFinished())
        loop.exec();
    if (batch.isCancelled())
        return 130;
    return batch.count(RetimeBatch::Stage::Failed) > 0 || batch.captionProblemCount() > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    installDesktopTranslations(false);
    RetimeArguments args;
    QString problem;
    const bool parsed = parseArguments(QCoreApplication::arguments(), args, problem);
    if (args.help) {
        std::fputs(qPrintable(RetimeText::tr(usage)), stdout);
        return 0;
    }
    if (args.version) {
        std::fputs("kivara-retime " KIVARA_VERSION "\n", stdout);
        return 0;
    }
    if (!parsed)
        return usageError(problem);

    // Past a file-size limit, writes must fail with a message rather than kill the process before
    // it can remove its scratch file.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that goes away (`| head`) must not kill the process in the middle of an export,
    // before it can remove its scratch file: the writes to it fail instead, unseen.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C, `kill` and a closed terminal cancel the export, which then removes its scratch file.
    TerminationSignals terminationSignals;
    return args.isBatch() ? retimeBatch(args, terminationSignals) : retimeOne(args, terminationSignals);
}
