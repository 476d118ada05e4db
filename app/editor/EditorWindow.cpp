/*
 * Runs the editor window: it builds and wires the controls, and moves the single EditorState value
 * through its situations as a video is opened, previewed and saved. Opening runs startLoading,
 * then the loadTask coroutine, then loadSucceeded or loadFailed. Each change of a choice goes
 * through rebuildPreview into Pending; rebuildTask builds the edit, installs it, seeks back to the
 * same place in the source, and rebuildCompleted makes the situation Ready. Saving runs save, then
 * nameChosen into Exporting, then exportEnded back to Ready. Coroutines hold a QPointer to the
 * window and a CancelToken and stop after any await once either says so, so a superseded task
 * never writes the state.
 */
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
#include <QComboBox>
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <exception>

namespace {

// Delay before a slider-driven rebuild starts. A newer change cancels the waiting request, so only
// the slider's last position builds an edit.
constexpr auto sliderPause = std::chrono::milliseconds(180);

// Awaits a zero-tolerance seek of the player; resumes with whether it finished. The player always
// completes a seek later from the event loop, also when it is destroyed first.
struct SeekCompletion {
    Player* player;
    CMTime time;
    bool finished = false;

    bool await_ready() const noexcept { return false; }
    // The callback captures this. The awaiter lives in the coroutine's frame, which stays
    // suspended until the callback resumes it, so the pointer stays valid.
    void await_suspend(std::coroutine_handle<> waiting) {
        player->seek(time, [this, waiting](bool done) {
            finished = done;
            waiting.resume();
        });
    }
    bool await_resume() const noexcept { return finished; }
};

// Labels in the order of the speeds, so that a control's index maps straight back to the list it
// came from.
QStringList labels(const std::vector<double>& speeds) {
    QStringList labels;
    for (double speed : speeds)
        labels.append(Speed(speed).label());
    return labels;
}

} // namespace

// What one preview rebuild asks for, fixed when it is requested.
struct EditorWindow::RebuildRequest {
    // Set for slider changes only; rebuildTask then waits sliderPause before building.
    bool debounce = false;
    std::shared_ptr<VideoSource> source;
    Speed speed{1};
    bool keepPitch = true;
    // The source's pauses, when they are to play faster.
    std::optional<SilenceSpeedup> silences;
    double position = 0; // on the source's timeline, in seconds
    bool resume = false;
    // Taken from the Pending situation's preview handle. The task checks it after every await and
    // stops once a newer rebuild or a load has cancelled it.
    CancelToken handle;
};

// The order matters: presetChanged uses the selected segment's index into this list.
const std::vector<double>& EditorWindow::presetSpeeds() {
    static const std::vector<double> speeds{0.25, 0.5, 1, 1.5, 2, 4};
    return speeds;
}

// Indexed by the pause-speed combo box's position in pauseSpeedChanged.
const std::vector<double>& EditorWindow::pauseSpeeds() {
    static const std::vector<double> speeds{2, 3, 4};
    return speeds;
}

EditorWindow::EditorWindow(std::function<void()> onShowSupport, PlayerOptions playerOptions, QObject* parent)
    : QObject(parent)
    , m_controls(buildEditorWindow(labels(presetSpeeds()), labels(pauseSpeeds())))
    , m_player(std::make_unique<Player>(std::move(playerOptions)))
    , m_finder(new SilenceFinder(this))
    , m_onShowSupport(std::move(onShowSupport)) {
    m_controls.playerView->setPlayer(m_player.get());
    wireControls();
    // Draws the initial Empty situation before the window is first shown.
    drawControls();
    // Centres the window on the primary screen, when there is one.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_controls.window->move(screen->availableGeometry().center() - m_controls.window->rect().center());
}

EditorWindow::~EditorWindow() {
    // Nothing is drawn while the window goes: the player reports what its view's end does to it.
    m_player->disconnect(this);
    // The view frees its render context while the player still exists.
    delete m_controls.window;
}

void EditorWindow::wireControls() {
    const EditorControls& c = m_controls;
    // The drop view's callback checks self, so it does nothing once the window object is gone.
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
    connect(c.pauseSpeed, &QComboBox::activated, this, &EditorWindow::pauseSpeedChanged);
    connect(c.playButton, &QPushButton::clicked, this, &EditorWindow::togglePlayback);
    connect(c.saveButton, &QPushButton::clicked, this, &EditorWindow::save);
    connect(c.revealButton, &QPushButton::clicked, this, &EditorWindow::reveal);
    connect(c.cancelButton, &QPushButton::clicked, this, &EditorWindow::cancelExport);
    // A change of the player's rate redraws the controls, so the play button follows playback that
    // the player itself starts or stops.
    connect(m_player.get(), &Player::rateChanged, this, &EditorWindow::drawControls);
    connect(m_finder, &SilenceFinder::finished, this, &EditorWindow::silencesFound);

    m_openAction = new QAction(QCoreApplication::translate("Editor", "Open Video…"), c.window);
    m_openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(m_openAction, &QAction::triggered, this, &EditorWindow::chooseVideo);
    m_saveAction = new QAction(QCoreApplication::translate("Editor", "Save As…"), c.window);
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_saveAction, &QAction::triggered, this, &EditorWindow::save);
    c.window->addAction(m_openAction);
    c.window->addAction(m_saveAction);

    // The window asks windowShouldClose before closing; a false result keeps it open.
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
    // A minimized window is restored first. raise and activateWindow then bring it forward, as
    // when a video is opened from outside the window.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

QUrl EditorWindow::openedFile() const {
    // An empty URL means no video is open, either Empty or still Loading.
    const auto opened = source();
    return opened ? opened->url() : QUrl();
}

std::shared_ptr<VideoSource> EditorWindow::source() const {
    return std::visit(
        [](const auto& situation) -> std::shared_ptr<VideoSource> {
            // The requires-expression selects, at compile time, the alternatives that have a
            // source member; Empty and Loading yield null.
            if constexpr (requires { situation.source; })
                return situation.source;
            else
                return nullptr;
        },
        m_state);
}

std::shared_ptr<EditedVideo> EditorWindow::edit() const {
    return std::visit(
        [](const auto& situation) -> std::shared_ptr<EditedVideo> {
            // Empty and Loading yield null, and so does Pending until its first edit is installed.
            if constexpr (requires { situation.edit; })
                return situation.edit;
            else
                return nullptr;
        },
        m_state);
}

const editor::LastSave* EditorWindow::lastSave() const {
    return std::visit(
        [](const auto& situation) -> const editor::LastSave* {
            // The pointer points into m_state and is valid only until the next assignment to it.
            if constexpr (requires { situation.lastSave; })
                return &situation.lastSave;
            else
                return nullptr;
        },
        m_state);
}

void EditorWindow::showError(const QString& message) {
    // A window-modal alert that deletes itself when closed. open() returns at once, so the caller
    // carries on while it shows.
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
    // Closing is refused during an export. Otherwise playback, the pass over the sound and the
    // current situation's task are all stopped before the window goes.
    if (isExporting()) {
        showError(QCoreApplication::translate("Editor", "Cancel the export before closing this window."));
        return false;
    }
    m_player->pause();
    m_finder->cancel();
    cancelTasks();
    return true;
}

void EditorWindow::cancelTasks() {
    // Only the current situation's task is cancelled. An export is stopped only through
    // cancelExport, and the close is refused before reaching here while exporting.
    if (auto* loading = as<editor::Loading>())
        loading->task.cancel();
    else if (auto* pending = as<editor::Pending>())
        pending->preview.cancel();
    else if (auto* ready = as<editor::Ready>(); ready && ready->naming)
        ready->naming->abandon();
}

// ---------------------------------------------------------------------------------------------
// Opening

void EditorWindow::chooseVideo() {
    // The dialog would open a video that startLoading refuses during an export, so it is not shown
    // then.
    if (isExporting())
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
    // Only a single chosen file opens. self guards against the window having gone while the dialog
    // was open.
    connect(dialog, &QFileDialog::accepted, this, [self, dialog] {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (self && chosen.size() == 1)
            self->open(chosen);
    });
    dialog->open();
}

void EditorWindow::open(const QList<QUrl>& urls) {
    // The window is shown first, so that an error alert has a visible parent.
    showWindow();
    if (isExporting()) {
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
    if (isExporting())
        return;
    // The old situation's task is cancelled before m_state is replaced, so its coroutine sees the
    // cancellation and writes nothing.
    cancelTasks();
    m_player->pause();
    // The item observer is dropped before the item is cleared, so status changes of the old item
    // no longer redraw the controls.
    disconnect(m_itemObserver);
    m_player->replaceCurrentItem(std::nullopt);
    m_player->setCaptionFile({});
    // Forgets the previous video's pauses; the pass starts again in loadSucceeded.
    m_finder->reset(nullptr);

    // A new video starts at normal speed with its pitch kept; whether pauses play faster stays.
    m_choices.speed = Speed(1);
    m_choices.keepPitch = true;
    // The same token goes into the Loading situation and into the task, so cancelTasks reaches
    // this load.
    CancelToken handle;
    m_state = editor::Loading{url.fileName(), handle};
    drawControls();
    loadTask(QPointer<EditorWindow>(this), url, handle);
}

QCoro::Task<> EditorWindow::loadTask(QPointer<EditorWindow> self, QUrl url, CancelToken handle) {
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
            // A negative index means there is no caption file to preview, which the player
            // receives as an empty path.
            return shown < 0 ? QString() : found[std::size_t(shown)].path;
        });
        captions = co_await std::move(finding);
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancelled load is dropped here, even if it succeeded, because a newer load or a close has
    // taken over.
    if (handle.isCancelled() || !self)
        co_return;
    // A null source means the load threw, so the exception becomes the failure message.
    if (source)
        self->loadSucceeded(std::move(source), captions);
    else
        self->loadFailed(failureMessage(failure));
}

void EditorWindow::loadSucceeded(std::shared_ptr<VideoSource> source, const QString& captions) {
    // A result that arrives after the situation has left Loading is ignored.
    if (!as<editor::Loading>())
        return;
    m_player->setCaptionFile(captions);
    // The pass over the sound runs for every video: the strip under the slider shows its levels,
    // and the pauses are ready when they are asked for. Nothing waits for it.
    m_finder->reset(source);
    m_finder->start();
    // Pending with no edit yet; rebuildPreview builds the first edit from the current choices.
    editor::Pending pending;
    pending.source = std::move(source);
    m_state = std::move(pending);
    rebuildPreview(false);
}

void EditorWindow::loadFailed(const QString& message) {
    const auto* loading = as<editor::Loading>();
    if (!loading)
        return;
    // Back to Empty, keeping the file's name and why it failed, for the controls to show.
    m_state = editor::Empty{loading->fileName, message};
    drawControls();
}

// ---------------------------------------------------------------------------------------------
// Live preview

void EditorWindow::sliderChanged() {
    // Slider moves with no video open change no choice.
    if (!as<editor::Pending>() && !as<editor::Ready>())
        return;
    // The slider works in powers of two, rounded to hundredths: a logValue of 0.585 gives 2^0.585
    // ≈ 1.5000, which becomes 1.5×. The result is then clamped to Speed's range.
    const double speed = std::round(std::pow(2.0, m_controls.slider->logValue()) * 100) / 100;
    m_choices.speed = Speed(std::clamp(speed, Speed::minimum, Speed::maximum));
    rebuildPreview(true);
}

void EditorWindow::presetChanged() {
    const int index = m_controls.presets->selectedSegment();
    const auto& speeds = presetSpeeds();
    // With no video, or an out-of-range segment, the controls are redrawn from the unchanged
    // choices, which resets the presets' selection.
    if ((!as<editor::Pending>() && !as<editor::Ready>()) || index < 0 || index >= int(speeds.size())) {
        drawControls();
        return;
    }
    m_choices.speed = Speed(speeds[std::size_t(index)]);
    rebuildPreview(false);
}

void EditorWindow::pitchChanged(bool keep) {
    m_choices.keepPitch = keep;
    rebuildPreview(false);
}

void EditorWindow::silencesChanged(bool faster) {
    m_choices.pausesFaster = faster;
    rebuildPreview(false);
}

void EditorWindow::pauseSpeedChanged(int index) {
    const auto& speeds = pauseSpeeds();
    // An out-of-range index keeps the previous pause speed, but the preview is still rebuilt.
    if (index >= 0 && index < int(speeds.size()))
        m_choices.pauseSpeed = Speed(speeds[std::size_t(index)]);
    rebuildPreview(false);
}

void EditorWindow::rebuildPreview(bool debounce) {
    auto* ready = as<editor::Ready>();
    auto* pending = as<editor::Pending>();
    if (!ready && !pending) {
        drawControls();
        return;
    }
    const Speed x = m_choices.speed;
    // Keeping the pitch selects the Spectral algorithm; letting it follow the speed selects
    // Varispeed.
    const TimePitchAlgorithm requested =
        m_choices.keepPitch ? TimePitchAlgorithm::Spectral : TimePitchAlgorithm::Varispeed;
    const bool silences = silencesRequested();
    // The pauses' speed as the frame rate caps it, which a choice above the cap leaves unchanged.
    const auto pausesAsShown = [&] {
        return !silences || ready->edit->silences().speed ==
                                planSilences(x, silenceRequest(), ready->source->frameRate()).result.speed;
    };
    // The rebuild is skipped only when a Ready edit already matches the speed, the algorithm,
    // whether silences apply and the pause speed.
    if (ready && ready->edit->speed() == x && ready->edit->algorithm() == requested &&
        (ready->edit->silences().outcome != SilenceResult::Outcome::Off) == silences && pausesAsShown()) {
        drawControls();
        return;
    }

    // A rebuild that replaces a Pending one inherits its wish to resume, so a quick second change
    // does not lose playback.
    const bool resume = m_player->rate() != 0 || (pending && pending->resume);
    editor::Pending next;
    if (ready) {
        // The dialog would save an edit that is no longer the preview's.
        if (ready->naming)
            ready->naming->abandon();
        next.source = ready->source;
        next.edit = ready->edit;
        next.lastSave = ready->lastSave;
    } else {
        pending->preview.cancel();
        next = std::move(*pending);
        next.preview = CancelToken();
    }
    next.resume = resume;
    auto request = std::make_shared<RebuildRequest>();
    request->debounce = debounce;
    request->source = next.source;
    request->speed = x;
    request->keepPitch = m_choices.keepPitch;
    // The position is read before the state changes, on the source's timeline, so it survives a
    // change of speed.
    request->position = sourcePosition();
    request->resume = next.resume;
    request->handle = next.preview;
    m_state = std::move(next);
    ++m_rebuildsStarted;
    if (silences) {
        // While the pauses are still being found, the rebuild does not start; silencesFound calls
        // rebuildPreview again when the pass ends.
        if (!m_finder->isDone()) {
            // Pending until the pauses are known: their pass asks for this rebuild again when it ends.
            m_finder->start();
            drawControls();
            return;
        }
        // The request's pauses are taken only once the finder is done, so the edit is built from
        // the complete list.
        request->silences = silenceRequest();
    }
    drawControls();
    rebuildTask(QPointer<EditorWindow>(this), std::move(request));
}

double EditorWindow::sourcePosition() const {
    const auto& item = m_player->currentItem();
    // Maps the player's time back to the source's timeline; a missing item, a non-finite value or
    // a negative value gives 0.
    const double p = item ? item->sourceSeconds(m_player->currentTime()) : 0;
    return std::isfinite(p) && p >= 0 ? p : 0;
}

QCoro::Task<> EditorWindow::rebuildTask(QPointer<EditorWindow> self,
                                        std::shared_ptr<const RebuildRequest> request) {
    if (!self)
        co_return;
    const CancelToken& handle = request->handle;
    if (request->debounce) {
        auto waiting = QCoro::sleepFor(sliderPause);
        // The pause lets later slider moves cancel this request before any edit is built.
        co_await std::move(waiting);
        if (handle.isCancelled() || !self)
            co_return;
    }
    std::shared_ptr<EditedVideo> edit;
    std::exception_ptr failure;
    try {
        // The silences overload is used only when the request carries pauses.
        if (request->silences) {
            auto building = request->source->edit(request->speed, request->keepPitch, *request->silences);
            edit = co_await std::move(building);
        } else {
            auto building = request->source->edit(request->speed, request->keepPitch);
            edit = co_await std::move(building);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (handle.isCancelled() || !self)
        co_return;
    // A null edit means building threw, and the message becomes the Pending situation's failure.
    if (!edit) {
        self->rebuildFailed(failureMessage(failure));
        co_return;
    }
    // The edit is installed before seeking, so the seek applies to the new item.
    self->installEdit(std::move(edit));
    const auto& item = self->m_player->currentItem();
    // The seek target is held 0.05 s short of the end, and at no less than 0. For a 60 s edit, a
    // carried 61 s seeks to 59.95 s.
    const double end = std::max(item->duration().seconds() - 0.05, 0.0);
    // Converts the source position recorded at the request into the new item's time, so the
    // preview stays at the same place in the video.
    const CMTime carried = item->itemTime(request->position);
    SeekCompletion seeking{self->m_player.get(),
                           carried.seconds() > end ? CMTime::fromSeconds(end, 1'000'000) : carried};
    co_await seeking;
    // A newer rebuild may have started during the seek; in that case Ready is left to that
    // rebuild.
    if (handle.isCancelled() || !self)
        co_return;
    self->rebuildCompleted(*request);
}

void EditorWindow::rebuildFailed(const QString& message) {
    auto* pending = as<editor::Pending>();
    if (!pending)
        return;
    // The situation stays Pending with the previous edit still playing; the failure waits for the
    // next change of a control.
    pending->failure = message;
    drawControls();
}

void EditorWindow::installEdit(std::shared_ptr<EditedVideo> edit) {
    auto* pending = as<editor::Pending>();
    if (!pending)
        return;
    PlayerItem item = edit->playerItem();
    // Observed before it plays: a file that mpv refuses at once fails inside replaceCurrentItem.
    disconnect(m_itemObserver);
    // The connection is kept so that the next install or a new load can drop it.
    m_itemObserver = connect(m_player.get(), &Player::itemStatusChanged, this, &EditorWindow::drawControls);
    pending->edit = std::move(edit);
    m_player->replaceCurrentItem(std::move(item));
    drawControls();
}

void EditorWindow::rebuildCompleted(const RebuildRequest& request) {
    auto* pending = as<editor::Pending>();
    if (!pending)
        return;
    // Playback resumes only after the seek, so it does not start from the item's beginning.
    if (request.resume)
        m_player->play();
    // A saved file no longer matches the preview.
    m_state = editor::Ready{pending->source, pending->edit, {}, {}};
    drawControls();
}

void EditorWindow::togglePlayback() {
    // Playback is toggled only in Ready, while the player shows the edit the choices ask for.
    if (!as<editor::Ready>())
        return;
    m_player->togglePlayback();
    drawControls();
}

// ---------------------------------------------------------------------------------------------
// Pauses played faster: the choice and the pass over the sound it waits for

bool EditorWindow::silencesRequested() const {
    const auto opened = source();
    return m_choices.pausesFaster && opened && opened->hasAudio();
}

SilenceSpeedup EditorWindow::silenceRequest() const {
    // The finder's pauses are complete only once it is done, which rebuildPreview checks before
    // using this.
    return SilenceSpeedup{m_choices.pauseSpeed, m_finder->pauses()};
}

void EditorWindow::silencesFound(const QString& failure) {
    auto* pending = as<editor::Pending>();
    // Without a Pending rebuild waiting on the pauses, or with silences no longer wanted, the
    // result only redraws the controls.
    if (!pending || !silencesRequested()) {
        drawControls();
        return;
    }
    if (!failure.isEmpty()) {
        // As after a failed rebuild: the next change of a control tries again.
        pending->failure = failure;
        drawControls();
        return;
    }
    // The pauses are now known, so the rebuild that waited for them can start.
    rebuildPreview(false);
}

// ---------------------------------------------------------------------------------------------
// Saving

void EditorWindow::save() {
    auto* ready = as<editor::Ready>();
    // Only one naming dialog is allowed at a time, and only while the edit is Ready.
    if (!ready || ready->naming)
        return;
    // Playback pauses while the name is chosen and the export runs.
    m_player->pause();
    auto* job = new SaveJob(ready->edit, m_controls.window, this);
    ready->naming = job;
    connect(job, &SaveJob::nameChosen, this, [this, job] { nameChosen(job); });
    connect(job, &SaveJob::dismissed, this, [this, job] { saveDismissed(job); });
    job->chooseName();
    drawControls();
}

void EditorWindow::saveDismissed(SaveJob* job) {
    // Called from the job's own signals: it goes once they have returned.
    job->deleteLater();
    // naming is cleared only when it still refers to this job; a newer dialog's job is left alone.
    if (auto* ready = as<editor::Ready>(); ready && ready->naming == job) {
        ready->naming = nullptr;
        drawControls();
    }
}

void EditorWindow::nameChosen(SaveJob* job) {
    // The choice counts only for the edit it was made for, still the one the preview shows.
    auto* ready = as<editor::Ready>();
    // A name chosen after the preview changed, or after another dialog took over, is dropped like
    // a dismissal.
    if (!ready || ready->naming != job || job->edit() != ready->edit) {
        saveDismissed(job);
        return;
    }
    // Exporting carries the last save forward, and starts without progress until the job reports
    // some.
    m_state = editor::Exporting{ready->source, ready->edit, job, std::nullopt, ready->lastSave};
    drawControls();
    connect(job, &SaveJob::progressed, this, &EditorWindow::exportProgressed);
    connect(job, &SaveJob::ended, this, [this, job] { exportEnded(job); });
    // Listeners learn of the job before it starts, so they are connected before its first progress
    // report.
    emit exportStarted(job);
    job->start();
}

void EditorWindow::exportProgressed(double fraction) {
    auto* exporting = as<editor::Exporting>();
    if (!exporting)
        return;
    // Each fraction is kept in the state and the controls are redrawn from it.
    exporting->progress = fraction;
    drawControls();
}

void EditorWindow::exportEnded(SaveJob* job) {
    auto* exporting = as<editor::Exporting>();
    // Signals from a job that is no longer the export, or an end without an outcome, are ignored.
    if (!exporting || exporting->job != job || !job->outcome())
        return;
    // Called from the job's own signal: it goes once that has returned.
    job->deleteLater();
    const SaveOutcome& outcome = *job->outcome();
    if (outcome.result == SaveOutcome::Result::Saved && outcome.replacedSource) {
        // The preview's file is the one just written: it is opened again, as it now is.
        m_state = editor::Ready{exporting->source, exporting->edit, {}, {}};
        startLoading(outcome.destination);
        return;
    }
    // The previous saved file is kept when this save did not succeed, so "Show in Folder" still
    // reveals the last file written.
    editor::LastSave last = exporting->lastSave;
    if (outcome.result == SaveOutcome::Result::Saved)
        last.savedFile = outcome.destination;
    last.outcome = outcome;
    m_state = editor::Ready{exporting->source, exporting->edit, std::move(last), {}};
    drawControls();
}

void EditorWindow::cancelExport() {
    // Only asks the job to cancel; the job's ended signal makes the transition back through
    // exportEnded.
    if (auto* exporting = as<editor::Exporting>())
        exporting->job->cancel();
}

void EditorWindow::reveal() {
    // Any situation: the button shows only while there is a saved file to show.
    if (const editor::LastSave* last = lastSave(); last && last->savedFile)
        revealFile(*last->savedFile);
}
