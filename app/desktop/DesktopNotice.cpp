/*
 * Sends desktop notifications and task-bar progress over the session bus. When a file is given,
 * notify first asks the notification service for its capabilities, and send then issues the Notify
 * call with or without the reveal action. When the action was offered and the call succeeds, a
 * RevealOnAction is created for the returned id; it listens for the service's ActionInvoked and
 * NotificationClosed signals, reveals the file on the reveal action and deletes itself when its
 * notification closes. Progress goes out as a LauncherEntry Update signal naming the launcher by
 * URI. Every bus call is asynchronous, and each watcher deletes itself once its answer arrives.
 */
#include "DesktopNotice.h"

#include "AppInfo.h"
#include "FileReveal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString revealAction = QStringLiteral("reveal");
constexpr int answerTimeoutMs = 3000;

QString launcherURI() {
    return QStringLiteral("application://") + QString::fromUtf8(AppInfo::bundleIdentifier) +
           QStringLiteral(".desktop");
}

// Reveals `file` when the notification `id` reports its action; the connection lasts as long as the
// application, one per notification with an action, which a user sees a handful of.
class RevealOnAction : public QObject {
    Q_OBJECT

public:
    // Parented to the application object, so it lives until its notification closes or the
    // application object is destroyed.
    RevealOnAction(uint id, QUrl file)
        : QObject(QCoreApplication::instance())
        , m_id(id)
        , m_file(std::move(file)) {
        // Both signals arrive for every notification the service shows, so each slot compares the
        // id with m_id before acting.
        QDBusConnection::sessionBus().connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                                              SLOT(invoked(uint, QString)));
        QDBusConnection::sessionBus().connect(service, path, service, QStringLiteral("NotificationClosed"),
                                              this, SLOT(closed(uint, uint)));
    }

public slots:
    void invoked(uint id, const QString& action) {
        if (id == m_id && action == revealAction)
            revealFile(m_file);
    }
    // Once its notification is closed no action can come for this id, so the listener deletes
    // itself; the close reason is ignored.
    void closed(uint id, uint) {
        if (id == m_id)
            deleteLater();
    }

private:
    uint m_id;
    QUrl m_file;
};

void send(const QString& summary, const QString& body, const QUrl& file, bool withAction) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    QStringList actions;
    if (withAction)
        actions << revealAction << QCoreApplication::translate("DesktopNotice", "Show in Folder");
    // Notify's arguments in order: application name, replaces-id 0 for a new notification, icon,
    // summary, body, actions as key and label pairs, hints, and timeout -1 for the server's
    // default.
    call << QString::fromUtf8(AppInfo::name) << uint(0) << QString::fromUtf8(AppInfo::bundleIdentifier)
         << summary << body << actions
         << QVariantMap{{QStringLiteral("desktop-entry"), QString::fromUtf8(AppInfo::bundleIdentifier)}}
         << int(-1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, answerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [file, withAction](QDBusPendingCallWatcher* done) {
                         // The reply holds the id the service gave the notification, needed only
                         // when an action must be listened for.
                         const QDBusPendingReply<uint> reply = *done;
                         if (withAction && !reply.isError())
                             new RevealOnAction(reply.value(), file);
                         done->deleteLater();
                     });
}

void emitLauncherUpdate(const QVariantMap& properties) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/kivara"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << launcherURI() << properties;
    bus.send(signal);
}

} // namespace

namespace desktop {

void notify(const QString& summary, const QString& body, const QUrl& file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Without a file there is no action to offer, so the capabilities are not asked.
    if (file.isEmpty()) {
        send(summary, body, file, false);
        return;
    }
    // The action only where the service draws actions; otherwise it would be a promise not kept.
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, answerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [summary, body, file](QDBusPendingCallWatcher* done) {
                         const QDBusPendingReply<QStringList> reply = *done;
                         // deleteLater rather than delete, because the watcher is still emitting
                         // the signal this handler runs in.
                         done->deleteLater();
                         if (reply.isError())
                             return; // no notification service
                         send(summary, body, file, reply.value().contains(QStringLiteral("actions")));
                     });
}

void showProgress(double fraction) {
    // Clamped, so 1.5 shows as full and -0.2 as empty.
    emitLauncherUpdate({{QStringLiteral("progress"), std::clamp(fraction, 0.0, 1.0)},
                        {QStringLiteral("progress-visible"), true}});
}

void hideProgress() {
    emitLauncherUpdate({{QStringLiteral("progress"), 0.0}, {QStringLiteral("progress-visible"), false}});
}

} // namespace desktop

#include "DesktopNotice.moc"
