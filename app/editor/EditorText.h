#pragma once

// The texts the editor window derives from values: durations, the lines under the title, the
// progress. Plain functions, so that they can be checked without a window. The proposed file name is
// the core's (ProposedName.h), as kivara-retime proposes the same.

#include "Captions.h"
#include "SilenceSpeedup.h"
#include "Speed.h"

#include <QString>
#include <QStringList>

#include <vector>

// "1:15.3" under an hour (minutes, seconds, tenths), "1:00:00" from an hour on. Negative and
// not-a-number inputs read as 0.
QString durationText(double seconds);
// The duration label's "1:53.7 → 1:15.8": the source's duration, then the edit's.
QString durationChangeText(double source, double edited);

// "1920 × 1080  ·  Video + audio", or "… No audio"; the sizes truncated to whole numbers.
QString sourceDetailText(double width, double height, bool hasAudio);

// "1.5× speed · Original audio pitch", "… Pitch follows speed" or "… No audio".
QString previewStatusText(Speed speed, bool hasAudio, bool preservePitch);

// What came of playing the pauses faster, for the end of the status line: "Silences save 0:10.8",
// "No silences found", or why they play no faster ("At 60 fps, pauses play no faster than speech").
// `frameRate` is the video's.
QString silenceStatusText(const SilenceResult& result, double frameRate);
// Why the pauses play slower than `chosen` for them, the video's frame rate holding them under it: "At
// 60 fps, pauses play at most 2×". Empty when they play as chosen, or not at all.
QString pauseCapText(const SilenceResult& result, Speed chosen, double frameRate);

// The status line after a save of `fileName`: "Saved Lecture 3 — 1.5×.mp4"; "… with its captions"
// when caption files went along, every one; otherwise the first that did not, and why ("Saved
// Lecture 3 — 1.5×.mp4 · Lecture 3.de.srt: This is not a caption file: it holds binary data."),
// and how many more did not.
QString savedText(const QString& fileName, const std::vector<CaptionOutcome>& captions);

// "Saving… 42%": the fraction as a whole percentage, truncated toward zero.
QString savingText(double fraction);
// Progress is shown in whole percents wherever it shows (the progress bar, the task bar), so that it
// moves when the text does.
inline constexpr int progressSteps = 100;

// A file dialog's name filter for `extensions` (lower case, without the dot) that every case of
// them passes: "Videos (*.mp4 *.mov *.[mM][pP]4 *.[mM][oO][vV])". The desktop's own dialog may
// compare names case-sensitively (GTK does), so a phone's IMG_0001.MOV needs the classes; the
// plain patterns come first, as Qt's own save dialog puts the first one's extension on the name.
QString nameFilter(const QString& name, const QStringList& extensions);
