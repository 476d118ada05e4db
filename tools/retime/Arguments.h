#pragma once

#include <QString>
#include <QStringList>

// kivara-retime's command line, read without judging the values: the speed is the core's to check.
struct RetimeArguments {
    QString speed = QStringLiteral("1");
    bool preservePitch = true;
    bool replace = false;
    bool quiet = false;
    bool help = false;
    QString outputDir; // empty without --output-dir
    QStringList files;

    // Two files and no --output-dir are an INPUT and its OUTPUT, as `cp a b` is; any other number of
    // files, or --output-dir, is a batch whose outputs are named as the window proposes.
    bool isBatch() const { return !outputDir.isEmpty() || files.size() != 2; }
};

// Reads `args` (the program's name first). Returns false with a sentence in `problem` on a usage
// error; `help` is set whenever -h or --help comes before "--", after which every argument is a
// file.
bool parseArguments(const QStringList& args, RetimeArguments& out, QString& problem);
