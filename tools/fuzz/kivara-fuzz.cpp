// kivara-fuzz: feeds mutated movies to the editing core and counts what must never happen: crashes,
// sanitizer reports, hangs, saved files that ffprobe cannot decode, and scratch files left behind.
// Each input is loaded, validated and exported at a random speed and pitch mode by a child process
// of its own (this program, run with --run-one), under a time limit. Build it in a tree configured
// with -DKIVARA_SANITIZE=ON so that memory and undefined-behaviour faults are reported, not hidden.

#include "BlockingWait.h"
#include "EditedVideo.h"
#include "Mp4Mutator.h"
#include "Speed.h"
#include "StrelError.h"
#include "VideoExporter.h"
#include "VideoSource.h"
#include "media/framework/MediaError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Declared here so posix_spawn in Driver::start can hand each child this process's own
// environment, including any sanitizer options set for the run.
extern char** environ;

// Debian's libx265 3.5 loses one parameter block (1,168 bytes) in every x265_encoder_open, however
// the encoder is closed; ffmpeg's own command shows the same leak. It is not ours to fix and would
// otherwise be reported for every HEVC re-encode. x265 is built without frame pointers, so the
// report's stack ends inside the library: LeakSanitizer passes over what x265 itself allocated.
// A leaked encoder of ours is still reported, through libavcodec's allocations.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libx265.so\n";
}

namespace {

const char* const usage =
    "Usage: kivara-fuzz [--inputs N] [--first K] [--seed S] [--jobs J] [--timeout SECONDS]\n"
    "                   [--work DIR] [--ffprobe PATH] SEED...\n"
    "\n"
    "Mutates the SEED movies (files, or folders whose .mp4, .mov and .m4v files up to 2 MiB are\n"
    "taken) and runs loading, validation and export on each of N inputs (default 1000), numbered\n"
    "from K (default 0), each in a child process with a time limit (default 60 s). Input number i is\n"
    "the same for the same seed S (default 1), so a run can be split into chunks and any finding\n"
    "repeated. Findings are kept in DIR/findings (DIR defaults to a new folder in /tmp). Exits 1 when\n"
    "anything was found.\n";

// 2 << 20 is 2,097,152 bytes (2 MiB); loadSeeds keeps a folder entry whose size is at most this,
// while a file named directly is taken at any size.
constexpr qint64 maxSeedBytes = 2 << 20;
// 512 MiB, the most any single file written by a child may grow to, set as RLIMIT_FSIZE in runOne.
constexpr rlim_t maxOutputBytes = rlim_t(512) << 20;

// ---- the child: one input ------------------------------------------------------------------------

QCoro::Task<void> retime(QString input, QString output, Speed speed, bool preservePitch) {
    // Each step is awaited before the next, so an error thrown while loading, editing or exporting
    // ends the coroutine and reaches runOne's catch clauses through blockingWait.
    auto loading = VideoSource::load(QUrl::fromLocalFile(input));
    const std::shared_ptr<VideoSource> source = co_await std::move(loading);
    auto editing = source->edit(speed, preservePitch);
    const std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
    VideoExporter exporter;
    auto exporting = exporter.exportVideo(edit, QUrl::fromLocalFile(output), false, {});
    co_await std::move(exporting);
}

// Exits 0 when the movie was saved and 1 when it was refused with a message, which goes to stderr.
int runOne(int argc, char** argv) {
    // Arguments as the driver builds them: program, --run-one, input, output, speed, pitch.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Any other count returns 2, which finish counts as a crash because the exit status is above
    // 1.
    if (args.size() != 6)
        return 2;
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error the export can report,
    // instead of killing the child and being counted as a crash.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{maxOutputBytes, maxOutputBytes};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    try {
        // Only the exact word "keep" preserves pitch; "follow" or anything else lets it follow the
        // speed.
        blockingWait(retime(args[2], args[3], Speed::parse(args[4]), args[5] == QLatin1String("keep")));
    } catch (const StrelError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const MediaError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const CancelledError&) {
        std::fputs("Cancelled.\n", stderr);
        return 1;
    }
    return 0;
}

// ---- the driver ----------------------------------------------------------------------------------

struct Options {
    long inputs = 1000;
    long first = 0;
    std::uint64_t seed = 1;
    int jobs = 1;
    int timeoutSeconds = 60;
    QString work;
    // Default taken from a macro the build defines; --ffprobe overrides it.
    QString ffprobe = QStringLiteral(KIVARA_FFPROBE);
    QStringList seeds;
};

struct Seed {
    QString path;
    Mp4Mutator::Bytes bytes;
};

// Saved and Refused are expected results; every other outcome is a finding, kept under findings
// and making the driver exit 1.
enum class Outcome { Saved, Refused, Crash, SanitizerReport, Hang, Undecodable, ScratchLeft };

struct Tally {
    // Counts of refusals keyed by the first line of the child's log.
    std::map<Outcome, long> outcomes;
    std::map<std::string, long> messages;

    // Uses find rather than operator[] so that a const tally answers 0 for an outcome never seen
    // without inserting it.
    long count(Outcome o) const {
        const auto it = outcomes.find(o);
        return it == outcomes.end() ? 0 : it->second;
    }
};

// One input on its way through a child process.
struct Run {
    long index = 0;
    QString dir;
    QString input;
    QString output;
    std::string description;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// Written only by onInterrupt and polled by Driver::run, which then stops starting children but
// still waits for those running.
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

// A path that is not a folder is read whatever its name or size; files that cannot be opened or
// are empty are skipped without a message.
std::vector<Seed> loadSeeds(const QStringList& paths) {
    std::vector<Seed> seeds;
    const auto add = [&](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray data = file.readAll();
        if (!data.isEmpty())
            seeds.push_back(Seed{path, Mp4Mutator::Bytes(data.begin(), data.end())});
    };
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            add(path);
            continue;
        }
        for (const QFileInfo& entry : QDir(path).entryInfoList({"*.mp4", "*.mov", "*.m4v", "*.MP4", "*.MOV"},
                                                               QDir::Files, QDir::Name)) {
            if (entry.size() <= maxSeedBytes)
                add(entry.filePath());
        }
    }
    return seeds;
}

// A missing or unreadable log yields an empty string.
std::string readText(const QString& path) {
    std::ifstream in(QFile::encodeName(path).constData());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The child's stdout and stderr share one log, so a report from any sanitizer is found here
// whatever the exit status.
bool hasSanitizerReport(const std::string& log) {
    return log.find("ERROR: AddressSanitizer") != std::string::npos ||
           log.find("ERROR: LeakSanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos ||
           log.find("UndefinedBehaviorSanitizer") != std::string::npos;
}

// A saved movie counts only when ffprobe can open it and decode frames of its video.
bool decodable(const QString& ffprobe, const QString& file) {
    // ffprobe counts the decoded frames of the first video stream and prints only that number; its
    // own errors are discarded.
    const QByteArray command =
        QFile::encodeName(ffprobe) +
        " -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames"
        " -of csv=p=0 '" +
        QFile::encodeName(file) + "' 2>/dev/null";
    FILE* pipe = ::popen(command.constData(), "r");
    if (!pipe)
        return false;
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = ::pclose(pipe);
    // All three must hold: a line was read, ffprobe exited 0, and the count is positive; a "0"
    // line, or text that atol reads as 0, counts as undecodable.
    return read && status == 0 && std::atol(line) > 0;
}

class Driver {
public:
    Driver(Options options, std::vector<Seed> seeds)
        : m_options(std::move(options))
        , m_seeds(std::move(seeds)) {}

    // Keeps up to jobs children alive, fills free slots in index order, reaps at most one per pass
    // and sleeps 10 ms when none is ready, so the loop does not spin.
    int run() {
        QDir().mkpath(m_options.work + "/findings");
        std::vector<Run> running;
        long next = m_options.first;
        // For example --first 2000 --inputs 1000 runs indices 2000 to 2999.
        const long end = m_options.first + m_options.inputs;
        while ((next < end && !interrupted) || !running.empty()) {
            while (next < end && !interrupted && int(running.size()) < m_options.jobs)
                running.push_back(start(next++));
            if (!reapOne(running))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        report();
        return foundAnything() ? 1 : 0;
    }

private:
    Run start(long index) {
        // The generator depends only on the seed and the index, so input i is the same whatever
        // --jobs or chunking is used; every later draw must keep its order, or every input
        // changes.
        std::mt19937_64 random(m_options.seed * 0x9E3779B97F4A7C15ull + std::uint64_t(index));
        const Seed& seed = m_seeds[std::uniform_int_distribution<std::size_t>(0, m_seeds.size() - 1)(random)];
        Mp4Mutator::Bytes bytes = seed.bytes;
        Run run;
        run.index = index;
        run.description = QFileInfo(seed.path).fileName().toStdString() + ": ";
        // The mutator gets the next draw as its own seed and appends its mutations after the seed
        // file's name.
        Mp4Mutator(random()).mutate(bytes, run.description);

        static const char* const presets[] = {"0.25", "0.5", "1", "1.5", "2", "4"};
        // Half the time a preset, otherwise a speed in thousandths from 0.250 to 4.000;
        // std::to_string prints six decimals, so 1234 becomes "1.234000".
        const std::string speed =
            random() % 2 ? presets[random() % 6]
                         : std::to_string(std::uniform_int_distribution<int>(250, 4000)(random) / 1000.0);
        const char* pitch = random() % 2 ? "keep" : "follow";
        const char* container = random() % 2 ? "mp4" : "mov";
        run.description += "speed " + speed + ", pitch " + pitch + ", " + container;

        run.dir = m_options.work + QString("/%1").arg(index);
        QDir().mkpath(run.dir);
        // The input keeps its seed's extension, so the loader sees the same kind of file name as
        // the seed.
        run.input = run.dir + "/input." + QFileInfo(seed.path).suffix();
        run.output = run.dir + "/output." + container;
        QFile file(run.input);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();

        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray input = QFile::encodeName(run.input);
        const QByteArray output = QFile::encodeName(run.output);
        const QByteArray log = QFile::encodeName(run.dir + "/log");
        // The order matches runOne's arguments: input is args[2], output args[3], speed args[4],
        // pitch args[5].
        char* const argv[] = {const_cast<char*>(self.constData()),
                              const_cast<char*>("--run-one"),
                              const_cast<char*>(input.constData()),
                              const_cast<char*>(output.constData()),
                              const_cast<char*>(speed.c_str()),
                              const_cast<char*>(pitch),
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The log is truncated for each child, and stderr is pointed at the same file so refusals
        // and sanitizer reports land in one place.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Its own process group, so that a hang is stopped with everything it started.
        posix_spawnattr_setpgroup(&attributes, 0);
        // The flag is what makes the group setting take effect; group 0 means the child's own pid,
        // which is why kill(-pid) in reapOne reaches the whole group.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // When spawning fails the pid is -1, and reapOne finishes the run at once, which finish
        // counts as a hang.
        if (posix_spawn(&run.pid, self.constData(), &actions, &attributes, argv, environ) != 0)
            run.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        run.started = std::chrono::steady_clock::now();
        return run;
    }

    // Collects one finished or overdue child; false when none was ready.
    bool reapOne(std::vector<Run>& running) {
        for (auto it = running.begin(); it != running.end(); ++it) {
            int status = 0;
            bool hung = false;
            if (it->pid > 0) {
                const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
                if (done == 0) {
                    if (std::chrono::steady_clock::now() - it->started <
                        std::chrono::seconds(m_options.timeoutSeconds))
                        continue;
                    ::kill(-it->pid, SIGKILL);
                    ::waitpid(it->pid, &status, 0);
                    hung = true;
                }
            }
            finish(*it, status, hung);
            running.erase(it);
            return true;
        }
        return false;
    }

    void finish(const Run& run, int status, bool hung) {
        const std::string log = readText(run.dir + "/log");
        // Checked in order, so the first match wins: a child that printed a sanitizer report and
        // then exited 1 counts as a sanitizer report, not a refusal, and scratch files are checked
        // only for exits 0 and 1.
        Outcome outcome = Outcome::Refused;
        if (run.pid <= 0 || hung)
            outcome = Outcome::Hang;
        else if (hasSanitizerReport(log))
            outcome = Outcome::SanitizerReport;
        else if (WIFSIGNALED(status) || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
            outcome = Outcome::Crash;
        else if (!QDir(run.dir).entryList({".kivara-*"}, QDir::Files | QDir::Hidden).isEmpty())
            outcome = Outcome::ScratchLeft;
        else if (WEXITSTATUS(status) == 0)
            outcome = decodable(m_options.ffprobe, run.output) ? Outcome::Saved : Outcome::Undecodable;

        ++m_tally.outcomes[outcome];
        if (outcome == Outcome::Refused)
            ++m_tally.messages[log.substr(0, log.find('\n'))];
        const bool finding = outcome != Outcome::Saved && outcome != Outcome::Refused;
        if (finding) {
            const QString name = m_options.work + QString("/findings/%1").arg(run.index);
            // The input is copied beside a .txt holding the description, the outcome, the raw
            // waitpid status (not the exit code) and the whole log, all before the run folder is
            // removed below.
            QFile::copy(run.input, name + "." + QFileInfo(run.input).suffix());
            std::ofstream(QFile::encodeName(name + ".txt").constData())
                << "input " << run.index << ": " << run.description << "\n"
                << nameOf(outcome) << ", exit status " << status << "\n"
                << log;
            std::fprintf(stderr, "input %ld: %s (%s)\n", run.index, nameOf(outcome), run.description.c_str());
        }
        QDir(run.dir).removeRecursively();
        // Counts every input finished so far, so a line is printed at each hundredth finished
        // input of the run.
        const long done = m_tally.count(Outcome::Saved) + m_tally.count(Outcome::Refused) + findings();
        if (done % 100 == 0)
            std::fprintf(stderr, "%ld of %ld inputs, %ld findings\n", done, m_options.inputs, findings());
    }

    static const char* nameOf(Outcome outcome) {
        switch (outcome) {
        case Outcome::Saved:
            return "saved";
        case Outcome::Refused:
            return "refused with a message";
        case Outcome::Crash:
            return "crash";
        case Outcome::SanitizerReport:
            return "sanitizer report";
        case Outcome::Hang:
            return "hang";
        case Outcome::Undecodable:
            return "saved but undecodable";
        case Outcome::ScratchLeft:
            return "scratch file left";
        }
        // Not reached for any listed outcome; it keeps the function returning on every path.
        return "";
    }

    long findings() const {
        return m_tally.count(Outcome::Crash) + m_tally.count(Outcome::SanitizerReport) +
               m_tally.count(Outcome::Hang) + m_tally.count(Outcome::Undecodable) +
               m_tally.count(Outcome::ScratchLeft);
    }
    bool foundAnything() const { return findings() > 0; }

    void report() const {
        // Children start in index order and every started one is reaped before report runs, so
        // even after an interrupt the finished inputs are exactly first to first+total-1.
        const long total = m_tally.count(Outcome::Saved) + m_tally.count(Outcome::Refused) + findings();
        std::printf("kivara-fuzz: %ld inputs (numbers %ld to %ld, seed %llu) from %zu seed movies\n", total,
                    m_options.first, m_options.first + total - 1,
                    static_cast<unsigned long long>(m_options.seed), m_seeds.size());
        std::printf("  saved %ld, refused with a message %ld\n", m_tally.count(Outcome::Saved),
                    m_tally.count(Outcome::Refused));
        std::printf("  crashes %ld, sanitizer reports %ld, hangs over %d s %ld, saved but undecodable %ld, "
                    "scratch files left %ld\n",
                    m_tally.count(Outcome::Crash), m_tally.count(Outcome::SanitizerReport),
                    m_options.timeoutSeconds, m_tally.count(Outcome::Hang),
                    m_tally.count(Outcome::Undecodable), m_tally.count(Outcome::ScratchLeft));
        // std::map iterates in key order, so refusal messages are listed alphabetically, not by
        // count.
        for (const auto& [message, count] : m_tally.messages)
            std::printf("  %6ld x %s\n", count, message.c_str());
        if (foundAnything())
            std::printf("  findings in %s\n", qPrintable(m_options.work + "/findings"));
    }

    Options m_options;
    std::vector<Seed> m_seeds;
    Tally m_tally;
};

// An option missing its value fails the && and falls through to the final else, since it starts
// with '-', so the command line is refused; jobs and timeout are raised to at least 1.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--inputs" && (v = value()))
            options.inputs = std::atol(v);
        else if (arg == "--first" && (v = value()))
            options.first = std::atol(v);
        else if (arg == "--seed" && (v = value()))
            options.seed = std::strtoull(v, nullptr, 10);
        else if (arg == "--jobs" && (v = value()))
            options.jobs = std::max(1, std::atoi(v));
        else if (arg == "--timeout" && (v = value()))
            options.timeoutSeconds = std::max(1, std::atoi(v));
        else if (arg == "--work" && (v = value()))
            options.work = QFile::decodeName(v);
        else if (arg == "--ffprobe" && (v = value()))
            options.ffprobe = QFile::decodeName(v);
        else if (!arg.empty() && arg[0] != '-')
            options.seeds << QFile::decodeName(argv[i]);
        else
            return false;
    }
    // atol reads a non-number as 0, so a bad --inputs value is refused here.
    return options.inputs > 0 && options.first >= 0 && !options.seeds.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    // The child mode is checked first, so a child never parses driver options or loads seeds.
    if (argc > 1 && std::string(argv[1]) == "--run-one")
        return runOne(argc, argv);

    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::vector<Seed> seeds = loadSeeds(options.seeds);
    if (seeds.empty()) {
        std::fputs("kivara-fuzz: no seed movie could be read.\n", stderr);
        return 2;
    }
    if (options.work.isEmpty()) {
        // mkdtemp replaces the XXXXXX in place, and pattern then holds the new folder's path.
        char pattern[] = "/tmp/kivara-fuzz-XXXXXX";
        if (!::mkdtemp(pattern))
            return 2;
        options.work = QFile::decodeName(pattern);
    }
    // Each child sits in its own process group, so a Ctrl-C from the terminal reaches only the
    // driver; the children already running finish or time out and are counted in the report.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    return Driver(std::move(options), seeds).run();
}
