#pragma once

#include "Player.h"
#include "Speed.h"
#include "editor/TaskHandle.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditedVideo;
class EditorFrame;
class PlayerView;
class QAction;
class QCheckBox;
class QLabel;
class QMainWindow;
class QProgressBar;
class SilenceFinder;
class SpeedSlider;
class StrelButton;
class StrelPresets;
class VideoExporter;
class VideoSource;

// The controller of Kivara's one window: it opens a video, previews it retimed at the chosen speed
// and pitch mode, its pauses played faster when the user asks, and saves it. Its flags describe five
// situations (Empty, Loading, Pending, Ready, Exporting); updateControls derives every control's enabled and
// hidden state from them.
//
// GUI thread only. Loading, preview rebuilds and the export run as coroutines on the GUI thread that
// hold the controller through a QPointer, leave the thread only while they wait (for the core's
// workers, a timer or the player), and test their cancellation, and for rebuilds the generation,
// right after each wait before they change anything.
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
    // The save dialog; does nothing unless a preview is ready.
    void save();
    bool isExporting() const { return m_isExporting; }

    // "Open Video…" (Ctrl+O) and "Save As…" (Ctrl+S), already active in the window; a menu may
    // show these same actions.
    QAction* openAction() const { return m_openAction; }
    QAction* saveAction() const { return m_saveAction; }

    // For the end of the process: cancels a running export and calls `done` once the export has
    // ended and removed its scratch file; at once when no export runs.
    void abandonExport(std::function<void()> done);

signals:
    void exportingChanged(bool exporting);

private:
    friend struct EditorTestAccess;
    struct RebuildRequest;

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

    void wireControls();
    void updateControls();
    void updatePlayButton();
    void showError(const QString& message);

    void rebuildPreview(bool debounce);
    void beginExport(std::shared_ptr<const EditedVideo> edit, QUrl destination);

    // The tasks' steps after their waits, once the task has found that it still applies.
    void loadSucceeded(std::shared_ptr<VideoSource> source);
    void loadFailed(const QString& message);
    void rebuildFailed(const QString& message);
    void installEdit(const RebuildRequest& request, std::shared_ptr<EditedVideo> edit);
    void rebuildCompleted(const RebuildRequest& request);
    void showProgress(double fraction);
    void exportSucceeded(const QUrl& destination, const QUrl& sourceURL);
    void exportFailed(const QString& status);
    void exportEnded();
    void silencesFound(const QString& failure);
    // Tells the desktop how a long export ended when the window is not the one the user looks at.
    void noticeIfAway(const QString& summary, const QString& body, const QUrl& file);
    // Whether the preview and the save are to play the pauses faster.
    bool silencesRequested() const;
    // The duration line for speed `x`: the source's length and the saved one.
    QString durationLine(Speed x) const;

    static QCoro::Task<> loadTask(QPointer<EditorWindow> self, QUrl url, TaskHandle handle);
    static QCoro::Task<> rebuildTask(QPointer<EditorWindow> self,
                                     std::shared_ptr<const RebuildRequest> request);
    static QCoro::Task<> exportTask(QPointer<EditorWindow> self, std::shared_ptr<VideoExporter> exporter,
                                    std::shared_ptr<const EditedVideo> edit, QUrl destination,
                                    TaskHandle handle);

    // The window and its controls, owned by the window.
    EditorFrame* m_window = nullptr;
    PlayerView* m_playerView = nullptr;
    std::unique_ptr<Player> m_player;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_detailLabel = nullptr;
    QLabel* m_speedReadout = nullptr;
    SpeedSlider* m_slider = nullptr;
    QLabel* m_durationLabel = nullptr;
    QCheckBox* m_pitch = nullptr;
    QCheckBox* m_silences = nullptr;
    StrelButton* m_saveButton = nullptr;
    StrelButton* m_openButton = nullptr;
    StrelButton* m_supportButton = nullptr;
    StrelButton* m_revealButton = nullptr;
    StrelButton* m_cancelButton = nullptr;
    StrelButton* m_playButton = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    StrelPresets* m_presets = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;

    std::shared_ptr<VideoSource> m_source;
    std::shared_ptr<EditedVideo> m_edit;
    Speed m_appliedSpeed{1};
    Speed m_selectedSpeed{1};
    std::optional<TaskHandle> m_loadTask;
    std::optional<TaskHandle> m_previewTask;
    std::optional<TaskHandle> m_exportTask;
    std::shared_ptr<VideoExporter> m_exporter;
    SilenceFinder* m_finder = nullptr;
    QElapsedTimer m_exportClock;
    // An export that takes at least this long is told to the desktop when it ends out of sight.
    std::chrono::milliseconds m_noticeAfter{10000};
    std::int64_t m_generation = 0;
    bool m_isLoading = false;
    bool m_isPreviewPending = false;
    bool m_isExporting = false;
    std::optional<QUrl> m_outputURL;
    QMetaObject::Connection m_itemObserver;
    QMetaObject::Connection m_rateObserver;
    bool m_resumePreviewPlayback = false;
    std::function<void()> m_onShowSupport;

    // Who waits for the running export to end (abandonExport).
    std::vector<std::function<void()>> m_exportWaiters;
};
