#pragma once

// Starts a program with arguments given as raw bytes (QProcess would pass them through text), and
// waits for it while the test's event loop keeps running.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

struct RawProcess {
    pid_t pid = -1;

    // `environment` entries replace or add to the test's own environment. `outputFile` and
    // `errorFile`, when given, receive the standard output and error.
    static RawProcess start(const QByteArray& program, const QList<QByteArray>& arguments,
                            const QMap<QByteArray, QByteArray>& environment = {},
                            const QByteArray& workingFolder = {}, const QByteArray& outputFile = {},
                            const QByteArray& errorFile = {}) {
        QList<QByteArray> argumentBytes{program};
        argumentBytes += arguments;
        std::vector<char*> argv;
        for (QByteArray& argument : argumentBytes) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        QList<QByteArray> environmentBytes;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const QByteArray line(*entry);
            if (!environment.contains(line.left(line.indexOf('=')))) {
                environmentBytes.append(line);
            }
        }
        for (auto it = environment.begin(); it != environment.end(); ++it) {
            environmentBytes.append(it.key() + '=' + it.value());
        }
        std::vector<char*> envp;
        for (QByteArray& line : environmentBytes) {
            envp.push_back(line.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingFolder.isEmpty()) {
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
        }
        if (!outputFile.isEmpty()) {
            posix_spawn_file_actions_addopen(&actions, 1, outputFile.constData(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        if (!errorFile.isEmpty()) {
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        }
        RawProcess process;
        if (posix_spawn(&process.pid, program.constData(), &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            process.pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return process;
    }

    // The exit status, or nothing when the process did not end in time (it is then killed) or
    // ended by a signal.
    std::optional<int> wait(int timeoutMs = 15000) {
        int status = 0;
        const bool ended = QTest::qWaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        pid = -1;
        if (!WIFEXITED(status)) {
            return std::nullopt;
        }
        return WEXITSTATUS(status);
    }
};
