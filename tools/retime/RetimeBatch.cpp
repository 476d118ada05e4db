#include "RetimeBatch.h"

#include "EditedVideo.h"
#include "FailureMessage.h"
#include "StrelError.h"
#include "VideoExporter.h"
#include "VideoSource.h"
#include "retime/CaptionLines.h"
#include "retime/SilenceLines.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <malloc.h>

namespace {

// What a failure is about: the video, while it is read and retimed, or the new file, once the
// export has begun (an existing file, a full disk, a write that failed).
enum class Phase { Reading, Saving };

} // namespace

RetimeBatch::RetimeBatch(std::vector<BatchItem> items, Settings settings)
    : m_settings(settings) {
    for (BatchItem& item : items) {
        File file;
        file.item = std::move(item);
        m_files.push_back(std::move(file));
    }
}

RetimeBatch::~RetimeBatch() = default;

int RetimeBatch::count(Stage stage) const {
    return int(
        std::count_if(m_files.begin(), m_files.end(), [stage](const File& f) { return f.stage == stage; }));
}

int RetimeBatch::captionProblemCount() const {
    int problems = 0;
    for (const File& f : m_files)
        problems += int(f.captionProblems.size());
    return problems;
}

double RetimeBatch::overallFraction() const {
    double known = 0;
    int knownCount = 0;
    for (const File& f : m_files) {
        if (f.stage != Stage::Failed && f.seconds > 0) {
            known += f.seconds;
            ++knownCount;
        }
    }
    const double average = knownCount > 0 ? known / knownCount : 1;
    double total = 0;
    double done = 0;
    for (const File& f : m_files) {
        if (f.stage == Stage::Failed)
            continue;
        const double weight = f.seconds > 0 ? f.seconds : average;
        total += weight;
        if (f.stage == Stage::Saved)
            done += weight;
        else if (f.stage == Stage::Running)
            done += weight * f.fraction;
    }
    return total > 0 ? done / total : 1;
}

void RetimeBatch::start() {
    m_surveying = true;
    survey();
    dispatch();
}

void RetimeBatch::cancel() {
    if (m_cancel.isCancelled() || m_finished)
        return;
    m_cancel.cancel();
    dispatch();
}

QCoro::Task<void> RetimeBatch::survey() {
    for (std::size_t i = 0; i < m_files.size() && !m_cancel.isCancelled(); ++i) {
        File& file = m_files[i];
        try {
            auto loading = VideoSource::load(QUrl::fromLocalFile(file.item.inputPath));
            const std::shared_ptr<VideoSource> source = co_await std::move(loading);
            file.seconds = source->duration().seconds();
            // The core refuses it too, when its turn comes; said now, it is not counted as work.
            if (!m_settings.replace && QFileInfo::exists(file.item.outputPath))
                fail(int(i), file.item.output, StrelError::destinationExists());
            else
                file.stage = Stage::Ready;
        } catch (const std::exception&) {
            fail(int(i), file.item.input, failureMessage(std::current_exception()));
        }
        dispatch();
    }
    m_surveying = false;
    dispatch();
}

QCoro::Task<void> RetimeBatch::retime(int index) {
    File& file = m_files[std::size_t(index)];
    file.stage = Stage::Running;
    file.fraction = 0;
    ++m_running;
    {
        // Made for this file and gone before the memory is given back below.
        VideoExporter exporter;
        // Called inside cancel(), on this thread.
        const CancelToken::Subscription stopping = m_cancel.onCancel([&exporter] { exporter.cancel(); });
        notify(Event::Started, index);

        Phase phase = Phase::Reading;
        try {
            // Read again rather than kept from the survey: only the running files hold a source.
            auto loading = VideoSource::load(QUrl::fromLocalFile(file.item.inputPath));
            const std::shared_ptr<VideoSource> source = co_await std::move(loading);
            m_cancel.throwIfCancelled();
            auto editing = editFor(source, m_settings.speed, m_settings.preservePitch,
                                   m_settings.silenceSpeed, m_cancel);
            const std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
            m_cancel.throwIfCancelled();
            file.notice = silenceNotice(file.item.input, *source, *edit);
            if (!file.notice.isEmpty())
                notify(Event::Noticed, index);
            phase = Phase::Saving;
            auto exporting = exporter.exportVideo(
                edit, QUrl::fromLocalFile(file.item.outputPath), m_settings.replace,
                [this, index](double fraction) {
                    m_files[std::size_t(index)].fraction = fraction;
                    notify(Event::Progressed, index);
                },
                file.item.captions);
            const std::vector<CaptionOutcome> captions = co_await std::move(exporting);
            QStringList summary;
            if (m_settings.silenceSpeed)
                summary << silenceSummary(*source, *edit);
            if (const QString saved = captionSummary(captions); !saved.isEmpty())
                summary << saved;
            file.summary = summary.join(QStringLiteral("; "));
            file.captionProblems = captionProblems(captions, file.item.input, file.item.output);
            file.stage = Stage::Saved;
        } catch (const CancelledError&) {
            file.stage = Stage::Stopped;
        } catch (const std::exception&) {
            // After a cancel, whatever went wrong is the cancel's doing: the file was stopped.
            if (m_cancel.isCancelled())
                file.stage = Stage::Stopped;
            else
                fail(index, phase == Phase::Reading ? file.item.input : file.item.output,
                     failureMessage(std::current_exception()));
        }
    }
    // What the export freed goes back to the system now: with another export always under way, the
    // allocator would otherwise keep the high-water mark of every file before, and the batch's
    // memory would creep up with the number of files.
    ::malloc_trim(0);
    --m_running;
    if (file.stage == Stage::Saved)
        notify(Event::Saved, index);
    dispatch();
}

void RetimeBatch::dispatch() {
    // A file that ends before its first wait calls back in here: the loop below picks that up.
    if (m_finished || m_dispatching) {
        m_dispatchAgain = true;
        return;
    }
    m_dispatching = true;
    do {
        m_dispatchAgain = false;
        startNext();
    } while (m_dispatchAgain);
    m_dispatching = false;
    if (m_finished || m_running > 0 || m_surveying)
        return;
    if (!m_cancel.isCancelled() && m_nextToStart < int(m_files.size()))
        return;
    for (File& f : m_files)
        if (f.stage == Stage::Waiting || f.stage == Stage::Ready)
            f.stage = Stage::Stopped;
    m_finished = true;
    notify(Event::Finished, -1);
}

void RetimeBatch::startNext() {
    while (!m_cancel.isCancelled() && m_running < m_settings.filesAtOnce &&
           m_nextToStart < int(m_files.size())) {
        const Stage stage = m_files[std::size_t(m_nextToStart)].stage;
        if (stage == Stage::Waiting)
            break; // not read yet: the survey calls again
        const int index = m_nextToStart++;
        if (stage == Stage::Ready)
            retime(index);
    }
}

void RetimeBatch::fail(int index, const QString& name, const QString& problem) {
    File& file = m_files[std::size_t(index)];
    file.stage = Stage::Failed;
    file.problem = problem;
    file.problemName = name;
    notify(Event::Failed, index);
}

void RetimeBatch::notify(Event event, int index) {
    if (m_observer)
        m_observer(event, index);
}
