#pragma once

#include "SingleInstance.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The start of the process, before any application object or window: the command line, and the
// hand-over of the files to a Kivara that already runs for this user.
struct Start {
    // Set when the process ends here: help, version, a usage error, or the files were handed over.
    std::optional<int> exitCode;
    // This instance's files, absolute, byte for byte.
    QList<QByteArray> paths;
    // Where this instance listens, once it has an application object; empty when it cannot.
    QString socketPath;
    // Held until this instance listens, so that no other start can take its place in between.
    std::unique_ptr<InstanceLock> lock;
};

// Answers --help and --version on standard output, usage errors on standard error, and hands the
// files to a running Kivara; each of these sets `exitCode`. Otherwise this process is the one
// Kivara, and the caller goes on with `listenAsTheInstance` once its application object exists.
Start beginStart(int argc, const char* const* argv);

// Listens for later starts and releases the start lock. On failure (rare: the runtime folder
// cannot be written) Kivara runs on without taking files from later starts.
void listenAsTheInstance(Start& start, InstanceServer& server);
