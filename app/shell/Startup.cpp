/*
 * Decides at startup whether this process becomes the Kivara instance or ends early. beginStart
 * parses argv and prints help, version or usage errors, setting exitCode only when the process
 * should end here. Otherwise it takes the instance lock and tries to hand the paths to a running
 * Kivara. When none listens, the caller later calls listenAsTheInstance, which opens the server
 * and only then releases the lock, so a concurrent start finds the socket instead of also becoming
 * first.
 */
#include "Startup.h"

#include "CommandLine.h"
#include "Translations.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QByteArray currentFolder() {
    QByteArray folder(4096, '\0');
    // getcwd fails with ERANGE when the buffer is too short; the buffer then doubles, 4096 to 8192
    // and on. Any other error gives an empty folder.
    while (::getcwd(folder.data(), static_cast<size_t>(folder.size())) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        folder.resize(folder.size() * 2);
    }
    // Cuts the buffer at the terminating NUL.
    folder.truncate(static_cast<qsizetype>(std::strlen(folder.constData())));
    return folder;
}

void printTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

bool hasRelativePath(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // Options count here too, so "-h" makes the folder be read; with only absolute paths "/"
        // is passed instead.
        if (argv[i][0] != '/') {
            return true;
        }
    }
    return false;
}

// The texts printed before the window's application object exists come in the desktop's language
// too: a short-lived core application holds the translations while the process says its last words.
class StartLanguage {
public:
    StartLanguage()
        : m_application(m_argc, m_argv) {
        installDesktopTranslations(false);
    }

private:
    int m_argc = 1;
    // Six letters plus the terminating NUL.
    char m_name[7] = "kivara";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application;
};

} // namespace

Start beginStart(int argc, const char* const* argv) {
    Start start;
    const QByteArray folder = hasRelativePath(argc, argv) ? currentFolder() : QByteArray("/");
    const CommandLine commandLine = parseCommandLine(argc, argv, folder);
    switch (commandLine.action) {
    case CommandLine::Action::Help: {
        const StartLanguage language;
        printTo(stdout, helpText());
        start.exitCode = 0;
        return start;
    }
    case CommandLine::Action::Version:
        // Holds only the name and version, so no translations are loaded.
        printTo(stdout, versionText());
        start.exitCode = 0;
        return start;
    case CommandLine::Action::UsageError: {
        const StartLanguage language;
        // Read again, now in the user's language.
        const QString problem = parseCommandLine(argc, argv, folder).problem;
        printTo(stderr, QStringLiteral("kivara: %1\n%2\n")
                            .arg(problem, QCoreApplication::translate("Startup", "Try “kivara --help”.")));
        start.exitCode = 2;
        return start;
    }
    case CommandLine::Action::Run:
        break;
    }
    // Reached only when getcwd failed and a relative path was given; help, version and usage
    // errors are still answered.
    if (folder.isEmpty()) {
        const StartLanguage language;
        printTo(stderr, QStringLiteral("kivara: %1\n")
                            .arg(QCoreApplication::translate(
                                "Startup",
                                "the current folder cannot be read, so relative paths cannot be opened.")));
        start.exitCode = 1;
        return start;
    }
    start.paths = commandLine.paths;

    start.socketPath = instanceSocketPath();
    if (start.socketPath.isEmpty()) {
        return start;
    }
    start.lock = std::make_unique<InstanceLock>(start.socketPath);
    // A failed wait is ignored: the start goes on without the lock.
    start.lock->acquire();
    switch (handOverToRunningInstance(start.socketPath, start.paths)) {
    case HandOver::Done:
        start.exitCode = 0;
        return start;
    case HandOver::NoAnswer: {
        const StartLanguage language;
        printTo(stderr,
                QStringLiteral("kivara: %1\n")
                    .arg(QCoreApplication::translate("Startup", "Kivara is already running but did not "
                                                                "answer. Try again, or quit the running "
                                                                "Kivara first.")));
    }
        start.exitCode = 1;
        return start;
    case HandOver::NoInstance:
        // The lock stays held until listenAsTheInstance.
        return start;
    }
    return start;
}

void listenAsTheInstance(Start& start, InstanceServer& server) {
    if (!start.socketPath.isEmpty()) {
        QString problem;
        // A failed listen is not fatal: this Kivara runs, but later starts cannot reach it.
        if (!server.listen(start.socketPath, &problem)) {
            printTo(stderr, QStringLiteral("kivara: %1\n")
                                .arg(QCoreApplication::translate(
                                         "Startup", "files opened later will start another Kivara: %1")
                                         .arg(problem)));
        }
    }
    if (start.lock) {
        // Released only after listening, so a waiting start's hand-over then finds this instance.
        start.lock->release();
    }
}
