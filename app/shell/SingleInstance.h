#pragma once

// One Kivara per user. The first instance listens on a local socket in the user's runtime folder
// (only that user can reach it); a later start hands its file paths over and ends.
//
// One message per connection, from the new start to the running instance, all integers 32-bit
// big-endian:
//
//   "KIVARA\x01\n"                       8 bytes: what follows, and its version
//   count                                how many paths, 0 meaning "just show the window"
//   count × (length, the path's bytes)   absolute paths, byte for byte as the system gave them
//
// The running instance answers the byte 0x06 once it has taken the paths. The bytes are never
// read as text or commands: they only ever become file URLs.

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace InstanceMessage {

// Limits a running instance accepts; a message beyond them is refused whole.
inline constexpr quint32 maxPaths = 4096;
inline constexpr quint32 maxPathBytes = 65536;

QByteArray encode(const QList<QByteArray>& paths);

// Reads a message as its bytes arrive.
class Decoder {
public:
    enum class State { NeedMore, Complete, Invalid };

    State feed(const QByteArray& bytes);
    State state() const { return m_state; }
    // The paths of a complete message.
    const QList<QByteArray>& paths() const { return m_paths; }

private:
    State advance();

    QByteArray m_buffer;
    qsizetype m_offset = 0;
    bool m_headerRead = false;
    quint32 m_count = 0;
    QList<QByteArray> m_paths;
    State m_state = State::NeedMore;
};

} // namespace InstanceMessage

// The socket's path: Kivara's bundle identifier in the user's runtime folder
// (QStandardPaths::RuntimeLocation, which Qt keeps private to the user).
QString instanceSocketPath();

// Serialises the starts of one user, so that two Kivaras started at the same moment cannot both
// decide they are the first. Held from before the hand-over attempt until the first instance
// listens.
class InstanceLock {
public:
    explicit InstanceLock(const QString& socketPath);
    // Waits for the lock; false when it could not be had in time (the start goes on unguarded).
    bool acquire();
    void release();

private:
    std::unique_ptr<QLockFile> m_lock;
};

enum class HandOver {
    // The running instance took the paths.
    Done,
    // No instance listens (none runs, or a killed one left its socket behind).
    NoInstance,
    // An instance accepted the connection but did not take the paths in time.
    NoAnswer,
};

// Hands `paths` to the instance listening at `socketPath`. Blocking; needs no application object.
HandOver handOverToRunningInstance(const QString& socketPath, const QList<QByteArray>& paths,
                                   int timeoutMs = 5000);

// The first instance's end of the socket. GUI thread.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Listens at `socketPath`, replacing a socket that a killed instance left behind. Fails when
    // an instance answers there already, or the socket cannot be made; `error` says why.
    bool listen(const QString& socketPath, QString* error = nullptr);
    // Stops listening and removes the socket.
    void close();
    QString socketPath() const { return m_server.fullServerName(); }

signals:
    // A later start's paths, complete and in order (possibly none).
    void pathsReceived(const QList<QByteArray>& paths);

private:
    void accept();

    QLocalServer m_server;
};
