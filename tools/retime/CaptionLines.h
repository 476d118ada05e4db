#pragma once

#include "Captions.h"

#include <QString>
#include <QStringList>

#include <vector>

// "captions: en.vtt, de.srt": the tails of the caption files saved with a video, for its "Saved" line;
// empty when none was.
QString captionSummary(const std::vector<CaptionOutcome>& outcomes);

// A line for each caption file that was not saved, as failures are reported: the file the problem is
// about, named from the folder of `input` (for one that could not be read) or of `output` (for one
// that could not be written) as the user typed them, a colon and the reason.
QStringList captionProblems(const std::vector<CaptionOutcome>& outcomes, const QString& input,
                            const QString& output);

// `absolutePath`'s file name in the folder of `typedFile`, as the user typed that folder.
QString besideTyped(const QString& typedFile, const QString& absolutePath);
