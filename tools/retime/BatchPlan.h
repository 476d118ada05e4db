#pragma once

#include "Captions.h"
#include "Speed.h"

#include <QString>
#include <QStringList>

#include <vector>

// One file of a batch: where it is read from and where its retimed copy goes.
struct BatchItem {
    QString input;                     // as the user typed it: the name every message uses
    QString inputPath;                 // absolute
    QString output;                    // as shown to the user: the folder as typed, then the proposed name
    QString outputPath;                // absolute
    std::vector<CaptionFile> captions; // beside the input, to save beside the output
};

struct BatchPlan {
    std::vector<BatchItem> items;
    // One sentence per output name that two inputs would share (a video's, or a caption file's), or
    // that names one of the inputs: a batch with any of them must not start, or one file would
    // overwrite another's result or the source of a file still to come.
    QStringList clashes;
};

// Names each output as the window proposes it, in `outputDir` or, when that is empty, beside its
// input, and with `captions` finds the caption files beside each input. Reads the file system only
// to resolve symbolic links, so that two names of one file clash, and to find the captions.
BatchPlan planBatch(const QStringList& files, Speed speed, const QString& outputDir, bool captions);
