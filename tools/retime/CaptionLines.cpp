/*
 * Turns the outcomes of a video's caption files into what is printed about them: the saved files'
 * tails for the "Saved" line, and a failure line for each of the rest.
 */
#include "CaptionLines.h"

#include "FailureLine.h"
#include "retime/RetimeText.h"

#include <QDir>
#include <QFileInfo>

QString captionSummary(const std::vector<CaptionOutcome>& outcomes) {
    QStringList tails;
    for (const CaptionOutcome& outcome : outcomes) {
        if (outcome.result == CaptionOutcome::Result::Saved)
            tails << outcome.source.tail;
    }
    //: The caption files saved with a video, by what follows its name: "captions: en.vtt, srt".
    return tails.isEmpty() ? QString() : RetimeText::tr("captions: %1").arg(tails.join(QStringLiteral(", ")));
}

QString besideTyped(const QString& typedFile, const QString& absolutePath) {
    const QString folder = QFileInfo(typedFile).path();
    const QString name = QFileInfo(absolutePath).fileName();
    // A bare typed name has path ".", and the caption is named alone; "./a.mp4" keeps its prefix:
    // a.mp4 gives "a.en.srt", ./a.mp4 gives "./a.en.srt".
    return folder == QLatin1String(".") && !typedFile.startsWith(QLatin1String("./"))
               ? name
               : QDir(folder).filePath(name);
}

QStringList captionProblems(const std::vector<CaptionOutcome>& outcomes, const QString& input,
                            const QString& output) {
    QStringList lines;
    for (const CaptionOutcome& outcome : outcomes) {
        if (outcome.result == CaptionOutcome::Result::Saved)
            continue;
        // Unread captions are named beside the input, the others beside the output.
        const QString& typed = outcome.result == CaptionOutcome::Result::NotRead ? input : output;
        lines << failureLine(besideTyped(typed, outcome.problemPath()), outcome.problem);
    }
    return lines;
}
