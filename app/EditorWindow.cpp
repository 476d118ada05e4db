/*
 * Drives a single-video speed editor: opening a file loads a VideoSource in a coroutine, then each
 * change of speed, pitch or silence option rebuilds an edited preview in another coroutine,
 * installs it into the player and seeks back to the matching moment. Newer requests supersede
 * older ones through two mechanisms: each open or rebuild cancels the previous TaskHandle and
 * increments m_generation, and the coroutines check both, plus that the window still exists, after
 * every suspension. The flags m_isLoading, m_isExporting and m_isPreviewPending decide through
 * updateControls which controls are enabled. A rebuild that needs pauses waits for the
 * SilenceFinder, whose finished signal goes to silencesFound.
 */
#include "EditorWindow.h"

#include "DropView.h"
#include "EditedVideo.h"
#include "FailureMessage.h"
#include "PlayerView.h"
#include "ProposedName.h"
#include "StrelError.h"
#include "StrelStyle.h"
#include "VideoExporter.h"
#include "VideoSource.h"
#include "editor/EditorLayout.h"
#include "editor/EditorText.h"
#include "editor/SilenceFinder.h"
#include "editor/SpeedSlider.h"
#include "media/framework/Composition.h"

#include <QAction>
#include <QCheckBox>
#include <QCoro/QCoroTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <exception>

namespace {

// Delay before a slider-driven rebuild starts building; a further slider move within it cancels
// the waiting task, so dragging only builds once the slider rests.
constexpr auto sliderPause = std::chrono::milliseconds(180);
// Position of 1× in presetSpeeds ({0.25, 0.5, 1, …}); open selects this segment when it resets the
// speed.
constexpr int presetIndexOfOne = 2;

// Awaits a zero-tolerance seek of the player; resumes with whether it finished. The player always
// completes a seek later from the event loop, also when it is destroyed first.
struct SeekCompletion {
    // The awaiter lives in the awaiting coroutine's frame, so the seek callback's captured this
    // stays valid until it resumes that coroutine.
    Player* player;
    CMTime time;
    bool finished = false;

    bool await_ready() const noexcept { return false; }
    // Returning void always suspends; the coroutine resumes inside the player's completion
    // callback, carrying its finished flag.
    void await_suspend(std::coroutine_handle<> waiting) {
        player->seek(time, [this, waiting](bool done) {
            finished = done;
            waiting.resume();
        });
    }
    bool await_resume() const noexcept { return finished; }
};

// Segment titles in the same order as presetSpeeds, so a segment index is also an index into the
// speeds.
QStringList presetLabels() {
    QStringList labels;
    for (double speed : EditorWindow::presetSpeeds())
        labels.append(Speed(speed).label());
    return labels;
}

} // namespace

// What one preview rebuild asks for, captured when it is requested.
struct EditorWindow::RebuildRequest {
    // Whether rebuildTask first sleeps for sliderPause.
    bool debounce = false;
    std::shared_ptr<VideoSource> source;
    Speed speed{1};
    // The source's pauses, when they are to play faster.
    std::optional<SilenceSpeedup> silences;
    // m_generation at request time; the finished edit is installed, and the seek completed, only
    // while the window's counter still equals it.
    std::int64_t generation = 0;
    double position = 0; // on the source's timeline, in seconds
    bool resume = false;
    // Shared with m_previewTask, so cancelling from the window reaches this task.
    TaskHandle handle;
};

const std::vector<double>& EditorWindow::presetSpeeds() {
    // Built once; the order fixes segment indices and presetIndexOfOne.
    static const std::vector<double> speeds{0.25, 0.5, 1, 1.5, 2, 4};
    return speeds;
}

EditorWindow::EditorWindow(std::function<void()> onShowSupport, PlayerOptions playerOptions, QObject* parent)
    : QObject(parent)
    , m_player(std::make_unique<Player>(std::move(playerOptions)))
    , m_onShowSupport(std::move(onShowSupport)) {
    // The built controls are copied into members; the drop view's callback is guarded by QPointer
    // so files dropped after the editor is gone are ignored.
    const EditorControls c = buildEditorWindow(presetLabels());
    m_window = c.window;
    m_playerView = c.playerView;
    m_nameLabel = c.nameLabel;
    m_detailLabel = c.detailLabel;
    m_speedReadout = c.speedReadout;
    m_slider = c.slider;
    m_durationLabel = c.durationLabel;
    m_pitch = c.pitch;
    m_silences = c.silences;
    m_saveButton = c.saveButton;
    m_openButton = c.openButton;
    m_supportButton = c.supportButton;
    m_revealButton = c.revealButton;
    m_cancelButton = c.cancelButton;
    m_playButton = c.playButton;
    m_status = c.status;
    m_progress = c.progress;
    m_presets = c.presets;
    m_playerView->setPlayer(m_player.get());
    m_finder = new SilenceFinder(this);
    connect(m_finder, &SilenceFinder::finished, this, &EditorWindow::silencesFound);

    QPointer<EditorWindow> self(this);
    c.dropView->onFiles = [self](const QList<QUrl>& files) {
        if (self)
            self->open(files);
    };
    wireControls();
    updateControls();
    // Keeps the play button's label in step with rate changes that come from anywhere, not only
    // from togglePlayback.
    m_rateObserver = connect(m_player.get(), &Player::rateChanged, this, &EditorWindow::updatePlayButton);
    // Centers the window in the primary screen's available area; skipped when there is no primary
    // screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
}

EditorWindow::~EditorWindow() {
    // The view frees its render context while the player still exists.
    delete m_window;
}

void EditorWindow::wireControls() {
    connect(m_openButton, &QPushButton::clicked, this, &EditorWindow::chooseVideo);
    connect(m_supportButton, &QPushButton::clicked, this, &EditorWindow::showSupport);
    connect(m_slider, &SpeedSlider::speedChanged, this, &EditorWindow::sliderChanged);
    connect(m_presets, &StrelPresets::triggered, this, &EditorWindow::presetChanged);
    connect(m_pitch, &QCheckBox::toggled, this, &EditorWindow::pitchChanged);
    connect(m_silences, &QCheckBox::toggled, this, &EditorWindow::silencesChanged);
    connect(m_playButton, &QPushButton::clicked, this, &EditorWindow::togglePlayback);
    connect(m_saveButton, &QPushButton::clicked, this, &EditorWindow::save);
    connect(m_revealButton, &QPushButton::clicked, this, &EditorWindow::reveal);
    connect(m_cancelButton, &QPushButton::clicked, this, &EditorWindow::cancelExport);

    // Parented to the window; the application's File menu adds these same actions, so each
    // shortcut has one owner.
    m_openAction = new QAction(QStringLiteral("Open Video\u2026"), m_window);
    m_openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(m_openAction, &QAction::triggered, this, &EditorWindow::chooseVideo);
    m_saveAction = new QAction(QStringLiteral("Save As\u2026"), m_window);
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_saveAction, &QAction::triggered, this, &EditorWindow::save);
    m_window->addAction(m_openAction);
    m_window->addAction(m_saveAction);

    // Closing is refused while exporting, through windowShouldClose.
    m_window->shouldClose = [this] { return windowShouldClose(); };
    // Space only toggles when the play button is enabled, that is when a preview is ready.
    m_window->onSpace = [this] {
        if (m_playButton->isEnabled())
            togglePlayback();
    };
    // Space plays the preview rather than pressing "Donate & Support".
    StrelStyle::holdFocus(m_window);
}

QMainWindow* EditorWindow::window() const {
    return m_window;
}

void EditorWindow::showWindow() {
    // showNormal takes a minimized window out of that state before it is raised.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Situations and controls

void EditorWindow::updateControls() {
    // canEdit needs a loaded source with no load or export running; previewReady also needs an
    // installed edit with no rebuild pending. Because canEdit is false without a source, the
    // hasAudio calls below never dereference an empty m_source.
    const bool canEdit = m_source && !m_isLoading && !m_isExporting;
    const bool previewReady = canEdit && m_edit && !m_isPreviewPending;
    m_slider->setEnabled(canEdit);
    m_presets->setEnabled(canEdit);
    m_pitch->setEnabled(canEdit && m_source->hasAudio());
    m_silences->setEnabled(canEdit && m_source->hasAudio());
    m_saveButton->setEnabled(previewReady);
    m_openButton->setEnabled(!m_isExporting);
    m_playButton->setEnabled(previewReady);
    m_cancelButton->setHidden(!m_isExporting);
    m_playerView->setHidden(false);
}

void EditorWindow::updatePlayButton() {
    // A rate of zero means paused.
    const bool paused = m_player->rate() == 0;
    m_playButton->setText(paused ? QStringLiteral("Play Preview") : QStringLiteral("Pause Preview"));
    m_playButton->setIcon(
        StrelStyle::symbol(paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill")));
}

// A window-modal sheet opened without a nested event loop and deleted on close; nothing is shown
// when there is no window.
void EditorWindow::showError(const QString& message) {
    if (!m_window)
        return;
    auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kivara"), QStringLiteral("Kivara"),
                                  QMessageBox::Ok, m_window);
    alert->setInformativeText(message);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void EditorWindow::showSupport() {
    if (m_onShowSupport)
        m_onShowSupport();
}

// Otherwise stops playback and cancels the pause search, load and preview work, so none of it
// finishes against a closed window.
bool EditorWindow::windowShouldClose() {
    if (m_isExporting) {
        showError(QStringLiteral("Cancel the export before closing this window."));
        return false;
    }
    m_player->pause();
    m_finder->cancel();
    if (m_loadTask)
        m_loadTask->cancel();
    if (m_previewTask)
        m_previewTask->cancel();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Opening

void EditorWindow::chooseVideo() {
    // Ignored during an export.
    if (m_isExporting || !m_window)
        return;
    auto* dialog = new QFileDialog(m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The filters' patterns are long (every case of each extension); the dialog shows their names.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters({nameFilter(QStringLiteral("Videos"), {"mp4", "mov", "m4v"}),
                            nameFilter(QStringLiteral("MPEG-4 Movie"), {"mp4"}),
                            nameFilter(QStringLiteral("QuickTime Movie"), {"mov"}),
                            nameFilter(QStringLiteral("MPEG-4 Video"), {"m4v"})});
    QPointer<EditorWindow> self(this);
    // Only an accepted choice of exactly one URL is opened, and only while the editor still
    // exists.
    connect(dialog, &QFileDialog::accepted, this, [self, dialog] {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (self && chosen.size() == 1)
            self->open(chosen);
    });
    dialog->open();
}

void EditorWindow::open(const QList<QUrl>& urls) {
    // The window is shown first so the alerts below have a visible parent.
    showWindow();
    if (m_isExporting) {
        showError(
            QStringLiteral("Wait for the export to finish, or cancel it before opening another video."));
        return;
    }
    if (urls.size() != 1) {
        showError(QStringLiteral("Select one video at a time in your file manager."));
        return;
    }
    const QUrl url = urls.front();
    // Cancelling both tasks and incrementing the generation makes any load or rebuild still in
    // flight drop its result.
    if (m_loadTask)
        m_loadTask->cancel();
    if (m_previewTask)
        m_previewTask->cancel();
    ++m_generation;
    m_player->pause();
    // The old item's observer is cut before the item is removed, so its failure is not reported
    // for the new video.
    disconnect(m_itemObserver);
    m_player->replaceCurrentItem(std::nullopt);

    m_source.reset();
    m_finder->reset(nullptr);
    m_edit.reset();
    m_outputURL.reset();
    m_window->setWindowFilePath(QString());
    m_isLoading = true;
    m_isPreviewPending = false;
    m_resumePreviewPlayback = false;

    m_nameLabel->setText(url.fileName());
    m_detailLabel->setText(QStringLiteral("Loading video\u2026"));
    m_status->setText(QStringLiteral("Reading video and audio"));
    m_revealButton->hide();

    // Speed returns to 1×; the slider's log value for 1× is log2(1) = 0.
    m_selectedSpeed = Speed(1);
    m_appliedSpeed = Speed(1);
    m_speedReadout->setText(m_selectedSpeed.label());
    m_slider->setLogValue(0);
    m_slider->setValueDescription(m_selectedSpeed.label() + QStringLiteral(" speed"));
    m_presets->setSelectedSegment(presetIndexOfOne);
    {
        // Blocked so checking the box does not run pitchChanged.
        const QSignalBlocker quiet(m_pitch);
        m_pitch->setChecked(true);
    }
    updateControls();

    // The handle is stored before the coroutine starts, so a later open can cancel it.
    TaskHandle handle;
    m_loadTask = handle;
    loadTask(QPointer<EditorWindow>(this), url, handle);
}

// Parameters are taken by value so they outlive the suspension. An exception from loading is
// captured and turned into the failure text; after resuming, a cancelled load or a destroyed
// window drops the result.
QCoro::Task<> EditorWindow::loadTask(QPointer<EditorWindow> self, QUrl url, TaskHandle handle) {
    if (!self)
        co_return;
    std::shared_ptr<VideoSource> source;
    std::exception_ptr failure;
    try {
        auto loading = VideoSource::load(url);
        source = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (handle.isCancelled() || !self)
        co_return;
    if (source)
        self->loadSucceeded(std::move(source));
    else
        self->loadFailed(failureMessage(failure));
}

void EditorWindow::loadSucceeded(std::shared_ptr<VideoSource> source) {
    m_source = std::move(source);
    // The finder gets the source now, so a later silence request can start the pause search.
    m_finder->reset(m_source);
    m_isLoading = false;
    // The file the window shows, for whoever restarts Kivara (an update) to open it again.
    m_window->setWindowFilePath(m_source->url().toLocalFile());
    const CGSize size = m_source->displaySize();
    m_detailLabel->setText(sourceDetailText(size.width, size.height, m_source->hasAudio()));
    m_status->setText(QStringLiteral("Preview your speed, then save a copy."));
    // Builds the first preview at once; rebuildPreview also refreshes the controls.
    rebuildPreview(false);
}

void EditorWindow::loadFailed(const QString& message) {
    // m_source stays empty, so the editing controls stay disabled.
    m_isLoading = false;
    m_detailLabel->setText(QStringLiteral("Couldn\u2019t open video"));
    m_status->setText(message);
    updateControls();
}

// ---------------------------------------------------------------------------------------------
// Live preview

void EditorWindow::sliderChanged() {
    // The slider is logarithmic: speed = 2^logValue rounded to hundredths, e.g. logValue 0.585 →
    // 2^0.585 ≈ 1.4999 → 1.5, and −2 → 0.25; the result is then clamped to Speed's range.
    const double speed = std::round(std::pow(2.0, m_slider->logValue()) * 100) / 100;
    m_selectedSpeed = Speed(std::clamp(speed, Speed::minimum, Speed::maximum));
    rebuildPreview(true);
}

void EditorWindow::presetChanged() {
    const int index = m_presets->selectedSegment();
    const auto& speeds = presetSpeeds();
    // An index outside the presets, such as −1 when none is selected, is ignored.
    if (index < 0 || index >= int(speeds.size()))
        return;
    m_selectedSpeed = Speed(speeds[std::size_t(index)]);
    rebuildPreview(false);
}

void EditorWindow::pitchChanged() {
    rebuildPreview(false);
}

void EditorWindow::rebuildPreview(bool debounce) {
    if (!m_source || m_isExporting)
        return;
    const Speed x = m_selectedSpeed;
    m_speedReadout->setText(x.label());
    m_slider->setValueDescription(x.label() + QStringLiteral(" speed"));
    m_slider->setLogValue(std::log2(x.value()));
    const auto& speeds = presetSpeeds();
    // Exact match: 1.5 from the slider selects its segment, while 1.49 selects none (−1).
    const auto preset = std::find(speeds.begin(), speeds.end(), x.value());
    m_presets->setSelectedSegment(preset == speeds.end() ? -1 : int(preset - speeds.begin()));
    m_durationLabel->setText(durationLine(x));

    const TimePitchAlgorithm requested =
        m_pitch->isChecked() ? TimePitchAlgorithm::Spectral : TimePitchAlgorithm::Varispeed;
    const bool silences = silencesRequested();
    // Nothing to rebuild when the installed edit already has this speed, algorithm and silence
    // state and no rebuild is pending.
    if (!m_isPreviewPending && m_edit && m_edit->speed() == x && m_edit->algorithm() == requested &&
        (m_edit->silences().outcome != SilenceResult::Outcome::Off) == silences)
        return;

    if (m_previewTask)
        m_previewTask->cancel();
    ++m_generation;
    // The player's time on the edited timeline becomes a source position: with a uniform map it is
    // multiplied by the applied speed (10 s at 2× → 20 s); otherwise the time map converts it. A
    // non-finite or negative result becomes 0, since the comparison is also false for NaN.
    const double t = m_player->currentTime().seconds();
    double p = std::isfinite(t) ? t * m_appliedSpeed.value() : 0;
    if (m_edit && !m_edit->composition()->timeMap().isUniform() && std::isfinite(t))
        p = m_edit->composition()->timeMap().source(m_player->currentTime()).seconds();
    if (!(p >= 0))
        p = 0;
    // Playback resumes if it is playing now, or if a superseded pending rebuild was going to
    // resume it.
    const bool resume = m_player->rate() != 0 || (m_isPreviewPending && m_resumePreviewPlayback);
    m_resumePreviewPlayback = resume;
    m_isPreviewPending = true;
    updateControls();

    auto request = std::make_shared<RebuildRequest>();
    request->debounce = debounce;
    request->source = m_source;
    request->speed = x;
    request->generation = m_generation;
    request->position = p;
    request->resume = resume;
    m_previewTask = request->handle;
    if (silences) {
        if (!m_finder->isDone()) {
            // Pending until the pauses are known: their pass asks for this rebuild again when it ends.
            m_finder->start();
            return;
        }
        // Pauses play at a fixed 4×.
        request->silences = SilenceSpeedup{Speed(4), m_finder->pauses()};
    }
    rebuildTask(QPointer<EditorWindow>(this), std::move(request));
}

QCoro::Task<> EditorWindow::rebuildTask(QPointer<EditorWindow> self,
                                        std::shared_ptr<const RebuildRequest> request) {
    if (!self)
        co_return;
    const TaskHandle& handle = request->handle;
    if (request->debounce) {
        auto waiting = QCoro::sleepFor(sliderPause);
        co_await std::move(waiting);
        if (handle.isCancelled() || !self)
            co_return;
    }
    // The pitch box is read when the build starts, not when the rebuild was requested.
    const bool preservePitch = self->m_pitch->isChecked();
    std::shared_ptr<EditedVideo> edit;
    std::exception_ptr failure;
    try {
        if (request->silences) {
            auto building = request->source->edit(request->speed, preservePitch, *request->silences);
            edit = co_await std::move(building);
        } else {
            auto building = request->source->edit(request->speed, preservePitch);
            edit = co_await std::move(building);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (handle.isCancelled() || !self)
        co_return;
    if (!edit) {
        self->rebuildFailed(failureMessage(failure));
        co_return;
    }
    // A build finished after a newer request or open is discarded without touching the player.
    if (self->m_generation != request->generation)
        co_return;
    self->installEdit(*request, std::move(edit));
    const double duration = self->m_edit->composition()->duration().seconds();
    const TimeMap& map = self->m_edit->composition()->timeMap();
    // The source position maps back to the new edit: uniform divides by the speed (20 s at 4× → 5
    // s). The target is clamped to 0.05 s before the end, e.g. a 3 s edit seeks to at most 2.95 s,
    // at timescale 600.
    const double carried = map.isUniform() ? request->position / request->speed.value()
                                           : map.saved(CMTime::fromSeconds(request->position, 600)).seconds();
    const double target = std::min(std::max(duration - 0.05, 0.0), carried);
    SeekCompletion seeking{self->m_player.get(), CMTime::fromSeconds(target, 600)};
    co_await seeking;
    // Checked again because another rebuild or open can start while the seek runs.
    if (handle.isCancelled() || !self || self->m_generation != request->generation)
        co_return;
    self->rebuildCompleted(*request);
}

void EditorWindow::rebuildFailed(const QString& message) {
    // Staying pending keeps save and play disabled and stops the next identical request from
    // returning early.
    m_isPreviewPending = true;
    m_status->setText(message);
    updateControls();
}

void EditorWindow::installEdit(const RebuildRequest& request, std::shared_ptr<EditedVideo> edit) {
    PlayerItem item = edit->playerItem();
    const std::uint64_t serial = item.serial;
    m_player->replaceCurrentItem(std::move(item));
    disconnect(m_itemObserver);
    // The observer remembers the item's serial, so a failure is shown only for the item currently
    // playing.
    m_itemObserver =
        connect(m_player.get(), &Player::itemStatusChanged, this,
                [this, serial](Player::ItemStatus status, const QString& error) {
                    const auto& current = m_player->currentItem();
                    if (status != Player::ItemStatus::Failed || !current || current->serial != serial)
                        return;
                    m_status->setText(
                        error.isEmpty() ? QStringLiteral("Preview couldn\u2019t play this video.") : error);
                });
    m_edit = std::move(edit);
    // The next rebuild converts the player's time to a source position with this speed.
    m_appliedSpeed = request.speed;
}

void EditorWindow::rebuildCompleted(const RebuildRequest& request) {
    // Playback restarts only after the seek has landed.
    if (request.resume)
        m_player->play();
    m_resumePreviewPlayback = false;
    m_isPreviewPending = false;
    QString status = previewStatusText(request.speed, m_source->hasAudio(), m_pitch->isChecked());
    const QString silences = silenceStatusText(m_edit->silences(), m_source->frameRate());
    if (!silences.isEmpty())
        status += QStringLiteral(" \u00B7 ") + silences;
    m_status->setText(status);
    // The line the plan gave may differ by the rounding of the edit's own length.
    if (m_edit->silences().outcome != SilenceResult::Outcome::Off)
        m_durationLabel->setText(
            durationChangeText(m_source->duration().seconds(), m_edit->composition()->duration().seconds()));
    // The last saved output is forgotten and its Reveal button hidden.
    m_outputURL.reset();
    m_revealButton->hide();
    updateControls();
}

void EditorWindow::togglePlayback() {
    // The button is updated immediately as well as through the rate observer.
    m_player->togglePlayback();
    updatePlayButton();
}
