// What the desktop shows of an export, against a fake notification service and task bar on the
// private session bus that the editor.desktop entry starts for this binary.
#include "EditorTestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The freedesktop notification service as a desktop offers it, recording what it is asked to show,
// and the task bar, recording the launcher's progress.
class FakeDesktop : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString app, summary, body;
        QStringList actions;
    };
    QList<Notice> notices;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    QList<QVariantMap> launcher;

    FakeDesktop()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-desktop"))) {}
    ~FakeDesktop() override { QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop")); }

    bool start() {
        return m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
               m_bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                             QStringLiteral("Update"), this, SLOT(launcherUpdate(QString, QVariantMap)));
    }
    void stop() { m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications")); }

    void invoke(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        m_bus.send(signal);
    }

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        notices << Notice{app, summary, body, actions};
        return 7;
    }
    void launcherUpdate(const QString& app, const QVariantMap& properties) {
        if (app.endsWith(QLatin1String(".desktop")))
            launcher << properties;
    }

private:
    QDBusConnection m_bus;
};

QString copyOf(const QTemporaryDir& dir, const QString& name) {
    const QString target = dir.filePath(name);
    QFile::copy(fixture(name), target);
    return target;
}

} // namespace

TEST(DesktopNotices, AnExportEndingOutOfSightIsToldWithAWayToItsFolder) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run on a session bus of its own";
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.start());
    QTemporaryDir dir;
    EditorHarness h;
    h.openAndWait(copyOf(dir, "long.mp4"));
    h.clickPreset(0); // long enough to look elsewhere meanwhile
    ASSERT_TRUE(h.waitUntilReady());
    // Every export counts as long here; the 10 s are the window's own.
    QObject::connect(h.editor.get(), &EditorWindow::exportStarted,
                     [](SaveJob* job) { job->setNoticeAfter(std::chrono::milliseconds(0)); });

    // Ended in the window the user looks at: only the task bar showed it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.editor->window()));
    h.saveTo(dir.filePath("seen.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready() && !h.hidden("revealButton"); }, 60000));
    QTest::qWait(300);
    EXPECT_TRUE(desktop.notices.isEmpty());
    ASSERT_GE(desktop.launcher.size(), 2);
    EXPECT_TRUE(desktop.launcher.front().value("progress-visible").toBool());
    EXPECT_FALSE(desktop.launcher.back().value("progress-visible").toBool());
    EXPECT_TRUE(std::all_of(desktop.launcher.begin(), desktop.launcher.end(), [](const QVariantMap& update) {
        const double progress = update.value("progress").toDouble();
        return progress >= 0 && progress <= 1;
    }));

    // Ended behind another window: told, with the way to the file.
    QWidget other;
    other.resize(200, 100);
    h.saveTo(dir.filePath("away.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.editor->isExporting(); }, 3000));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.notices.isEmpty(); }, 60000));
    EXPECT_EQ(desktop.notices.front().app, "Kivara");
    EXPECT_EQ(desktop.notices.front().summary, "Saved away.mp4");
    EXPECT_EQ(desktop.notices.front().actions, QStringList({"reveal", "Show in Folder"}));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QTest::qWait(500); // a user clicks once the notice shows, after its answer reached Kivara
    desktop.invoke(7, QStringLiteral("reveal"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.opened.isEmpty(); }, 5000));
    EXPECT_EQ(QDir(catcher.opened.value(0).toLocalFile()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QDesktopServices::unsetUrlHandler("file");

    // A failure says why; a service without actions gets none.
    desktop.capabilities = {QStringLiteral("body")};
    h.saveTo(dir.filePath("wrong.m4v"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.notices.size() == 2; }, 10000));
    EXPECT_EQ(desktop.notices.back().summary, "Export failed");
    EXPECT_EQ(desktop.notices.back().body, "Save using the .mp4 or .mov extension.");
    EXPECT_TRUE(desktop.notices.back().actions.isEmpty());

    // No service: nothing is shown, and the export ends as ever.
    desktop.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready(); }, 10000));
    h.saveTo(dir.filePath("unseen.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready() && h.text("status") == "Saved unseen.mp4"; }, 60000));
    QTest::qWait(300);
    EXPECT_EQ(desktop.notices.size(), 2);
}

#include "DesktopNoticeTest.moc"
