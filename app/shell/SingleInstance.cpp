/*
 * Carries a later start's paths to the running instance over a local socket. encode builds the
 * message, and Decoder checks it incrementally as bytes arrive. The new start calls
 * handOverToRunningInstance, which blocks on connect, write and acknowledgement. On the other end,
 * InstanceServer takes each connection, drops peers of another user, feeds a Decoder per
 * connection, and acknowledges and emits pathsReceived once a message is complete. InstanceLock
 * puts a lock file beside the socket so that concurrent starts take turns.
 */
#include "SingleInstance.h"

#include "AppInfo.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray magic("KIVARA\x01\n", 8);
constexpr char acknowledgement = '\x06';
// A message can hold at most this much, whatever its count says.
constexpr qsizetype maxMessageBytes = 16 * 1024 * 1024;
// A connection that has not sent a whole message by then is dropped.
constexpr int connectionTimeoutMs = 10000;

// Example: 5 is appended as the four bytes 00 00 00 05.
void appendNumber(QByteArray& out, quint32 value) {
    const quint32 bigEndian = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&bigEndian), sizeof bigEndian);
}

// True when the process at the other end of `socket` runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the connecting process's credentials; a failed call counts as another
    // user.
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                      &size) == 0 &&
           credentials.uid == geteuid();
}

} // namespace

// The message

QByteArray InstanceMessage::encode(const QList<QByteArray>& paths) {
    QByteArray out = magic;
    // Example: {"/a"} gives the tag, 00 00 00 01, then 00 00 00 02 and "/a".
    appendNumber(out, static_cast<quint32>(paths.size()));
    for (const QByteArray& path : paths) {
        appendNumber(out, static_cast<quint32>(path.size()));
        out += path;
    }
    return out;
}

InstanceMessage::Decoder::State InstanceMessage::Decoder::feed(const QByteArray& bytes) {
    // Complete and Invalid are final; any bytes after a complete message turn it Invalid.
    if (m_state != State::NeedMore) {
        // Nothing may follow a message; anything after a refusal changes nothing.
        if (!bytes.isEmpty()) {
            m_state = State::Invalid;
        }
        return m_state;
    }
    m_buffer += bytes;
    // The whole buffer is capped, so a sender cannot make the instance hold much more than 16 MiB,
    // whatever its counts claim.
    if (m_buffer.size() > maxMessageBytes) {
        return m_state = State::Invalid;
    }
    return m_state = advance();
}

InstanceMessage::Decoder::State InstanceMessage::Decoder::advance() {
    // advance runs again on every feed and resumes from m_offset and the paths already taken, so a
    // message may arrive split anywhere.
    const auto available = [this] { return m_buffer.size() - m_offset; };
    const auto number = [this] {
        const quint32 value = qFromBigEndian<quint32>(m_buffer.constData() + m_offset);
        m_offset += 4;
        return value;
    };
    if (!m_headerRead) {
        // The header is the 8-byte tag plus the 4-byte count.
        if (available() < magic.size() + 4) {
            return State::NeedMore;
        }
        if (!m_buffer.startsWith(magic)) {
            return State::Invalid;
        }
        m_offset = magic.size();
        m_count = number();
        if (m_count > maxPaths) {
            return State::Invalid;
        }
        m_headerRead = true;
    }
    while (static_cast<quint32>(m_paths.size()) < m_count) {
        if (available() < 4) {
            return State::NeedMore;
        }
        // The length is only peeked, so a NeedMore leaves m_offset on it and the next feed reads
        // it again.
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_offset);
        if (length == 0 || length > maxPathBytes) {
            return State::Invalid;
        }
        if (available() < 4 + static_cast<qsizetype>(length)) {
            return State::NeedMore;
        }
        m_offset += 4;
        QByteArray path = m_buffer.mid(m_offset, length);
        m_offset += length;
        // A NUL would cut the path short wherever it is used as a C string.
        if (path.contains('\0')) {
            return State::Invalid;
        }
        m_paths.append(std::move(path));
    }
    // Complete needs the buffer used up exactly; with a count of 0, that means the header alone.
    return available() == 0 ? State::Complete : State::Invalid;
}

// Finding the running instance

QString instanceSocketPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder there is no socket, and the start runs without any hand-over.
    if (runtime.isEmpty()) {
        return {};
    }
    return runtime + u'/' + QString::fromUtf8(AppInfo::bundleIdentifier) + QStringLiteral(".socket");
}

InstanceLock::InstanceLock(const QString& socketPath)
    : m_lock(std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"))) {}

bool InstanceLock::acquire() {
    // Waits up to 10 seconds.
    return m_lock->tryLock(10000);
}

void InstanceLock::release() {
    m_lock->unlock();
}

HandOver handOverToRunningInstance(const QString& socketPath, const QList<QByteArray>& paths, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // A timeout means something may hold the socket; any other failure, such as no socket file or
    // a refused connection, means nobody listens.
    if (!socket.waitForConnected(timeoutMs)) {
        return socket.error() == QLocalSocket::SocketTimeoutError ? HandOver::NoAnswer : HandOver::NoInstance;
    }
    socket.write(InstanceMessage::encode(paths));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) {
            return HandOver::NoAnswer;
        }
    }
    // Only the single acknowledgement byte counts as taken; any other reply is NoAnswer.
    if (!socket.waitForReadyRead(timeoutMs)) {
        return HandOver::NoAnswer;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == acknowledgement ? HandOver::Done : HandOver::NoAnswer;
}

// The running instance

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent) {
    // The runtime folder is the user's alone already; the socket itself is made for the user too.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const QString& socketPath, QString* error) {
    // Qt puts the new socket in place with a rename, which would also cut off a live instance:
    // look first, and take the place only from a socket that nobody answers on.
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    // A connection within 1 second means a live instance, which must keep its socket.
    if (probe.waitForConnected(1000)) {
        probe.abort();
        if (error != nullptr) {
            *error = QCoreApplication::translate("SingleInstance", "Another Kivara is listening at %1.")
                         .arg(socketPath);
        }
        return false;
    }
    // Only a socket nobody answered on is removed here.
    QLocalServer::removeServer(socketPath);
    if (!m_server.listen(socketPath)) {
        if (error != nullptr) {
            *error = m_server.errorString();
        }
        return false;
    }
    return true;
}

void InstanceServer::close() {
    // The name is read before close, which clears it.
    const QString path = m_server.fullServerName();
    m_server.close();
    if (!path.isEmpty()) {
        QLocalServer::removeServer(path);
    }
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Every ending, whether an abort, the timeout or a normal disconnect, leads to the
        // socket's deletion through this connection.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The timer is the socket's child, so it goes with the socket; a slow sender is cut off
        // after 10 seconds.
        QTimer::singleShot(connectionTimeoutMs, socket, [socket] { socket->abort(); });
        // Shared so that the decoder lives as long as the connected lambda.
        auto decoder = std::make_shared<InstanceMessage::Decoder>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, decoder] {
            if (decoder->state() != InstanceMessage::Decoder::State::NeedMore) {
                // Data after the message was judged is read and dropped.
                socket->readAll();
                return;
            }
            switch (decoder->feed(socket->readAll())) {
            case InstanceMessage::Decoder::State::NeedMore:
                return;
            case InstanceMessage::Decoder::State::Invalid:
                socket->abort();
                return;
            case InstanceMessage::Decoder::State::Complete:
                // The acknowledgement is flushed before the signal, so the new start can end
                // without waiting for the window to act.
                socket->write(&acknowledgement, 1);
                socket->flush();
                socket->disconnectFromServer();
                emit pathsReceived(decoder->paths());
                return;
            }
        });
    }
}
