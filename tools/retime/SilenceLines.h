#pragma once

#include "CancelToken.h"
#include "Speed.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class EditedVideo;
class VideoSource;

// The edit kivara-retime saves: the plain retime, or with `silenceSpeed` the pauses found in the
// source's sound played at that speed (finding them is a pass over the sound, which `cancel` stops).
QCoro::Task<std::shared_ptr<EditedVideo>> editFor(std::shared_ptr<VideoSource> source, Speed speed,
                                                  bool preservePitch, std::optional<Speed> silenceSpeed,
                                                  CancelToken cancel);

// What a file whose pauses were asked to play faster got instead, as a line about `name`: a source
// without sound, or a frame rate that leaves the pauses no faster than the speech. Empty when the
// pauses play faster, or nothing was asked.
QString silenceNotice(const QString& name, const VideoSource& source, const EditedVideo& edit);

// "12:00 → 6:41; silences saved 1:19": the source's length, the saved file's, and what the faster
// pauses took off. Whole seconds, "1:02:03" from an hour on.
QString silenceSummary(const VideoSource& source, const EditedVideo& edit);
