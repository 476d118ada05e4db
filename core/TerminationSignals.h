#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread's event loop, for the window
// and for kivara-retime alike. The handler only writes the signal's number into a socket pair (the
// one thing it may safely do); a socket notifier reads it on the event loop. Other signals keep their
// behaviour.
//
// One object per process, made on the main thread after the application object. While it lives,
// the three signals no longer end the process by themselves: the receiver of `received` must.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // One of the three signals arrived; `signalNumber` is SIGTERM, SIGINT or SIGHUP.
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

// The display going away ends the process from inside Qt: over X11 through exit(), which removes a
// running export's scratch file by itself; over Wayland through a fatal message and abort(), which
// would leave it. Call once, after the application object exists: fatal messages then remove it
// first.
void removeScratchOnFatalMessages();
