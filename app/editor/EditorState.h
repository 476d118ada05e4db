#pragma once

#include "SaveJob.h"
#include "Speed.h"
#include "TaskHandle.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

class EditedVideo;
class VideoSource;

// The editor's situation, stored as one value: each alternative holds what that situation needs and
// nothing else, so that no other combination can be written. Only the controller's transitions
// write it; every control is drawn from it (and from the user's choices, below).
namespace editor {

// No video: at the start, or after a file that could not be opened.
struct Empty {
    // The file that could not be opened and why; both empty at the start.
    QString fileName;
    QString failure;
};

// A file is being read and checked.
struct Loading {
    QString fileName;
    TaskHandle task;
};

// What stays from the last save of the video that is open: the file it wrote (shown by "Show in
// Folder") and how it ended (said on the status line until the next edit is in place).
struct LastSave {
    std::optional<QUrl> savedFile;
    std::optional<SaveOutcome> outcome;
};

// The choices ask for an edit that the player does not show yet: its rebuild waits out the
// slider's pause, runs, waits for the pauses of the sound, or failed.
struct Pending {
    std::shared_ptr<VideoSource> source;
    // The edit the player still shows; null until the first one is in place.
    std::shared_ptr<EditedVideo> edit;
    TaskHandle preview;
    // Playback resumes once the new edit is in place.
    bool resume = false;
    // Why the rebuild, or the pass over the sound it waits for, failed; the next change tries again.
    QString failure;
    LastSave lastSave;
};

// The player shows the edit the choices ask for.
struct Ready {
    std::shared_ptr<VideoSource> source;
    std::shared_ptr<EditedVideo> edit;
    LastSave lastSave;
    // The save whose dialog is open; the situation stays Ready until a name is chosen.
    QPointer<SaveJob> naming;
};

// The edit is being saved.
struct Exporting {
    std::shared_ptr<VideoSource> source;
    std::shared_ptr<EditedVideo> edit;
    SaveJob* job = nullptr; // the editor's child until it has ended
    // The fraction saved, once the export has said one.
    std::optional<double> progress;
    LastSave lastSave;
};

} // namespace editor

using EditorState =
    std::variant<editor::Empty, editor::Loading, editor::Pending, editor::Ready, editor::Exporting>;

// The situations' names, in the order of EditorState's alternatives.
enum class EditorSituation { Empty, Loading, Pending, Ready, Exporting };
inline EditorSituation situationOf(const EditorState& state) {
    return static_cast<EditorSituation>(state.index());
}

// What the user chose for the edit: kept across videos, except the speed and the pitch, which a new
// video starts at 1× with its pitch kept.
struct EditorChoices {
    Speed speed{1};
    bool keepPitch = true;
    // Play the pauses of the sound faster than speech.
    bool pausesFaster = false;
};
