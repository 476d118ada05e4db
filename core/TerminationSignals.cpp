/*
 * Turns the three termination signals into a Qt signal. The handler only writes the signal number
 * as one byte into one end of a socket pair. A socket notifier on the other end wakes the event
 * loop, and drain emits received once for each byte. The sockets are shared static state, which
 * limits the process to one live object; its destructor restores the default handlers and frees
 * the sockets. removeScratchOnFatalMessages chains a message handler that deletes scratch files
 * before a fatal message ends the process.
 */
#include "TerminationSignals.h"

#include "ScratchFile.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> handledSignals{SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int signalSockets[2] = {-1, -1};

QtMessageHandler previousMessageHandler = nullptr;

// Scratch files go first, because the previous handler may abort on a fatal message.
void removeScratchFirst(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg)
        ScratchFile::removeAllOfThisProcess();
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

void onSignal(int signalNumber) {
    // write can change errno, which the interrupted code may still be reading.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full socket means the same wake-up is already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes calls interrupted by one of these signals resume, not fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
    if (signalSockets[0] != -1) {
        throw std::logic_error("TerminationSignals exists already");
    }
    // Non-blocking, so the handler's write never blocks and drain's loop stops at EAGAIN once the
    // socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
        throw std::runtime_error("no socket pair for the termination signals");
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    setHandler(onSignal);
}

TerminationSignals::~TerminationSignals() {
    // Default handlers are restored before the sockets close, so a late signal never writes to a
    // closed descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    // Resetting to -1 lets a later object pass the check in the constructor.
    signalSockets[0] = signalSockets[1] = -1;
}

void TerminationSignals::drain() {
    char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(signalSockets[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            emit received(bytes[i]);
        }
    }
}

void removeScratchOnFatalMessages() {
    // The previous handler is kept so that removeScratchFirst can still hand every message on to
    // it.
    previousMessageHandler = qInstallMessageHandler(&removeScratchFirst);
}
