#pragma once

#include "EditorLayout.h"
#include "Player.h"
#include "SilenceSpeedup.h"
#include "Speed.h"
#include "TaskHandle.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class EditedVideo;
class QAction;
class QMainWindow;
class SaveJob;
class SilenceFinder;
class VideoSource;

// The editor's situation, named from its fields exactly as this table has it; no other combination
// of them occurs.
//
//   situation   source   isLoading   isPreviewPending   edit     isExporting
//   Empty       absent   false       false              absent   false
//   Loading     absent   true        false              absent   false
//   Pending     present  false       true               any      false
//   Ready       present  false       false              present  false
//   Exporting   present  false       false              present  true
enum class EditorSituation { Empty, Loading, Pending, Ready, Exporting };
EditorSituation editorSituation(bool hasSource, bool isLoading, bool isPreviewPending, bool hasEdit,
                                bool isExporting);

// The controller of Kivara's one window: it opens a video, previews it retimed at the chosen speed
// and pitch mode, its pauses played faster when the user asks, and saves it.
//
// Its fields change only in the transitions below, each of which acts only in the situations it
// starts from (`situation()` against the table above) and ends in updateControls, which enables,
// disables, shows or hides every control that depends on the situation from the situation alone
// ("Donate & Support" is always enabled; "Show in Folder" and the progress bar follow the save).
// The save is a SaveJob, which the shell hears of through `exportStarted`.
//
// GUI thread only. Loading and preview rebuilds run as coroutines on the GUI thread that hold the
// controller through a QPointer, leave the thread only while they wait (for the core's workers, a
// timer or the player), and test their cancellation, and for rebuilds the generation, right after
// each wait before they change anything.
class EditorWindow : public QObject {
    Q_OBJECT

public:
    // The six preset speeds, in the order the presets row shows them; 1× is index 2.
    static const std::vector<double>& presetSpeeds();

    // Builds the window, not shown. `onShowSupport` runs when "Donate & Support" is clicked. Throws
    // std::runtime_error when the preview player cannot start.
    explicit EditorWindow(std::function<void()> onShowSupport, PlayerOptions playerOptions = {},
                          QObject* parent = nullptr);
    ~EditorWindow() override;

    // The one window. It is never destroyed while the editor lives: closing only hides it.
    QMainWindow* window() const;
    // Shows the window, raises it and asks for the keyboard focus.
    void showWindow();

    // Opens the one video in `urls`; refusals (several files, an export running) are told in an
    // alert. Shows the window first, also for the refused calls.
    void open(const QList<QUrl>& urls);
    // The open dialog; does nothing while an export runs.
    void chooseVideo();
    // The save dialog; does nothing unless the preview is ready.
    void save();

    EditorSituation situation() const;
    bool isExporting() const { return m_isExporting; }
    // The video that is open, for opening it again after a restart; empty while none is.
    QUrl openedFile() const;

    // "Open Video…" (Ctrl+O) and "Save As…" (Ctrl+S), already active in the window; a menu may
    // show these same actions.
    QAction* openAction() const { return m_openAction; }
    QAction* saveAction() const { return m_saveAction; }

signals:
    // An export has begun: `job` reports its progress and its end, and lives until that end.
    void exportStarted(SaveJob* job);

private:
    friend struct EditorTestAccess;
    struct RebuildRequest;

    bool in(std::initializer_list<EditorSituation> situations) const;

    // Control actions.
    void showSupport();
    void sliderChanged();
    void presetChanged();
    void pitchChanged();
    void silencesChanged();
    void togglePlayback();
    void reveal();
    void cancelExport();
    bool windowShouldClose();

    // Cancels loading and the preview's rebuild, and closes a save dialog that is still open; an
    // export runs on.
    void cancelTasks();
    void wireControls();
    void updateControls();
    void updatePlayButton();
    void showError(const QString& message);

    // Transitions, with the situations they start from.
    void startLoading(const QUrl& url); // any but Exporting → Loading
    void loadSucceeded(std::shared_ptr<VideoSource> source, const QString& captions); // Loading → Pending
    void loadFailed(const QString& message);                                          // Loading → Empty
    void rebuildPreview(bool debounce);                   // Pending, Ready → Pending (or unchanged)
    void rebuildFailed(const QString& message);           // Pending → Pending
    void installEdit(std::shared_ptr<EditedVideo> edit);  // Pending
    void rebuildCompleted(const RebuildRequest& request); // Pending → Ready
    void silencesFound(const QString& failure);           // Pending, Ready
    void nameChosen();                                    // Ready → Exporting
    void exportProgressed(double fraction);               // Exporting
    void exportEnded();                                   // Exporting → Ready, or Loading
    void dropSaveJob();

    // The speed readout, slider, presets and duration line for speed `x`.
    void showSpeed(Speed x);
    // Whether the preview and the save are to play the pauses faster.
    bool silencesRequested() const;
    // The request to play the opened video's pauses faster, once they are found.
    SilenceSpeedup silenceRequest() const;
    // The duration line for speed `x`: the source's length and the saved one.
    QString durationLine(Speed x) const;
    // Where the preview is, in seconds of the source.
    double sourcePosition() const;
    // The status line after a rebuild: the speed and sound, or why the preview cannot play.
    QString previewStatus(Speed x) const;

    static QCoro::Task<> loadTask(QPointer<EditorWindow> self, QUrl url, TaskHandle handle);
    static QCoro::Task<> rebuildTask(QPointer<EditorWindow> self,
                                     std::shared_ptr<const RebuildRequest> request);

    // The window and every control in it, as built; owned by the window.
    EditorControls m_controls;
    std::unique_ptr<Player> m_player;
    SilenceFinder* m_finder = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;

    // What the situation is derived from.
    std::shared_ptr<VideoSource> m_source;
    std::shared_ptr<EditedVideo> m_edit;
    bool m_isLoading = false;
    bool m_isPreviewPending = false;
    bool m_isExporting = false;
    std::optional<TaskHandle> m_loadTask;
    std::optional<TaskHandle> m_previewTask;
    // The save, from its dialog on (the editor is still Ready meanwhile) until it has ended.
    QPointer<SaveJob> m_exportTask;
    std::int64_t m_generation = 0;

    Speed m_selectedSpeed{1};
    std::optional<QUrl> m_outputURL;
    QMetaObject::Connection m_itemObserver;
    bool m_resumePreviewPlayback = false;
    std::function<void()> m_onShowSupport;
};
