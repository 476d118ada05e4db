#pragma once

#include "Speed.h"

#include <QString>
#include <QStringList>

#include <vector>

// One file of a batch: where it is read from and where its retimed copy goes.
struct BatchItem {
    QString input;      // as the user typed it: the name every message uses
    QString inputPath;  // absolute
    QString output;     // as shown to the user: the folder as typed, then the proposed name
    QString outputPath; // absolute
};

struct BatchPlan {
    std::vector<BatchItem> items;
    // One sentence per output name that two inputs would share, or that names one of the inputs:
    // a batch with any of them must not start, or one file would overwrite another's result or the
    // source of a file still to come.
    QStringList clashes;
};

// Names each output as the window proposes it, in `outputDir` or, when that is empty, beside its
// input. Reads the file system only to resolve symbolic links, so that two names of one file clash.
BatchPlan planBatch(const QStringList& files, Speed speed, const QString& outputDir);
