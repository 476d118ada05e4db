/*
 * Reveals a file by calling the file manager's ShowItems over the session bus, and opens the
 * containing folder with the desktop's default handler instead when there is no bus or the call
 * fails or times out.
 */
#include "FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int answerTimeoutMs = 3000;

void openContainingFolder(const QUrl& file) {
    // Opens only the folder, as this route cannot select the file in it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath()));
}

} // namespace

void revealFile(const QUrl& file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openContainingFolder(file);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the id is left empty.
    call << QStringList{QString::fromUtf8(file.toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [file](QDBusPendingCallWatcher* done) {
                         if (done->isError())
                             openContainingFolder(file);
                         done->deleteLater();
                     });
}
