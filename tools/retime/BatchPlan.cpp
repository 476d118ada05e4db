/*
 * Plans a batch retime. For each input it works out the output path from the proposed name, in the
 * chosen folder or else the input's own, and the caption files to save beside that output. Paths
 * are compared by identity, so two spellings of one file count as the same. Three hashes map
 * identities to item indexes to find outputs that collide, caption destinations that collide, and
 * outputs that would land on an input. Clashes are collected as sentences rather than ending the
 * plan, so all of them can be shown together.
 */
#include "BatchPlan.h"

#include "CaptionLines.h"
#include "ProposedName.h"
#include "retime/RetimeText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace {

// The one name of a file, whichever way it is written: links resolved as far as the path exists.
QString identity(const QString& absolutePath) {
    // For a file not made yet, the result is its folder's canonical path plus its name. If the
    // folder is missing too, the path is only cleaned, so "a/./b.mp4" and "a/b.mp4" still match.
    const QFileInfo info(absolutePath);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(absolutePath) : folder + QLatin1Char('/') + info.fileName();
}

QString quoted(const QString& name) {
    //: A file name quoted in a sentence, with the language's own quotation marks.
    return RetimeText::tr("“%1”").arg(name);
}

} // namespace

BatchPlan planBatch(const QStringList& files, Speed speed, const QString& outputDir, bool captions) {
    BatchPlan plan;
    QHash<QString, int> byOutput;
    QHash<QString, int> byInput;
    QHash<QString, int> byCaption;
    for (const QString& file : files) {
        BatchItem item;
        item.input = file;
        item.inputPath = QFileInfo(file).absoluteFilePath();
        const QString name = proposedFileName(QUrl::fromLocalFile(item.inputPath), speed);
        const QString folder = outputDir.isEmpty() ? QFileInfo(file).path() : outputDir;
        // An input given as a bare name keeps a bare output name, "name" rather than "./name", for
        // display in messages.
        item.output =
            folder == QLatin1String(".") && outputDir.isEmpty() ? name : QDir(folder).filePath(name);
        item.outputPath = QFileInfo(QDir(folder).absoluteFilePath(name)).absoluteFilePath();

        const QString key = identity(item.outputPath);
        // The first input to claim an output keeps it, and each later one adds a clash naming the
        // first. plan.items.size() taken before push_back is the index this item will get.
        if (const auto earlier = byOutput.constFind(key); earlier != byOutput.constEnd())
            plan.clashes << RetimeText::tr("%1 and %2 would both be saved as %3.")
                                .arg(quoted(plan.items[*earlier].input), quoted(file), quoted(item.output));
        else
            byOutput.insert(key, int(plan.items.size()));
        // Every input is recorded before the final loop, so an output that matches an input listed
        // later is still caught.
        byInput.insert(identity(item.inputPath), int(plan.items.size()));

        // "talk.mp4" and "talk.mov" share their captions, and would save them under one name.
        if (captions)
            item.captions = findCaptions(item.inputPath);
        // Only the first input to claim a caption destination is recorded. Each later one is
        // reported against it.
        for (const CaptionFile& caption : item.captions) {
            const QString saved = captionDestination(item.outputPath, caption.tail);
            const auto earlier = byCaption.constFind(identity(saved));
            if (earlier == byCaption.constEnd()) {
                byCaption.insert(identity(saved), int(plan.items.size()));
                continue;
            }
            plan.clashes << RetimeText::tr("%1 and %2 would both save captions as %3.")
                                .arg(quoted(plan.items[*earlier].input), quoted(file),
                                     quoted(besideTyped(item.output, saved)));
        }
        plan.items.push_back(item);
    }
    // This runs after every input is known, so item 1's output equal to item 3's input is found
    // too.
    for (const BatchItem& item : plan.items) {
        if (const auto other = byInput.constFind(identity(item.outputPath)); other != byInput.constEnd())
            plan.clashes << RetimeText::tr("%1 would be saved as %2, which is one of the videos to retime.")
                                .arg(quoted(item.input), quoted(plan.items[*other].input));
    }
    return plan;
}
