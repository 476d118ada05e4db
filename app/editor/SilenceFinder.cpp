/*
 * Finds the opened video's pauses once in the background and keeps them: reset cancels any pass
 * and forgets the old result, start launches run with a new cancel token, and run, after its wait,
 * stores the pauses or reports a failure through finished only when it was neither cancelled nor
 * left without its finder. m_running and m_done stop start from launching a second pass.
 */
#include "SilenceFinder.h"

#include "FailureMessage.h"
#include "StrelError.h"
#include "VideoSource.h"
#include "media/silence/Pauses.h"

#include <QPointer>

#include <exception>

SilenceFinder::SilenceFinder(QObject* parent)
    : QObject(parent) {}

SilenceFinder::~SilenceFinder() {
    cancel();
}

void SilenceFinder::reset(std::shared_ptr<const VideoSource> source) {
    cancel();
    m_source = std::move(source);
    m_pauses.reset();
    m_done = false;
}

void SilenceFinder::cancel() {
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
    m_running = false;
}

void SilenceFinder::start() {
    if (m_running || m_done || !m_source)
        return;
    m_running = true;
    m_cancel = CancelToken();
    run(QPointer<SilenceFinder>(this), m_source, *m_cancel);
}

QCoro::Task<> SilenceFinder::run(QPointer<SilenceFinder> self, std::shared_ptr<const VideoSource> source,
                                 CancelToken cancel) {
    std::shared_ptr<const silence::Pauses> pauses;
    std::exception_ptr failure;
    try {
        auto finding = source->findPauses(cancel);
        pauses = co_await std::move(finding);
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancelled pass belongs to a video no longer open, or to an editor that is gone.
    if (!self || cancel.isCancelled() || !self->m_cancel)
        co_return;
    // Cleared before the signal, so a listener that hears of a failure may call start again to
    // retry.
    self->m_running = false;
    self->m_cancel.reset();
    if (failure) {
        emit self->finished(failureMessage(failure));
        co_return;
    }
    self->m_pauses = std::move(pauses);
    self->m_done = true;
    emit self->finished(QString());
}
