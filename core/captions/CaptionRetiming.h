#pragma once

#include "CaptionFormats.h"
#include "media/framework/TimeMap.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace captions {

// The format a caption file's extension names, in any case; nothing for another extension.
std::optional<CaptionFormat> formatOfName(const QString& fileName);

// `content`, the whole of a caption file, with every time of its cues moved through `map`: each
// written in the file's own form and precision (SubRip hh:mm:ss,mmm; WebVTT [hh:]mm:ss.mmm, its
// timestamps inside cue text included; SSA/ASS h:mm:ss.cc), rounded to that precision, and every other
// byte as it was. A file that begins as another format declares itself ("WEBVTT", "[Script Info]") is
// read as that one, whatever its extension says. A cue that ended before it began ends where it begins.
// The durations inside ASS override tags (\fad, \move, \t, karaoke's \k) count from the event's own
// start and are kept as written, with the rest of the styling: a fade lasts as long as it did, and
// karaoke syllables keep the source's pace within their retimed line.
//
// Throws StrelError with a sentence saying why the content cannot be read as captions: binary data,
// not the format at all, or a time that cannot be read (with its line).
//
// FFmpeg reads and writes all of these formats, but not as written: its demuxers renumber SubRip cues
// and drop their coordinates, turn every line ending into LF and text into UTF-8, and its WebVTT muxer
// writes neither notes, nor STYLE or REGION blocks, nor the header's text; an ASS file comes back with
// its events sorted by time. So only the time fields are rewritten here, in place.
QByteArray retimeCaptions(const QByteArray& content, CaptionFormat format, const TimeMap& map);

} // namespace captions
