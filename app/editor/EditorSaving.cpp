#include "EditedVideo.h"
#include "EditorWindow.h"
#include "FailureMessage.h"
#include "ProposedName.h"
#include "StrelError.h"
#include "StrelStyle.h"
#include "VideoExporter.h"
#include "VideoSource.h"
#include "editor/DesktopNotice.h"
#include "editor/EditorLayout.h"
#include "editor/EditorText.h"
#include "editor/FileReveal.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

#include <algorithm>
#include <exception>

// Saving the edit the preview shows, and what the desktop shows of it while and after it runs.

namespace {

bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The same file, however it was named: symbolic links resolved where the files exist.
bool sameFile(const QUrl& a, const QUrl& b) {
    auto resolved = [](const QUrl& url) {
        const QFileInfo info(url.toLocalFile());
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return resolved(a) == resolved(b);
}

const QString saveMessage = QStringLiteral("Save a new copy, or choose the original file to replace it.");

// The save dialog's message. Qt's own dialog, built from widgets, takes it as a line under its
// fields. The desktop's dialog (GTK's, under the GTK platform theme) has no place for a line of
// ours, so the status line says it while that dialog is open.
void showSaveMessage(QFileDialog* dialog, QLabel* status) {
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        auto* line = new QLabel(saveMessage, dialog);
        line->setObjectName(QStringLiteral("saveMessage"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    const QString before = status->text();
    status->setText(saveMessage);
    QObject::connect(dialog, &QFileDialog::rejected, status, [status, before] {
        if (status->text() == saveMessage)
            status->setText(before);
    });
}

} // namespace

void EditorWindow::save() {
    if (m_isExporting || m_isPreviewPending || !m_edit || !m_source || !m_window)
        return;
    m_player->pause();
    const std::shared_ptr<const EditedVideo> edit = m_edit;
    const QString proposal = proposedFileName(m_source->url(), edit->speed());
    const bool mov = proposal.endsWith(QLatin1String(".mov"));
    const QString mp4Filter = nameFilter(QStringLiteral("MPEG-4 Movie"), {"mp4"});
    const QString movFilter = nameFilter(QStringLiteral("QuickTime Movie"), {"mov"});

    auto* dialog = new QFileDialog(m_window, QStringLiteral("Save Video As"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    // Every case, so that the original IMG_0001.MOV shows and can be chosen to replace it.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters({mp4Filter, movFilter});
    dialog->setDirectory(QFileInfo(m_source->url().toLocalFile()).absolutePath());
    dialog->selectNameFilter(mov ? movFilter : mp4Filter);
    dialog->setDefaultSuffix(mov ? QStringLiteral("mov") : QStringLiteral("mp4"));
    dialog->selectFile(proposal);
    // Qt's own dialog reports the filter by the name it shows, the desktop's by the whole filter.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        const bool movie = filter.startsWith(QLatin1String("QuickTime Movie"));
        dialog->setDefaultSuffix(movie ? QStringLiteral("mov") : QStringLiteral("mp4"));
    });
    QPointer<EditorWindow> self(this);
    connect(dialog, &QFileDialog::accepted, this, [self, dialog, edit] {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (self && chosen.size() == 1)
            self->beginExport(edit, chosen.front());
    });
    dialog->open();
    // After opening: only then is it settled whether the desktop's dialog shows.
    showSaveMessage(dialog, m_status);
}

void EditorWindow::beginExport(std::shared_ptr<const EditedVideo> edit, QUrl destination) {
    m_isExporting = true;
    if (m_previewTask)
        m_previewTask->cancel();
    m_exporter = std::make_shared<VideoExporter>();
    // The export keeps every core busy; the window's own drawing must still get its turn.
    m_exporter->setBackgroundPriority(true);
    m_progress->setValue(0);
    m_progress->show();
    m_status->setText(QStringLiteral("Preparing export\u2026"));
    m_exportClock.start();
    desktop::showProgress(0);
    updateControls();
    emit exportingChanged(true);

    TaskHandle handle;
    m_exportTask = handle;
    exportTask(QPointer<EditorWindow>(this), m_exporter, std::move(edit), std::move(destination), handle);
}

QCoro::Task<> EditorWindow::exportTask(QPointer<EditorWindow> self, std::shared_ptr<VideoExporter> exporter,
                                       std::shared_ptr<const EditedVideo> edit, QUrl destination,
                                       TaskHandle handle) {
    if (!self)
        co_return;
    const bool replacing = QFileInfo::exists(destination.toLocalFile());
    auto progress = [self](double fraction) {
        if (self)
            self->showProgress(fraction);
    };
    std::exception_ptr failure;
    try {
        auto exporting = exporter->exportVideo(edit, destination, replacing, std::move(progress));
        co_await std::move(exporting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure)
        self->exportSucceeded(destination, edit->sourceURL());
    else if (handle.isCancelled() || isCancellation(failure))
        self->exportFailed(QStringLiteral("Export cancelled. Existing files were preserved."));
    else {
        const QString reason = failureMessage(failure);
        self->noticeIfAway(QStringLiteral("Export failed"), reason, {});
        self->exportFailed(QStringLiteral("Export failed: ") + reason);
    }
}

void EditorWindow::showProgress(double fraction) {
    // A progress bar repaints at once on every new value; held back, it repaints with the status
    // text in one pass. Each pass composes the whole window with the preview's OpenGL picture,
    // which costs real time where OpenGL is drawn in software.
    const int steps = int(std::clamp(fraction, 0.0, 1.0) * progressSteps);
    if (steps != m_progress->value())
        desktop::showProgress(double(steps) / progressSteps);
    m_progress->setUpdatesEnabled(false);
    m_progress->setValue(steps);
    m_progress->setUpdatesEnabled(true);
    m_status->setText(savingText(fraction));
}

void EditorWindow::exportSucceeded(const QUrl& destination, const QUrl& sourceURL) {
    m_outputURL = destination;
    m_status->setText(QStringLiteral("Saved ") + destination.fileName());
    noticeIfAway(m_status->text(), {}, destination);
    m_revealButton->show();
    m_isExporting = false;
    m_exporter.reset();
    m_progress->hide();
    if (sameFile(destination, sourceURL)) {
        exportEnded();
        open({destination});
        return;
    }
    updateControls();
    exportEnded();
}

void EditorWindow::exportFailed(const QString& status) {
    m_status->setText(status);
    m_isExporting = false;
    m_exporter.reset();
    m_progress->hide();
    updateControls();
    exportEnded();
}

void EditorWindow::exportEnded() {
    desktop::hideProgress();
    emit exportingChanged(false);
    const std::vector<std::function<void()>> waiters = std::exchange(m_exportWaiters, {});
    for (const auto& done : waiters)
        done();
}

void EditorWindow::noticeIfAway(const QString& summary, const QString& body, const QUrl& file) {
    // A short export ends while its user still looks; one that ends in the window they look at
    // tells them there.
    if (m_exportClock.elapsed() < m_noticeAfter.count() || m_window->isActiveWindow())
        return;
    desktop::notify(summary, body, file);
}

void EditorWindow::cancelExport() {
    if (m_exporter)
        m_exporter->cancel();
    if (m_exportTask)
        m_exportTask->cancel();
}

void EditorWindow::abandonExport(std::function<void()> done) {
    if (!m_isExporting) {
        if (done)
            done();
        return;
    }
    if (done)
        m_exportWaiters.push_back(std::move(done));
    cancelExport();
}

void EditorWindow::reveal() {
    if (m_outputURL)
        revealFile(*m_outputURL);
}
