#include "SaveJob.h"

#include "DesktopNotice.h"
#include "EditedVideo.h"
#include "EditorText.h"
#include "FailureMessage.h"
#include "ProposedName.h"
#include "StrelError.h"
#include "VideoExporter.h"
#include "media/framework/Worker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

// The same file, however it was named: symbolic links resolved where the files exist.
bool sameFile(const QUrl& a, const QUrl& b) {
    auto resolved = [](const QUrl& url) {
        const QFileInfo info(url.toLocalFile());
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return resolved(a) == resolved(b);
}

// The save dialog's message. Qt's own dialog, built from widgets, takes it as a line under its
// fields; the desktop's has no place for it. Answers whether it shows.
bool addMessage(QFileDialog* dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (!grid)
        return false;
    auto* line = new QLabel(SaveJob::message(), dialog);
    line->setObjectName(QStringLiteral("saveMessage"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
    return true;
}

} // namespace

SaveJob::SaveJob(std::shared_ptr<const EditedVideo> edit, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_edit(std::move(edit))
    , m_window(window) {}

SaveJob::~SaveJob() {
    // A job dropped while its dialog is open takes the dialog with it.
    if (m_dialog) {
        m_dialog->disconnect(this);
        m_dialog->close();
    }
    // One dropped while exporting (the end of the process) stops its export, which removes its
    // scratch file.
    if (m_stage == Stage::Exporting && m_exporter)
        m_exporter->cancel();
}

QString SaveJob::message() {
    return QCoreApplication::translate("Editor",
                                       "Save a new copy, or choose the original file to replace it.");
}

void SaveJob::chooseName() {
    const QUrl source = m_edit->sourceURL();
    const QString proposal = proposedFileName(source, m_edit->speed());
    const bool mov = proposal.endsWith(QLatin1String(".mov"));
    const QString mp4Filter = nameFilter(QCoreApplication::translate("Editor", "MPEG-4 Movie"), {"mp4"});
    const QString movFilter = nameFilter(QCoreApplication::translate("Editor", "QuickTime Movie"), {"mov"});

    auto* dialog = new QFileDialog(m_window, QCoreApplication::translate("Editor", "Save Video As"));
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, QCoreApplication::translate("Editor", "Save"));
    // Every case, so that the original IMG_0001.MOV shows and can be chosen to replace it.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters({mp4Filter, movFilter});
    dialog->setDirectory(QFileInfo(source.toLocalFile()).absolutePath());
    dialog->selectNameFilter(mov ? movFilter : mp4Filter);
    dialog->setDefaultSuffix(mov ? QStringLiteral("mov") : QStringLiteral("mp4"));
    dialog->selectFile(proposal);
    // Qt's own dialog reports the filter by the name it shows, the desktop's by the whole filter.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        const bool movie = filter.startsWith(QLatin1String("QuickTime Movie"));
        dialog->setDefaultSuffix(movie ? QStringLiteral("mov") : QStringLiteral("mp4"));
    });
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        const QList<QUrl> chosen = dialog->selectedUrls();
        m_dialog = nullptr;
        if (result == QDialog::Accepted && chosen.size() == 1) {
            m_destination = chosen.front();
            emit nameChosen();
        } else {
            emit dismissed();
        }
    });
    dialog->open();
    // After opening: only then is it settled whether the desktop's dialog shows.
    m_dialogShowsMessage = addMessage(dialog);
}

void SaveJob::abandon() {
    if (m_dialog)
        m_dialog->reject();
}

void SaveJob::start() {
    if (m_stage != Stage::ChoosingName || m_destination.isEmpty())
        return;
    m_stage = Stage::Exporting;
    m_exporter = std::make_shared<VideoExporter>();
    // The export keeps every core busy; the window's own drawing must still get its turn.
    m_exporter->setBackgroundPriority(true);
    m_clock.start();
    m_desktopPercent = 0;
    desktop::showProgress(0);
    const bool replacing = QFileInfo::exists(m_destination.toLocalFile());
    run(QPointer<SaveJob>(this), m_exporter, m_edit, m_destination, replacing);
}

void SaveJob::cancel() {
    if (m_stage != Stage::Exporting)
        return;
    m_cancel.cancel();
    m_exporter->cancel();
}

QCoro::Task<> SaveJob::run(QPointer<SaveJob> self, std::shared_ptr<VideoExporter> exporter,
                           std::shared_ptr<const EditedVideo> edit, QUrl destination, bool replacing) {
    auto progress = [self](double fraction) {
        if (self)
            self->report(fraction);
    };
    std::vector<CaptionOutcome> captions;
    std::exception_ptr failure;
    try {
        // The caption files there now, beside the source: they go with the video.
        auto finding =
            media::runOnWorker([source = edit->sourceURL().toLocalFile()] { return findCaptions(source); });
        std::vector<CaptionFile> found = co_await std::move(finding);
        // A cancel meanwhile found no export to stop.
        if (!self)
            throw CancelledError();
        self->m_cancel.throwIfCancelled();
        auto exporting = exporter->exportVideo(std::move(edit), std::move(destination), replacing,
                                               std::move(progress), std::move(found));
        captions = co_await std::move(exporting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->finish(std::move(captions), failure);
}

void SaveJob::report(double fraction) {
    const int percent = int(std::clamp(fraction, 0.0, 1.0) * progressSteps);
    if (percent != m_desktopPercent) {
        m_desktopPercent = percent;
        desktop::showProgress(double(percent) / progressSteps);
    }
    emit progressed(fraction);
}

void SaveJob::finish(std::vector<CaptionOutcome> captions, std::exception_ptr failure) {
    desktop::hideProgress();
    SaveOutcome outcome;
    outcome.destination = m_destination;
    if (!failure) {
        m_stage = Stage::Saved;
        outcome.result = SaveOutcome::Result::Saved;
        outcome.captions = std::move(captions);
        outcome.replacedSource = sameFile(m_destination, m_edit->sourceURL());
        tellDesktopIfAway(QCoreApplication::translate("Editor", "Saved %1").arg(m_destination.fileName()), {},
                          m_destination);
    } else if (m_cancel.isCancelled()) {
        // Whatever the export said once it was asked to stop.
        m_stage = Stage::Cancelled;
        outcome.result = SaveOutcome::Result::Cancelled;
    } else {
        m_stage = Stage::Failed;
        outcome.result = SaveOutcome::Result::Failed;
        outcome.failure = failureMessage(failure);
        tellDesktopIfAway(QCoreApplication::translate("Editor", "Export failed"), outcome.failure, {});
    }
    m_outcome = std::move(outcome);
    m_exporter.reset();
    emit ended();
}

void SaveJob::tellDesktopIfAway(const QString& summary, const QString& body, const QUrl& file) {
    // A short export ends while its user still looks; one that ends in the window they look at
    // tells them there.
    if (m_clock.elapsed() < m_noticeAfter.count() || (m_window && m_window->isActiveWindow()))
        return;
    desktop::notify(summary, body, file);
}
