#pragma once

#include "EditorLayout.h"
#include "EditorState.h"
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
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QAction;
class QMainWindow;
class SilenceFinder;

// The controller of Kivara's one window: it opens a video, previews it retimed at the chosen speed
// and pitch mode, its pauses played faster when the user asks, and saves it.
//
// Its situation is one stored value (`EditorState`, each situation with what it holds) and the
// user's choices are fields beside it. Only the transitions below write them, each acting only in
// the situations it starts from, and each ends by asking `drawControls` to show the result: that one
// function draws every control, text and visibility alike, from the state and the choices
// ("Donate & Support" is always enabled). The save is a SaveJob, which the shell hears of through
// `exportStarted`; the job reports how it ended and the window words it.
//
// GUI thread only. Loading and preview rebuilds run as coroutines on the GUI thread that hold the
// controller through a QPointer, leave the thread only while they wait (for the core's workers, a
// timer or the player), and test their cancellation right after each wait before they change
// anything: a transition that leaves a situation cancels the task that situation held.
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

    EditorSituation situation() const { return situationOf(m_state); }
    bool isExporting() const { return situation() == EditorSituation::Exporting; }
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

    template <typename Situation>
    Situation* as() {
        return std::get_if<Situation>(&m_state);
    }
    template <typename Situation>
    const Situation* as() const {
        return std::get_if<Situation>(&m_state);
    }
    // The open video and the edit the player shows, in the situations that have them.
    std::shared_ptr<VideoSource> source() const;
    std::shared_ptr<EditedVideo> edit() const;
    // What stays of the last save, in the situations that have an open video.
    const editor::LastSave* lastSave() const;

    // Control actions: each records the user's choice, then acts on it.
    void showSupport();
    void sliderChanged();
    void presetChanged();
    void pitchChanged(bool keep);
    void silencesChanged(bool faster);
    void togglePlayback();
    void reveal();
    void cancelExport();
    bool windowShouldClose();

    void wireControls();
    void showError(const QString& message);

    // Draws every control from the state and the choices. Any situation, any number of times.
    void drawControls();
    void drawTexts();
    QString statusLine() const;
    QString durationLine() const;
    // The status line of a preview: the speed and sound, or why the preview cannot play.
    QString previewStatus(const EditedVideo& edit) const;
    QString saveOutcomeText(const SaveOutcome& outcome) const;

    // Cancels the tasks the situation holds (a save dialog still open would save the video that is
    // being closed); an export runs on. The situation itself stays.
    void cancelTasks();

    // Transitions, with the situations they start from.
    void startLoading(const QUrl& url); // any but Exporting → Loading
    void loadSucceeded(std::shared_ptr<VideoSource> source, const QString& captions); // Loading → Pending
    void loadFailed(const QString& message);                                          // Loading → Empty
    void rebuildPreview(bool debounce);                   // Pending, Ready → Pending (or unchanged)
    void rebuildFailed(const QString& message);           // Pending → Pending
    void installEdit(std::shared_ptr<EditedVideo> edit);  // Pending → Pending
    void rebuildCompleted(const RebuildRequest& request); // Pending → Ready
    void silencesFound(const QString& failure);           // Pending → Pending; Ready
    void nameChosen(SaveJob* job);                        // Ready → Exporting
    void saveDismissed(SaveJob* job);                     // Ready → Ready
    void exportProgressed(double fraction);               // Exporting → Exporting
    void exportEnded(SaveJob* job);                       // Exporting → Ready, or Loading

    // Whether the preview and the save are to play the pauses faster.
    bool silencesRequested() const;
    // The request to play the opened video's pauses faster, once they are found.
    SilenceSpeedup silenceRequest() const;
    // Where the preview is, in seconds of the source.
    double sourcePosition() const;

    static QCoro::Task<> loadTask(QPointer<EditorWindow> self, QUrl url, TaskHandle handle);
    static QCoro::Task<> rebuildTask(QPointer<EditorWindow> self,
                                     std::shared_ptr<const RebuildRequest> request);

    // The window and every control in it, as built; owned by the window.
    EditorControls m_controls;
    std::unique_ptr<Player> m_player;
    SilenceFinder* m_finder = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;

    EditorState m_state;
    EditorChoices m_choices;
    // How many preview rebuilds have started, for tests and benchmarks to count.
    std::int64_t m_rebuildsStarted = 0;
    QMetaObject::Connection m_itemObserver;
    std::function<void()> m_onShowSupport;
};
