/*
 * Carries each caption file of an export through two stages, with one outcome and one scratch slot
 * per caption at the same index. prepare() reads a file under a size cap, retimes it and writes it
 * into a scratch file. place() then moves each prepared scratch file to its destination and
 * records Saved or the problem. A caption that fails at either stage keeps its message, and the
 * other captions go on.
 */
#include "captions/CaptionSaving.h"

#include "FailureMessage.h"
#include "ScratchFile.h"
#include "StrelError.h"
#include "captions/CaptionRetiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace captions {

namespace {

// Hours of a talk's captions, karaoke styling and all, take a few megabytes; a file many times larger
// is something else, and is not read into memory to find that out.
constexpr qint64 largestCaptionFile = 64 * 1024 * 1024;

QByteArray readCaptionFile(const QString& path) {
    const QFileInfo info(path);
    // A path that exists but is not a regular file, such as a directory, is refused; a missing
    // path goes on and fails at open with the system's message.
    if (info.exists() && !info.isFile())
        throw StrelError(
            QCoreApplication::translate("Captions", "This is not a caption file: it is not a regular file."));
    // The size is checked before reading, so an oversized file is never loaded; the figure shown
    // is whole MB, e.g. a file a little over 100 MiB shows 100.
    if (info.size() > largestCaptionFile)
        throw StrelError(
            QCoreApplication::translate("Captions", "At %L1 MB, this is too large to be a caption file.")
                .arg(info.size() / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StrelError(file.errorString());
    // One byte past the limit is read, so a file that grew after the size check is still caught
    // below.
    const QByteArray content = file.read(largestCaptionFile + 1);
    if (file.error() != QFileDevice::NoError)
        throw StrelError(file.errorString());
    if (content.size() > largestCaptionFile)
        throw StrelError(QCoreApplication::translate("Captions", "This is too large to be a caption file."));
    return content;
}

} // namespace

CaptionSaving::CaptionSaving(std::vector<CaptionFile> captions, const QString& videoDestination) {
    for (CaptionFile& caption : captions) {
        CaptionOutcome outcome;
        outcome.savedPath = captionDestination(videoDestination, caption.tail);
        outcome.source = std::move(caption);
        // NotSaved stands until place() succeeds, so a caption prepared but never placed reports
        // it.
        outcome.result = CaptionOutcome::Result::NotSaved; // until it is placed
        m_outcomes.push_back(std::move(outcome));
    }
    m_scratches.resize(m_outcomes.size());
}

CaptionSaving::~CaptionSaving() = default;

void CaptionSaving::prepare(const TimeMap& map) {
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
        CaptionOutcome& outcome = m_outcomes[i];
        QByteArray retimed;
        try {
            const QByteArray content = readCaptionFile(outcome.source.path);
            // The file name picks the format, and SubRip is used when its extension names none.
            retimed = retimeCaptions(content,
                                     formatOfName(outcome.source.path).value_or(CaptionFormat::SubRip), map);
        } catch (const std::exception&) {
            // A caption that cannot be read or retimed gets NotRead and no scratch file, so
            // place() skips it.
            outcome.result = CaptionOutcome::Result::NotRead;
            outcome.problem = failureMessage(std::current_exception());
            continue;
        }
        try {
            auto scratch = std::make_unique<ScratchFile>();
            scratch->create(outcome.savedPath);
            scratch->write(retimed);
            // The scratch file is kept only once fully written; a write failure leaves the slot
            // empty, the result NotSaved and the problem set.
            m_scratches[i] = std::move(scratch);
        } catch (const std::exception&) {
            outcome.problem = failureMessage(std::current_exception());
        }
    }
}

void CaptionSaving::place(bool replacing) {
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
        if (!m_scratches[i])
            continue;
        CaptionOutcome& outcome = m_outcomes[i];
        try {
            m_scratches[i]->place(outcome.savedPath, replacing);
            outcome.result = CaptionOutcome::Result::Saved;
        } catch (const StrelError& e) {
            // A file that turned up at the destination is described in terms of captions; any
            // other StrelError keeps its own message.
            outcome.problem = e.message() == StrelError::destinationAppeared()
                                  ? QCoreApplication::translate(
                                        "Captions", "A file of that name is already there, and was kept.")
                                  : e.message();
        } catch (const std::exception&) {
            outcome.problem = failureMessage(std::current_exception());
        }
        // Each scratch file is released after its attempt, placed or not, so a second place() does
        // not try it again.
        m_scratches[i].reset();
    }
}

} // namespace captions
