#pragma once

#include <QString>

#include <vector>

// Caption files kept beside a video, as download tools, course sites and meeting recorders leave them:
// "Lecture 3.en.vtt" beside "Lecture 3.mp4". Players load them by name, so a retimed copy of the video
// gets its own, moved through the edit's time map (VideoExporter::exportVideo with captions), saved
// under the copy's base name with the same tail: "Lecture 3 — 1.5×.en.vtt".
//
// Caption tracks inside a movie are another matter: VideoSource refuses a source that has them.

// One caption file beside a video.
struct CaptionFile {
    QString path; // absolute
    QString tail; // what follows the video's base name and its dot: "en.vtt", "srt", "de.forced.SRT"

    friend bool operator==(const CaptionFile&, const CaptionFile&) = default;
};

// The tail of `fileName` when it names a caption file of the video `videoFileName` (names only, no
// folders): the video's name without its extension, a dot, optional dot-separated tags (a language,
// "forced", "sdh", …) and a caption extension (captionExtensions) in any case. Empty when it does not:
// for "Lecture 3.mp4", "Lecture 3.en.vtt" gives "en.vtt"; "Lecture 30.srt", "Lecture 3.txt" and
// "Lecture 3..srt" give nothing.
QString captionTail(const QString& videoFileName, const QString& fileName);

// The caption files beside the video at `videoPath`, sorted by name. A file whose name fits a longer
// video name of the same folder is that video's ("Lecture 3.part 2.en.srt" belongs to "Lecture 3.part
// 2.mp4" when both videos are there). Lists the folder: blocks on the file system, any thread. A
// folder that cannot be listed has none.
std::vector<CaptionFile> findCaptions(const QString& videoPath);

// Where a caption file with `tail` goes beside a video saved at `videoDestination`: its name without
// the extension, a dot and the tail.
QString captionDestination(const QString& videoDestination, const QString& tail);

// The file the preview shows of `captions` (as findCaptions sorts them): the first whose tags say
// English ("en", "eng", "en-GB", "English", …, in any case) when there is one, else the first; a file
// tagged "forced" (only the parts in another language) after the others. -1 when there are none.
int previewCaptionIndex(const std::vector<CaptionFile>& captions);

// What became of one caption file in an export.
struct CaptionOutcome {
    enum class Result {
        Saved,    // at `savedPath`
        NotRead,  // the file beside the source could not be read as captions: `problem` says why
        NotSaved, // read, but not written at `savedPath`: `problem` says why (a file already there)
    };

    CaptionFile source;
    Result result = Result::Saved;
    QString savedPath; // where it was saved, or where it would have been
    QString problem;   // a sentence, empty when saved

    // The file the problem is about: the source's caption file when it could not be read, the one at
    // the destination when it could not be written.
    const QString& problemPath() const { return result == Result::NotRead ? source.path : savedPath; }
};
