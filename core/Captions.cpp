/*
 * Finds the caption files beside a video by name, names their retimed copies and picks the one the
 * preview shows. captionTail is the one name test. findCaptions applies it to each entry of the
 * folder, drops an entry that a video with a longer base name also claims, and sorts the rest with
 * byName. captionDestination puts a tail under a new base name, and previewCaptionIndex ranks that
 * sorted list by the tags tagsOf takes from each tail.
 */
#include "Captions.h"

#include "CaptionFormats.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isOneOf(const QString& extension, std::initializer_list<QLatin1String> extensions) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](QLatin1String e) { return extension.compare(e, Qt::CaseInsensitive) == 0; });
}

// Videos whose captions may share a folder with the one being saved: Kivara's own and the other
// common ones, so that a caption file meant for one of them is not taken for another's.
bool isVideoName(const QString& fileName) {
    // suffix() is what follows the last dot, so "Talk.final.MKV" counts as a video.
    return isOneOf(QFileInfo(fileName).suffix(),
                   {QLatin1String("mp4"), QLatin1String("mov"), QLatin1String("m4v"), QLatin1String("mkv"),
                    QLatin1String("webm")});
}

QStringList tagsOf(const QString& tail) {
    QStringList parts = tail.split(QLatin1Char('.'));
    // The last part is the caption extension, not a tag: "de.forced.SRT" gives "de" and "forced",
    // and a bare "srt" gives none.
    parts.removeLast();
    return parts;
}

bool saysEnglish(const QString& tag) {
    const QString t = tag.toLower();
    return t == QLatin1String("en") || t == QLatin1String("eng") || t == QLatin1String("english") ||
           t.startsWith(QLatin1String("en-")) || t.startsWith(QLatin1String("en_"));
}

// By name as a file manager lists them: letters of either case together, then by case.
bool byName(const CaptionFile& a, const CaptionFile& b) {
    const QString nameA = QFileInfo(a.path).fileName();
    const QString nameB = QFileInfo(b.path).fileName();
    const int folded = nameA.compare(nameB, Qt::CaseInsensitive);
    // Names that are equal but for case fall back to a code-unit comparison, which puts "A.srt"
    // before "a.srt".
    return folded != 0 ? folded < 0 : nameA < nameB;
}

} // namespace

QString captionTail(const QString& videoFileName, const QString& fileName) {
    const QString prefix = QFileInfo(videoFileName).completeBaseName() + QLatin1Char('.');
    // The prefix carries the dot and is matched case-sensitively, so for "Lecture 3.mp4" neither
    // "Lecture 30.srt" nor "lecture 3.srt" matches.
    if (!fileName.startsWith(prefix))
        return {};
    const QString tail = fileName.mid(prefix.size());
    const QStringList parts = tail.split(QLatin1Char('.'));
    // An empty part means two dots in a row or a dot at the end: "Lecture 3..srt" splits its tail
    // into "" and "srt".
    const bool tagsNamed =
        std::none_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); });
    return tagsNamed && captions::formatOfExtension(parts.last()) ? tail : QString();
}

std::vector<CaptionFile> findCaptions(const QString& videoPath) {
    const QFileInfo video(videoPath);
    const QFileInfoList entries = video.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden);
    QStringList otherVideos;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() != video.fileName() && isVideoName(entry.fileName()))
            otherVideos << entry.fileName();
    }
    const int baseLength = int(video.completeBaseName().size());
    std::vector<CaptionFile> found;
    for (const QFileInfo& entry : entries) {
        const QString tail = captionTail(video.fileName(), entry.fileName());
        if (tail.isEmpty())
            continue;
        // Only longer base names compete. "Lecture 3.part 2.mp4" (16 characters) takes "Lecture
        // 3.part 2.en.srt" from "Lecture 3.mp4" (9), while "Lecture 3.mov" beside "Lecture 3.mp4"
        // has an equal length, so both keep the same captions.
        const bool anotherVideos =
            std::any_of(otherVideos.begin(), otherVideos.end(), [&](const QString& other) {
                return QFileInfo(other).completeBaseName().size() > baseLength &&
                       !captionTail(other, entry.fileName()).isEmpty();
            });
        if (!anotherVideos)
            found.push_back(CaptionFile{entry.absoluteFilePath(), tail});
    }
    std::sort(found.begin(), found.end(), byName);
    return found;
}

QString captionDestination(const QString& videoDestination, const QString& tail) {
    const QFileInfo info(videoDestination);
    return info.absoluteDir().filePath(info.completeBaseName() + QLatin1Char('.') + tail);
}

int previewCaptionIndex(const std::vector<CaptionFile>& captions) {
    const auto rank = [](const CaptionFile& file) {
        const QStringList tags = tagsOf(file.tail);
        const bool english = std::any_of(tags.begin(), tags.end(), saysEnglish);
        const bool forced = tags.contains(QLatin1String("forced"), Qt::CaseInsensitive);
        // English 0, English forced 1, other 2, other forced 3.
        return (english ? 0 : 2) + (forced ? 1 : 0);
    };
    int best = -1;
    for (int i = 0; i < int(captions.size()); ++i) {
        // Strict < keeps the earliest file of a rank, so name order breaks ties; an empty list
        // leaves -1.
        if (best < 0 || rank(captions[std::size_t(i)]) < rank(captions[std::size_t(best)]))
            best = i;
    }
    return best;
}
