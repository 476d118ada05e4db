#pragma once

// Kivara's command line: `kivara [FILE…]`, as the desktop file starts it (Exec=kivara %F), plus
// --help and --version. It is read from the raw argv before Qt sees it, so that file names are
// kept byte for byte and none of them is taken for one of Qt's own options.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    // Absolute paths, the arguments' own bytes with the current folder put in front of relative ones.
    QList<QByteArray> paths;
    // For UsageError: what was wrong.
    QString problem;
};

// Every argument is a file except "-h"/"--help", "-v"/"--version" and "--", after which every
// argument is a file even when it starts with a dash. A lone "-" is a file. Any other argument
// starting with a dash is a usage error. `currentFolder` is the absolute folder that relative
// paths are relative to.
CommandLine parseCommandLine(int argc, const char* const* argv, const QByteArray& currentFolder);

QString helpText();
QString versionText();

// A file URL for an absolute path given as bytes. A path that is valid UTF-8 gives exactly the URL
// of QUrl::fromLocalFile; the bytes of any other path are kept percent-encoded in the URL's path,
// and localPathBytes gives them back.
QUrl fileUrlFromPath(const QByteArray& path);
QByteArray localPathBytes(const QUrl& url);
