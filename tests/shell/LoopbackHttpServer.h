#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the updater tests: it serves fixed bodies by path,
// and can also stay silent, cut a body short or answer with an error status. One request per
// connection. GUI thread (it runs on the test's event loop).

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackHttpServer : public QObject {
public:
    enum class Behaviour {
        Serve,
        // Accept the connection and never answer.
        NeverAnswer,
        // Announce the whole body, send half of it and close the connection.
        Truncate,
    };

    struct Route {
        QByteArray body;
        int status = 200;
        Behaviour behaviour = Behaviour::Serve;
    };

    LoopbackHttpServer() {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    void route(const QString& path, Route response) { m_routes.insert(path, std::move(response)); }
    void serve(const QString& path, const QByteArray& body) { route(path, Route{body}); }

    // The paths requested so far, in order.
    const QList<QString>& requests() const { return m_requests; }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.remove(socket);
        const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
        m_requests.append(path);
        const auto found = m_routes.constFind(path);
        const Route route = found != m_routes.constEnd() ? *found : Route{"not found", 404};
        if (route.behaviour == Behaviour::NeverAnswer) {
            return;
        }
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) +
                           (route.status == 200 ? " OK" : " Error") +
                           "\r\nContent-Length: " + QByteArray::number(route.body.size()) +
                           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        reply += route.behaviour == Behaviour::Truncate ? route.body.left(route.body.size() / 2) : route.body;
        socket->write(reply);
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QString> m_requests;
};
