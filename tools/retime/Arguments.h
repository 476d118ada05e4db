#pragma once

#include "Speed.h"

#include <QString>
#include <QStringList>

#include <optional>

// kivara-retime's command line. The speed is read by the core's own rules, here, so that one it
// refuses is a wrong command line like any other.
struct RetimeArguments {
    Speed speed{1};
    bool preservePitch = true;
    bool replace = false;
    bool quiet = false;
    bool captions = true; // the caption files beside each video are saved beside its new file
    bool help = false;
    bool version = false;
    std::optional<Speed> silenceSpeed; // pauses played faster than the speech, at least at `speed`
    QString outputDir;                 // empty without --output-dir
    QStringList files;

    // Two files and no --output-dir are an INPUT and its OUTPUT, as `cp a b` is; any other number of
    // files, or --output-dir, is a batch whose outputs are named as the window proposes.
    bool isBatch() const { return !outputDir.isEmpty() || files.size() != 2; }
};

// Reads `args` (the program's name first). Returns false with a sentence in `problem` on a usage
// error; `help` and `version` are set whenever -h, --help or --version come before "--", after which
// every argument is a file. Help and the version win over whatever else is wrong with the line.
bool parseArguments(const QStringList& args, RetimeArguments& out, QString& problem);
