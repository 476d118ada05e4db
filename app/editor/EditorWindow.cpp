#include "EditorWindow.h"

#include "Captions.h"
#include "DropView.h"
#include "EditedVideo.h"
#include "EditorText.h"
#include "FailureMessage.h"
#include "FileReveal.h"
#include "PlayerView.h"
#include "SaveJob.h"
#include "SilenceFinder.h"
#include "SpeedSlider.h"
#include "StrelStyle.h"
#include "VideoSource.h"
#include "media/framework/Composition.h"
#include "media/framework/Worker.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QFileDialog>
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

constexpr auto sliderPause = std::chrono::milliseconds(180);
constexpr int presetIndexOfOne = 2;
// The speed pauses play at when the user asks for them to play faster.
constexpr double pauseSpeed = 4;

// Awaits a zero-tolerance seek of the player; resumes with whether it finished. The player always
// completes a seek later from the event loop, also when it is destroyed first.
struct SeekCompletion {
    Player* player;
    CMTime time;
    bool finished = false;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        player->seek(time, [this, waiting](bool done) {
            finished = done;
            waiting.resume();
        });
    }
    bool await_resume() const noexcept { return finished; }
};

QStringList presetLabels() {
    QStringList labels;
    for (double speed : EditorWindow::presetSpeeds())
        labels.append(Speed(speed).label());
    return labels;
}

} // namespace

EditorSituation editorSituation(bool hasSource, bool isLoading, bool isPreviewPending, bool hasEdit,
                                bool isExporting) {
    if (isExporting)
        return EditorSituation::Exporting;
    if (isLoading)
        return EditorSituation::Loading;
    if (!hasSource)
        return EditorSituation::Empty;
    if (isPreviewPending || !hasEdit)
        return EditorSituation::Pending;
    return EditorSituation::Ready;
}

// What one preview rebuild asks for, fixed when it is requested. The pitch is not among it: the task
// reads the checkbox once the slider's pause is over, and a change of the checkbox before then
// replaces the request anyway.
struct EditorWindow::RebuildRequest {
    bool debounce = false;
    std::shared_ptr<VideoSource> source;
    Speed speed{1};
    // The source's pauses, when they are to play faster.
    std::optional<SilenceSpeedup> silences;
    std::int64_t generation = 0;
    double position = 0; // on the source's timeline, in seconds
    bool resume = false;
    TaskHandle handle;
};

const std::vector<double>& EditorWindow::presetSpeeds() {
    static const std::vector<double> speeds{0.25, 0.5, 1, 1.5, 2, 4};
    return speeds;
}

EditorWindow::EditorWindow(std::function<void()> onShowSupport, PlayerOptions playerOptions, QObject* parent)
    : QObject(parent)
    , m_controls(buildEditorWindow(presetLabels()))
    , m_player(std::make_unique<Player>(std::move(playerOptions)))
    , m_finder(new SilenceFinder(this))
    , m_onShowSupport(std::move(onShowSupport)) {
    m_controls.playerView->setPlayer(m_player.get());
    wireControls();
    updateControls();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_controls.window->move(screen->availableGeometry().center() - m_controls.window->rect().center());
}

EditorWindow::~EditorWindow() {
    // The view frees its render context while the player still exists.
    delete m_controls.window;
}

void EditorWindow::wireControls() {
    const EditorControls& c = m_controls;
    QPointer<EditorWindow> self(this);
    c.dropView->onFiles = [self](const QList<QUrl>& files) {
        if (self)
            self->open(files);
    };
    connect(c.openButton, &QPushButton::clicked, this, &EditorWindow::chooseVideo);
    connect(c.supportButton, &QPushButton::clicked, this, &EditorWindow::showSupport);
    connect(c.slider, &SpeedSlider::speedChanged, this, &EditorWindow::sliderChanged);
    connect(c.presets, &StrelPresets::triggered, this, &EditorWindow::presetChanged);
    connect(c.pitch, &QCheckBox::toggled, this, &EditorWindow::pitchChanged);
    connect(c.silences, &QCheckBox::toggled, this, &EditorWindow::silencesChanged);
    connect(c.playButton, &QPushButton::clicked, this, &EditorWindow::togglePlayback);
    connect(c.saveButton, &QPushButton::clicked, this, &EditorWindow::save);
    connect(c.revealButton, &QPushButton::clicked, this, &EditorWindow::reveal);
    connect(c.cancelButton, &QPushButton::clicked, this, &EditorWindow::cancelExport);
    connect(m_player.get(), &Player::rateChanged, this, &EditorWindow::updatePlayButton);
    connect(m_finder, &SilenceFinder::finished, this, &EditorWindow::silencesFound);

    m_openAction = new QAction(QCoreApplication::translate("Editor", "Open Video…"), c.window);
    m_openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(m_openAction, &QAction::triggered, this, &EditorWindow::chooseVideo);
    m_saveAction = new QAction(QCoreApplication::translate("Editor", "Save As…"), c.window);
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_saveAction, &QAction::triggered, this, &EditorWindow::save);
    c.window->addAction(m_openAction);
    c.window->addAction(m_saveAction);

    c.window->shouldClose = [this] { return windowShouldClose(); };
    c.window->onSpace = [this] { togglePlayback(); };
    // Space plays the preview rather than pressing "Donate & Support".
    StrelStyle::holdFocus(c.window);
}

QMainWindow* EditorWindow::window() const {
    return m_controls.window;
}

void EditorWindow::showWindow() {
    QMainWindow* window = m_controls.window;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

QUrl EditorWindow::openedFile() const {
    return m_source ? m_source->url() : QUrl();
}

// ---------------------------------------------------------------------------------------------
// The situation and the controls

EditorSituation EditorWindow::situation() const {
    return editorSituation(m_source != nullptr, m_isLoading, m_isPreviewPending, m_edit != nullptr,
                           m_isExporting);
}

bool EditorWindow::in(std::initializer_list<EditorSituation> situations) const {
    return std::find(situations.begin(), situations.end(), situation()) != situations.end();
}

void EditorWindow::updateControls() {
    bool canEdit = false;      // the speed and the sound's choices
    bool previewReady = false; // playing and saving
    bool exporting = false;
    switch (situation()) {
    case EditorSituation::Empty:
    case EditorSituation::Loading:
        break;
    case EditorSituation::Pending:
        canEdit = true;
        break;
    case EditorSituation::Ready:
        canEdit = true;
        previewReady = true;
        break;
    case EditorSituation::Exporting:
        exporting = true;
        break;
    }
    const bool sound = canEdit && m_source->hasAudio();
    const EditorControls& c = m_controls;
    c.slider->setEnabled(canEdit);
    c.presets->setEnabled(canEdit);
    c.pitch->setEnabled(sound);
    c.silences->setEnabled(sound);
    c.saveButton->setEnabled(previewReady);
    c.openButton->setEnabled(!exporting);
    c.playButton->setEnabled(previewReady);
    c.playerView->setTransportEnabled(previewReady);
    c.cancelButton->setHidden(!exporting);
    c.playerView->setHidden(false);
}

void EditorWindow::updatePlayButton() {
    const bool paused = m_player->rate() == 0;
    m_controls.playButton->setText(paused ? QCoreApplication::translate("Editor", "Play Preview")
                                          : QCoreApplication::translate("Editor", "Pause Preview"));
    m_controls.playButton->setIcon(
        StrelStyle::symbol(paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill")));
}

void EditorWindow::showError(const QString& message) {
    auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kivara"), QStringLiteral("Kivara"),
                                  QMessageBox::Ok, m_controls.window);
    alert->setInformativeText(message);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void EditorWindow::showSupport() {
    if (m_onShowSupport)
        m_onShowSupport();
}

bool EditorWindow::windowShouldClose() {
    if (in({EditorSituation::Exporting})) {
        showError(QCoreApplication::translate("Editor", "Cancel the export before closing this window."));
        return false;
    }
    m_player->pause();
    m_finder->cancel();
    cancelTasks();
    return true;
}

void EditorWindow::cancelTasks() {
    if (m_loadTask)
        m_loadTask->cancel();
    if (m_previewTask)
        m_previewTask->cancel();
    // A save dialog still open would save the video that is being closed.
    if (m_exportTask)
        m_exportTask->abandon();
}

// ---------------------------------------------------------------------------------------------
// Opening

void EditorWindow::chooseVideo() {
    if (in({EditorSituation::Exporting}))
        return;
    auto* dialog = new QFileDialog(m_controls.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The filters' patterns are long (every case of each extension); the dialog shows their names.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(
        {nameFilter(QCoreApplication::translate("Editor", "Videos"), {"mp4", "mov", "m4v"}),
         nameFilter(QCoreApplication::translate("Editor", "MPEG-4 Movie"), {"mp4"}),
         nameFilter(QCoreApplication::translate("Editor", "QuickTime Movie"), {"mov"}),
         nameFilter(QCoreApplication::translate("Editor", "MPEG-4 Video"), {"m4v"})});
    QPointer<EditorWindow> self(this);
    connect(dialog, &QFileDialog::accepted, this, [self, dialog] {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (self && chosen.size() == 1)
            self->open(chosen);
    });
    dialog->open();
}

void EditorWindow::open(const QList<QUrl>& urls) {
    showWindow();
    if (in({EditorSituation::Exporting})) {
        showError(QCoreApplication::translate(
            "Editor", "Wait for the export to finish, or cancel it before opening another video."));
        return;
    }
    if (urls.size() != 1) {
        showError(QCoreApplication::translate("Editor", "Select one video at a time in your file manager."));
        return;
    }
    startLoading(urls.front());
}

void EditorWindow::startLoading(const QUrl& url) {
    cancelTasks();
    ++m_generation;
    m_player->pause();
    disconnect(m_itemObserver);
    m_player->replaceCurrentItem(std::nullopt);
    m_player->setCaptionFile({});

    m_source.reset();
    m_finder->reset(nullptr);
    m_edit.reset();
    m_outputURL.reset();
    m_isLoading = true;
    m_isPreviewPending = false;
    m_resumePreviewPlayback = false;

    const EditorControls& c = m_controls;
    c.nameLabel->setText(url.fileName());
    c.detailLabel->setText(QCoreApplication::translate("Editor", "Loading video…"));
    c.status->setText(QCoreApplication::translate("Editor", "Reading video and audio"));
    c.revealButton->hide();

    m_selectedSpeed = Speed(1);
    c.speedReadout->setText(m_selectedSpeed.label());
    c.slider->setLogValue(0);
    c.slider->setValueDescription(
        QCoreApplication::translate("Editor", "%1 speed").arg(m_selectedSpeed.label()));
    c.presets->setSelectedSegment(presetIndexOfOne);
    {
        const QSignalBlocker quiet(c.pitch);
        c.pitch->setChecked(true);
    }
    updateControls();

    TaskHandle handle;
    m_loadTask = handle;
    loadTask(QPointer<EditorWindow>(this), url, handle);
}

QCoro::Task<> EditorWindow::loadTask(QPointer<EditorWindow> self, QUrl url, TaskHandle handle) {
    if (!self)
        co_return;
    std::shared_ptr<VideoSource> source;
    QString captions;
    std::exception_ptr failure;
    try {
        auto loading = VideoSource::load(url);
        source = co_await std::move(loading);
        // The caption file beside it that the preview shows, as a player that loads them by name
        // will show the saved video's.
        auto finding = media::runOnWorker([path = url.toLocalFile()] {
            const std::vector<CaptionFile> found = findCaptions(path);
            const int shown = previewCaptionIndex(found);
            return shown < 0 ? QString() : found[std::size_t(shown)].path;
        });
        captions = co_await std::move(finding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (handle.isCancelled() || !self)
        co_return;
    if (source)
        self->loadSucceeded(std::move(source), captions);
    else
        self->loadFailed(failureMessage(failure));
}

void EditorWindow::loadSucceeded(std::shared_ptr<VideoSource> source, const QString& captions) {
    if (!in({EditorSituation::Loading}))
        return;
    m_player->setCaptionFile(captions);
    m_source = std::move(source);
    m_finder->reset(m_source);
    m_isLoading = false;
    const CGSize size = m_source->displaySize();
    m_controls.detailLabel->setText(sourceDetailText(size.width, size.height, m_source->hasAudio()));
    m_controls.status->setText(
        QCoreApplication::translate("Editor", "Preview your speed, then save a copy."));
    rebuildPreview(false);
}

void EditorWindow::loadFailed(const QString& message) {
    if (!in({EditorSituation::Loading}))
        return;
    m_isLoading = false;
    m_controls.detailLabel->setText(QCoreApplication::translate("Editor", "Couldn’t open video"));
    m_controls.status->setText(message);
    updateControls();
}

// ---------------------------------------------------------------------------------------------
// Live preview

void EditorWindow::sliderChanged() {
    if (!in({EditorSituation::Pending, EditorSituation::Ready}))
        return;
    const double speed = std::round(std::pow(2.0, m_controls.slider->logValue()) * 100) / 100;
    m_selectedSpeed = Speed(std::clamp(speed, Speed::minimum, Speed::maximum));
    rebuildPreview(true);
}

void EditorWindow::presetChanged() {
    const int index = m_controls.presets->selectedSegment();
    const auto& speeds = presetSpeeds();
    if (!in({EditorSituation::Pending, EditorSituation::Ready}) || index < 0 || index >= int(speeds.size()))
        return;
    m_selectedSpeed = Speed(speeds[std::size_t(index)]);
    rebuildPreview(false);
}

void EditorWindow::pitchChanged() {
    rebuildPreview(false);
}

void EditorWindow::silencesChanged() {
    rebuildPreview(false);
}

void EditorWindow::showSpeed(Speed x) {
    const EditorControls& c = m_controls;
    c.speedReadout->setText(x.label());
    c.slider->setValueDescription(QCoreApplication::translate("Editor", "%1 speed").arg(x.label()));
    c.slider->setLogValue(std::log2(x.value()));
    const auto& speeds = presetSpeeds();
    const auto preset = std::find(speeds.begin(), speeds.end(), x.value());
    c.presets->setSelectedSegment(preset == speeds.end() ? -1 : int(preset - speeds.begin()));
    c.durationLabel->setText(durationLine(x));
}

void EditorWindow::rebuildPreview(bool debounce) {
    if (!in({EditorSituation::Pending, EditorSituation::Ready}))
        return;
    const Speed x = m_selectedSpeed;
    showSpeed(x);

    const TimePitchAlgorithm requested =
        m_controls.pitch->isChecked() ? TimePitchAlgorithm::Spectral : TimePitchAlgorithm::Varispeed;
    const bool silences = silencesRequested();
    if (in({EditorSituation::Ready}) && m_edit->speed() == x && m_edit->algorithm() == requested &&
        (m_edit->silences().outcome != SilenceResult::Outcome::Off) == silences)
        return;

    if (m_previewTask)
        m_previewTask->cancel();
    ++m_generation;
    const bool resume = m_player->rate() != 0 || (m_isPreviewPending && m_resumePreviewPlayback);
    auto request = std::make_shared<RebuildRequest>();
    request->debounce = debounce;
    request->source = m_source;
    request->speed = x;
    request->generation = m_generation;
    request->position = sourcePosition();
    request->resume = resume;
    m_previewTask = request->handle;
    m_resumePreviewPlayback = resume;
    m_isPreviewPending = true;
    updateControls();
    if (silences) {
        if (!m_finder->isDone()) {
            // Pending until the pauses are known: their pass asks for this rebuild again when it ends.
            m_finder->start();
            return;
        }
        request->silences = silenceRequest();
    }
    rebuildTask(QPointer<EditorWindow>(this), std::move(request));
}

double EditorWindow::sourcePosition() const {
    const auto& item = m_player->currentItem();
    const double p = item ? item->sourceSeconds(m_player->currentTime()) : 0;
    return std::isfinite(p) && p >= 0 ? p : 0;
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
    const bool preservePitch = self->m_controls.pitch->isChecked();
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
    if (self->m_generation != request->generation)
        co_return;
    self->installEdit(std::move(edit));
    const auto& item = self->m_player->currentItem();
    const double end = std::max(item->duration().seconds() - 0.05, 0.0);
    const CMTime carried = item->itemTime(request->position);
    SeekCompletion seeking{self->m_player.get(),
                           carried.seconds() > end ? CMTime::fromSeconds(end, 1'000'000) : carried};
    co_await seeking;
    if (handle.isCancelled() || !self || self->m_generation != request->generation)
        co_return;
    self->rebuildCompleted(*request);
}

void EditorWindow::rebuildFailed(const QString& message) {
    if (!in({EditorSituation::Pending}))
        return;
    m_controls.status->setText(message);
    updateControls();
}

void EditorWindow::installEdit(std::shared_ptr<EditedVideo> edit) {
    if (!in({EditorSituation::Pending}))
        return;
    PlayerItem item = edit->playerItem();
    // Observed before it plays: a file that mpv refuses at once fails inside replaceCurrentItem.
    disconnect(m_itemObserver);
    m_itemObserver =
        connect(m_player.get(), &Player::itemStatusChanged, this,
                [this, serial = item.serial](Player::ItemStatus status) {
                    const auto& current = m_player->currentItem();
                    if (status == Player::ItemStatus::Failed && current && current->serial == serial)
                        m_controls.status->setText(previewStatus(m_edit->speed()));
                });
    m_edit = std::move(edit);
    m_player->replaceCurrentItem(std::move(item));
}

void EditorWindow::rebuildCompleted(const RebuildRequest& request) {
    if (!in({EditorSituation::Pending}))
        return;
    if (request.resume)
        m_player->play();
    m_resumePreviewPlayback = false;
    m_isPreviewPending = false;
    m_controls.status->setText(previewStatus(request.speed));
    // The line the plan gave may differ by the rounding of the edit's own length.
    if (m_edit->silences().outcome != SilenceResult::Outcome::Off)
        m_controls.durationLabel->setText(
            durationChangeText(m_source->duration().seconds(), m_edit->composition()->duration().seconds()));
    m_outputURL.reset();
    m_controls.revealButton->hide();
    updateControls();
}

QString EditorWindow::previewStatus(Speed x) const {
    if (m_player->itemStatus() == Player::ItemStatus::Failed) {
        const QString& error = m_player->itemError();
        return error.isEmpty() ? QCoreApplication::translate("Editor", "Preview couldn’t play this video.")
                               : error;
    }
    QString status = previewStatusText(x, m_source->hasAudio(), m_controls.pitch->isChecked());
    const QString silences = silenceStatusText(m_edit->silences(), m_source->frameRate());
    if (!silences.isEmpty())
        status += QStringLiteral(" \u00B7 ") + silences;
    return status;
}

void EditorWindow::togglePlayback() {
    if (!in({EditorSituation::Ready}))
        return;
    m_player->togglePlayback();
    updatePlayButton();
}

// ---------------------------------------------------------------------------------------------
// Pauses played faster: the choice, the pass over the sound it waits for, and the durations

bool EditorWindow::silencesRequested() const {
    return m_controls.silences->isChecked() && m_source && m_source->hasAudio();
}

SilenceSpeedup EditorWindow::silenceRequest() const {
    return SilenceSpeedup{Speed(pauseSpeed), m_finder->pauses()};
}

QString EditorWindow::durationLine(Speed x) const {
    const double d = m_source->duration().seconds();
    if (!silencesRequested())
        return durationChangeText(d, d / x.value());
    if (!m_finder->isDone())
        return QCoreApplication::translate("Editor", "Finding silences…");
    // What the edit will last, from the same plan the edit is made from.
    const SilencePlan plan = planSilences(x, silenceRequest(), m_source->frameRate());
    return durationChangeText(d, plan.map.saved(m_source->duration()).seconds());
}

void EditorWindow::silencesFound(const QString& failure) {
    if (!in({EditorSituation::Pending, EditorSituation::Ready}) || !silencesRequested())
        return;
    if (!failure.isEmpty()) {
        // Pending, as after a failed rebuild: the next change of a control tries again.
        m_controls.status->setText(failure);
        const double d = m_source->duration().seconds();
        m_controls.durationLabel->setText(durationChangeText(d, d / m_selectedSpeed.value()));
        return;
    }
    rebuildPreview(false);
}

// ---------------------------------------------------------------------------------------------
// Saving

void EditorWindow::save() {
    if (!in({EditorSituation::Ready}) || m_exportTask)
        return;
    m_player->pause();
    auto* job = new SaveJob(m_edit, m_controls.window, this);
    m_exportTask = job;
    connect(job, &SaveJob::nameChosen, this, &EditorWindow::nameChosen);
    connect(job, &SaveJob::dismissed, this, &EditorWindow::dropSaveJob);
    job->chooseName(m_controls.status);
}

void EditorWindow::nameChosen() {
    // The choice counts only for the edit it was made for, still the one the preview shows.
    if (!in({EditorSituation::Ready}) || !m_exportTask || m_exportTask->edit() != m_edit) {
        dropSaveJob();
        return;
    }
    SaveJob* job = m_exportTask;
    m_isExporting = true;
    if (m_previewTask)
        m_previewTask->cancel();
    m_controls.progress->setValue(0);
    m_controls.progress->show();
    m_controls.status->setText(QCoreApplication::translate("Editor", "Preparing export…"));
    updateControls();
    connect(job, &SaveJob::progressed, this, &EditorWindow::exportProgressed);
    connect(job, &SaveJob::ended, this, &EditorWindow::exportEnded);
    emit exportStarted(job);
    job->start();
}

void EditorWindow::exportProgressed(double fraction) {
    if (!in({EditorSituation::Exporting}))
        return;
    // A progress bar repaints at once on every new value; held back, it repaints with the status
    // text in one pass. Each pass composes the whole window with the preview's OpenGL picture,
    // which costs real time where OpenGL is drawn in software.
    QProgressBar* progress = m_controls.progress;
    progress->setUpdatesEnabled(false);
    progress->setValue(int(std::clamp(fraction, 0.0, 1.0) * progressSteps));
    progress->setUpdatesEnabled(true);
    m_controls.status->setText(savingText(fraction));
}

void EditorWindow::exportEnded() {
    if (!in({EditorSituation::Exporting}) || !m_exportTask)
        return;
    const SaveJob& job = *m_exportTask;
    const QUrl destination = job.destination();
    const bool reopen = job.replacedSource();
    switch (job.stage()) {
    case SaveJob::Stage::Saved:
        m_outputURL = destination;
        m_controls.status->setText(savedText(destination.fileName(), job.captions()));
        m_controls.revealButton->show();
        break;
    case SaveJob::Stage::Cancelled:
        m_controls.status->setText(
            QCoreApplication::translate("Editor", "Export cancelled. Existing files were preserved."));
        break;
    case SaveJob::Stage::Failed:
        m_controls.status->setText(
            QCoreApplication::translate("Editor", "Export failed: %1").arg(job.failure()));
        break;
    case SaveJob::Stage::ChoosingName:
    case SaveJob::Stage::Exporting:
        return;
    }
    dropSaveJob();
    m_isExporting = false;
    m_controls.progress->hide();
    if (reopen)
        open({destination});
    else
        updateControls();
}

void EditorWindow::dropSaveJob() {
    // Called from the job's own signals: it goes once they have returned.
    if (m_exportTask)
        m_exportTask->deleteLater();
    m_exportTask = nullptr;
}

void EditorWindow::cancelExport() {
    if (in({EditorSituation::Exporting}))
        m_exportTask->cancel();
}

void EditorWindow::reveal() {
    // Any situation: the button shows only while there is a saved file to show.
    if (m_outputURL)
        revealFile(*m_outputURL);
}
