#pragma once

#include "CancelToken.h"
#include "Captions.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class EditedVideo;
class ExportSession;

// Writes an EditedVideo to a movie file without ever risking the destination: the movie is rendered
// into a hidden scratch file beside it, checked, and only then moved into place. One export at a
// time; make a new exporter for each save. Used on the GUI thread only.
class VideoExporter {
public:
    VideoExporter();
    ~VideoExporter();

    // Completes, or throws StrelError with a sentence for the user, MediaError with the library's or
    // system's message, or CancelledError after cancel(). `progress` is called on the calling
    // thread with fractions from 0 to 1, ending with exactly 1.0 on success and never 1.0 otherwise.
    QCoro::Task<void> exportVideo(std::shared_ptr<const EditedVideo> edit, QUrl destination, bool replacing,
                                  std::function<void(double)> progress);

    // The same, saving `captions` (findCaptions of the source, usually) beside the video: each retimed
    // through the edit's time map and named after the destination with its own tail. Each is read
    // before the render starts, written under a hidden scratch name, and moved into place only after
    // the video, over an existing file only when the video has just replaced one (saved in place of
    // the source, its captions are replaced too). A caption file that cannot be read or written never
    // fails the export: its outcome says why, one outcome per caption file in the order given. A
    // cancelled or failed export throws as above and leaves none of them.
    QCoro::Task<std::vector<CaptionOutcome>> exportVideo(std::shared_ptr<const EditedVideo> edit,
                                                         QUrl destination, bool replacing,
                                                         std::function<void(double)> progress,
                                                         std::vector<CaptionFile> captions);

    // Cancels the export under way; a later export starts afresh.
    void cancel() { m_cancel.cancel(); }

    // Renders below the caller's scheduling priority, for an application whose window must stay
    // responsive during the export; off by default.
    void setBackgroundPriority(bool on) { m_backgroundPriority = on; }

    // The check a written file must pass before it may replace anything: a video track, an audio track
    // when the edit has sound, and a duration within 0.25 s of the edit's. Throws StrelError.
    static void validate(const struct AssetInfo& written, const class Composition& composition);

private:
    CancelToken m_cancel; // of the export under way
    bool m_backgroundPriority = false;
};
