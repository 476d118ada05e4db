// The updater against a real HTTP server on the loopback interface, with a key pair made here.

#include "Updater.h"

#include "Appcast.h"
#include "LoopbackHttpServer.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Each KeyPair is a fresh libsodium crypto_sign (Ed25519) pair. A second KeyPair gives signatures
// the configured public key rejects.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    KeyPair() {
        // sodium_init returns 1 when the library is already initialised and a negative value on
        // failure, so only negative values fail here.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    QByteArray sign(const QByteArray& data) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // A detached signature is always crypto_sign_BYTES long, so the length output pointer is
        // passed as null.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

// One item of a test feed. extra is raw XML inserted before the enclosure element, for example a
// channel tag.
struct FeedItem {
    QString version;
    QString url;
    qint64 length = 0;
    QByteArray signature;
    QString notes = QStringLiteral("Faster saving.");
    QString extra;
};

// %1 fills both the title and the version attribute. The notes sit in CDATA, so their markup
// reaches the parser unescaped. The signature goes out as base64 and the length as a decimal
// attribute.
QByteArray feed(const QList<FeedItem>& items) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/"
                                 "xml-namespaces/sparkle\">\n<channel>\n<title>Kivara</title>\n");
    for (const FeedItem& item : items) {
        xml += QStringLiteral("<item><title>Kivara %1</title><description><![CDATA[%2]]></description>%3"
                              "<enclosure url=\"%4\" length=\"%5\" sparkle:version=\"%1\" "
                              "sparkle:edSignature=\"%6\" type=\"application/octet-stream\"/></item>\n")
                   .arg(item.version, item.notes, item.extra, item.url)
                   .arg(item.length)
                   .arg(QString::fromLatin1(item.signature.toBase64()));
    }
    return (xml + QStringLiteral("</channel>\n</rss>\n")).toUtf8();
}

// A file that passes for an AppImage: an ELF header with the type-2 AppImage mark.
QByteArray appImageBytes(const QByteArray& body) {
    // The explicit length of 11 keeps the embedded zero byte, where a C-string constructor would
    // stop. Five more zero bytes make a 16-byte head before the body.
    QByteArray head("\x7f"
                    "ELF\x02\x01\x01\x00"
                    "AI\x02",
                    11);
    return head + QByteArray(5, '\0') + body;
}

// The user: remembers what was shown and answers every question as told.
class ScriptedUser : public UpdaterUserDriver {
public:
    // The answer given to the consent question on a later start.
    bool allowAutomaticChecks = false;
    bool download = true;
    // Keeps the offer's reply in `answerOffer` instead of answering at once.
    bool holdOffer = false;
    // Filled only when holdOffer is set; calling it later answers the offer.
    std::function<void(bool)> answerOffer;
    bool install = true;
    // Records each call in order; tests compare the whole list, so an extra or missing event fails
    // them.
    QStringList events;
    std::optional<AppcastItem> offered;
    QString error;
    QString savedPath;
    qint64 lastProgress = -1;
    // Kept from showDownloadStarted so a test can cancel a download that is under way.
    std::function<void()> cancelDownload;

    // Answers synchronously, inside the call, with the scripted choice.
    void askPermissionForAutomaticChecks(std::function<void(bool)> reply) override {
        events << QStringLiteral("ask");
        reply(allowAutomaticChecks);
    }
    void showCheckingForUpdates(std::function<void()>) override { events << QStringLiteral("checking"); }
    void showUpdateInFocus() override { events << QStringLiteral("focus"); }
    void showNoUpdateFeed() override { events << QStringLiteral("no feed"); }
    void showUpdateFound(const AppcastItem& update, std::function<void(bool)> reply) override {
        events << QStringLiteral("found");
        offered = update;
        if (holdOffer) {
            answerOffer = std::move(reply);
        } else {
            reply(download);
        }
    }
    void showUpToDate() override { events << QStringLiteral("up to date"); }
    // The expected size is ignored and only the cancel callback kept; progress calls are not
    // logged as events.
    void showDownloadStarted(qint64, std::function<void()> cancel) override {
        events << QStringLiteral("downloading");
        cancelDownload = std::move(cancel);
    }
    // Only the latest received byte count is kept, so tests see the final progress value.
    void showDownloadProgress(qint64 received, qint64) override { lastProgress = received; }
    void showReadyToInstall(const AppcastItem&, std::function<void(bool)> reply) override {
        events << QStringLiteral("ready");
        reply(install);
    }
    void showSavedToDownloads(const AppcastItem&, const QString& path) override {
        events << QStringLiteral("saved");
        savedPath = path;
    }
    void showUpdaterError(const QString& message) override {
        events << QStringLiteral("error");
        error = message;
    }
    void dismissUpdateSession() override { events << QStringLiteral("dismiss"); }
};

// With exporting set, every check is vetoed; vetoQuestions counts every call, allowed or not.
class TestDelegate : public UpdaterDelegate {
public:
    bool exporting = false;
    int vetoQuestions = 0;
    QString relaunchedProgram;
    QStringList relaunchedArguments;

    bool mayPerformUpdateCheck(UpdateCheck, std::optional<AppError>* error) override {
        ++vetoQuestions;
        if (!exporting) {
            return true;
        }
        // The error is filled in only when the caller passes somewhere to put it.
        if (error != nullptr) {
            *error = AppError(QStringLiteral("Kivara"), 1,
                              QStringLiteral("Finish or cancel the export before checking for updates."));
        }
        return false;
    }
    // Records the restart instead of starting a process.
    void relaunch(const QString& program, const QStringList& arguments) override {
        relaunchedProgram = program;
        relaunchedArguments = arguments;
    }
    // A leading dash, a space and a dollar sign test that reopened files pass through unchanged
    // after "--".
    QStringList filesToReopen() override { return {QStringLiteral("/videos/-odd name $x.mov")}; }
};

class UpdaterTest : public ::testing::Test {
public:
    // Each test gets its own temporary folder, server, key pair, user and delegate.
    QTemporaryDir folder;
    LoopbackHttpServer server;
    KeyPair keys;
    ScriptedUser user;
    TestDelegate delegate;
    // "Kivara 9.1 package " is 19 bytes, so the package is 95,000 bytes; a truncated reply sends
    // the first 47,500.
    QByteArray package = QByteArray("Kivara 9.1 package ").repeated(5000);

    QString downloads() const { return folder.filePath(QStringLiteral("Downloads")); }

    // A 400 ms transfer timeout makes the silent-server cases end quickly. The 10 ms start delay
    // lets startUpdater's scheduled work run almost at once.
    Updater::Configuration configuration() const {
        Updater::Configuration configuration;
        configuration.feedUrl = server.url(QStringLiteral("/appcast.xml"));
        configuration.publicKey = keys.publicKey;
        configuration.currentVersion = QStringLiteral("1.9");
        configuration.settingsPath = folder.filePath(QStringLiteral("updates.ini"));
        configuration.downloadsFolder = downloads();
        configuration.transferTimeout = 400ms;
        configuration.startDelay = 10ms;
        return configuration;
    }

    // Serves `body` as the download of version `version`, announced with `signature`.
    void publish(const QByteArray& body, const QByteArray& signature,
                 const QString& name = "Kivara-9.1.tar.gz", const QString& version = "1.10") {
        // Publishing replaces both routes, so repeated calls in one test serve only the latest
        // download.
        server.serve("/" + name, body);
        // The announced length is the body's true size; tests that alter the body after publishing
        // make the two differ.
        server.serve("/appcast.xml", feed({{version,
                                            server.url("/" + name).toString(),
                                            body.size(),
                                            signature,
                                            "Faster saving.",
                                            {}}}));
    }

    // Runs a check started by the user to its end.
    void check(Updater& updater) {
        // Starts a user check, then runs the event loop until the updater allows checks again, for
        // up to 30 s.
        updater.checkForUpdates();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updater.canCheckForUpdates(); }, 30000));
    }

    // Every file left in `path`, hidden ones included.
    static QStringList filesIn(const QString& path) {
        // entryList returns bare names sorted by name, which is the order the expected lists use.
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

} // namespace

// Components compare as numbers, so 1.10 is newer than 1.9. Missing trailing components count as
// zero, and leading zeros are ignored. Empty components, non-digits, too many components or an
// over-long number make a version invalid.
TEST(Appcast, VersionsCompareByNumericComponents) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.9", "1.10", -1}, Case{"1.2", "1.2.0", 0},
                          Case{"2", "1.99.99", 1}, Case{"0.1.0", "0.1.1", -1}, Case{"010", "10", 0}}) {
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order)
            << c.a << " " << c.b;
    }
    for (const char* bad :
         {"", "1.", ".1", "1.2b", "v1.2", "1..2", "-1", "1.2.3.4.5.6.7.8.9", "1234567890"}) {
        EXPECT_FALSE(isValidVersion(QString::fromLatin1(bad))) << bad;
    }
}

TEST(Appcast, KeepsOnlyUsableItemsAndPicksTheNewest) {
    // parseAppcast only carries the signature bytes through; nothing here verifies them.
    const QByteArray signature(64, 's');
    const auto item = [&](const QString& version, const QString& url, const QString& extra = {}) {
        return FeedItem{version, url, 10, signature, QStringLiteral("notes"), extra};
    };
    // Kept: an absolute https item, a relative URL and an older version. Dropped: the beta-channel
    // item, the file URL, the plain http URL and the version with a space. Survivors keep feed
    // order.
    const QByteArray document =
        feed({item("1.9.5", "https://example.org/a.AppImage"), item("1.10", "b.AppImage"),
              item("3.0", "https://example.org/beta", "<sparkle:channel>beta</sparkle:channel>"),
              item("4.0", "file:///etc/passwd"), item("5.0", "http://example.org/downgraded"),
              item("6.0 beta", "https://example.org/c"), item("1.2", "https://example.org/old")});
    const QList<AppcastItem> items = parseAppcast(document, QUrl("https://example.org/feed/appcast.xml"));
    QStringList versions;
    for (const AppcastItem& i : items) {
        versions << i.version;
    }
    EXPECT_EQ(versions, QStringList({"1.9.5", "1.10", "1.2"}));
    // The relative URL resolves against the feed's folder.
    EXPECT_EQ(items[1].downloadUrl, QUrl("https://example.org/feed/b.AppImage"));
    EXPECT_EQ(items[1].signature, signature);

    // Only a version strictly newer than the current one is offered; an equal one gives nothing.
    const auto newest = newestUpdate(items, u"1.9");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, "1.10");
    EXPECT_FALSE(newestUpdate(items, u"1.10"));

    // Unclosed XML and a document that is not RSS both throw rather than yield an empty list.
    EXPECT_THROW(parseAppcast("<rss><channel><item>", QUrl("https://example.org/")), AppcastError);
    EXPECT_THROW(parseAppcast("<html><body>Gateway</body></html>", QUrl("https://example.org/")),
                 AppcastError);
}

TEST_F(UpdaterTest, NewerVersionIsShownDownloadedVerifiedAndPlacedInDownloads) {
    publish(package, keys.sign(package));
    // A file of the same name already waits in Downloads; it is kept.
    QDir().mkpath(downloads());
    QFile old(QDir(downloads()).filePath("Kivara-9.1.tar.gz"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();

    Updater updater(configuration(), &user, &delegate);
    QSignalSpy changes(&updater, &Updater::canCheckForUpdatesChanged);
    check(updater);

    // The session is dismissed before the saved message is shown.
    ASSERT_EQ(user.events, QStringList({"checking", "found", "downloading", "dismiss", "saved"}))
        << user.error.toStdString();
    EXPECT_EQ(user.offered->version, "1.10");
    EXPECT_EQ(user.offered->notes, "Faster saving.");
    EXPECT_EQ(user.lastProgress, package.size());
    EXPECT_EQ(user.savedPath, QDir(downloads()).filePath("Kivara-9.1 (2).tar.gz"));
    QFile placed(user.savedPath);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), package);
    // The placed file is readable by others, not left with restrictive temporary permissions.
    EXPECT_TRUE(placed.permissions() & QFile::ReadOther);
    // Exactly the two named files remain, so no partial download was left behind.
    EXPECT_EQ(filesIn(downloads()), QStringList({"Kivara-9.1 (2).tar.gz", "Kivara-9.1.tar.gz"}));
    // canCheckForUpdates went false for the check and came back.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes[0][0].toBool());
    EXPECT_TRUE(changes[1][0].toBool());
}

TEST_F(UpdaterTest, RunningAsAnAppImageTheImageIsReplacedInPlaceAndKivaraRestarts) {
    const QString appImage = folder.filePath("Apps/Kivara.AppImage");
    QDir().mkpath(folder.filePath("Apps"));
    QFile current(appImage);
    ASSERT_TRUE(current.open(QIODevice::WriteOnly));
    current.write(appImageBytes("old"));
    current.close();
    // The image carries group read and execute bits, which a replacement must keep.
    ASSERT_TRUE(current.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup));

    struct Case {
        const char* name;
        QByteArray body;
        bool signedByUs;
        bool install;
        bool replaced;
    };
    const QByteArray image = appImageBytes(package);
    // Three cases keep the old image: a declined install, a signature from an unknown key, and a
    // signed body without the AppImage head. Only the last case replaces it.
    for (const Case& c :
         {Case{"declined", image, true, false, false}, Case{"bad signature", image, false, true, false},
          Case{"not an AppImage", package, true, true, false}, Case{"installed", image, true, true, true}}) {
        SCOPED_TRACE(c.name);
        // A fresh KeyPair signs with a key the configuration does not hold, so verification fails.
        publish(c.body, c.signedByUs ? keys.sign(c.body) : KeyPair().sign(c.body),
                "Kivara-1.10-x86_64.AppImage");
        // The user and the relaunch record are reset so that each case starts clean.
        user = ScriptedUser();
        user.install = c.install;
        delegate.relaunchedProgram.clear();
        Updater::Configuration configuration = this->configuration();
        configuration.appImagePath = appImage;
        Updater updater(configuration, &user, &delegate);
        check(updater);

        QFile result(appImage);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), c.replaced ? image : appImageBytes("old"));
        // Nothing but the image stays beside it, and Downloads stays empty because an AppImage is
        // updated in place.
        EXPECT_EQ(filesIn(folder.filePath("Apps")), QStringList({"Kivara.AppImage"}));
        EXPECT_TRUE(filesIn(downloads()).isEmpty());
        if (c.replaced) {
            EXPECT_TRUE(result.permissions() & QFile::ExeOwner);
            EXPECT_TRUE(result.permissions() & QFile::ExeGroup);
            EXPECT_EQ(delegate.relaunchedProgram, appImage);
            // The relaunch passes "--" and then the delegate's files to reopen.
            EXPECT_EQ(delegate.relaunchedArguments, QStringList({"--", "/videos/-odd name $x.mov"}));
        } else {
            EXPECT_TRUE(delegate.relaunchedProgram.isEmpty());
        }
    }
}

TEST_F(UpdaterTest, FailedChecksAndDownloadsTellOneSentenceAndKeepNothing) {
    struct Case {
        const char* name;
        std::function<void(UpdaterTest&)> setUp;
        QString message;
    };
    // An empty message means a quiet "up to date" ending instead of an error.
    const QList<Case> cases = {
        {"same version",
         [](UpdaterTest& t) { t.publish(t.package, t.keys.sign(t.package), "Kivara-1.9.tar.gz", "1.9.0"); },
         {}},
        {"malformed feed",
         [](UpdaterTest& t) { t.server.serve("/appcast.xml", "<rss><channel><item><title>"); },
         Updater::unreadableFeedMessage()},
        {"bad signature", [](UpdaterTest& t) { t.publish(t.package, KeyPair().sign(t.package)); },
         Updater::unverifiedMessage()},
        {"signature of other bytes",
         [](UpdaterTest& t) {
             // One byte is changed at index 100, but the signature is of the original bytes.
             QByteArray altered = t.package;
             altered[100] = 'X';
             t.publish(altered, t.keys.sign(t.package));
         },
         Updater::unverifiedMessage()},
        {"truncated download",
         [](UpdaterTest& t) {
             t.publish(t.package, t.keys.sign(t.package));
             // The full length is announced, half the body is sent, and the connection is closed.
             t.server.route("/Kivara-9.1.tar.gz", {t.package, 200, LoopbackHttpServer::Behaviour::Truncate});
         },
         Updater::interruptedDownloadMessage()},
        {"download longer than announced",
         [](UpdaterTest& t) {
             t.publish(t.package, t.keys.sign(t.package));
             // Four extra bytes beyond the announced length count as unverified, not as
             // interrupted.
             t.server.serve("/Kivara-9.1.tar.gz", t.package + "more");
         },
         Updater::unverifiedMessage()},
        {"feed never answers",
         [](UpdaterTest& t) {
             t.server.route("/appcast.xml", {{}, 200, LoopbackHttpServer::Behaviour::NeverAnswer});
         },
         Updater::unreachableMessage()},
        {"download never answers",
         [](UpdaterTest& t) {
             t.publish(t.package, t.keys.sign(t.package));
             t.server.route("/Kivara-9.1.tar.gz", {{}, 200, LoopbackHttpServer::Behaviour::NeverAnswer});
         },
         Updater::unreachableMessage()},
        {"missing feed", [](UpdaterTest&) {},
         QStringLiteral("The update server answered with an error (HTTP 404). Try again later.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user = ScriptedUser();
        c.setUp(*this);
        Updater updater(configuration(), &user, &delegate);
        // A server that never answers is given up after the transfer timeout: the check ends.
        check(updater);
        if (c.message.isEmpty()) {
            EXPECT_EQ(user.events, QStringList({"checking", "dismiss", "up to date"}));
        } else {
            EXPECT_EQ(user.events.last(), "error");
            EXPECT_EQ(user.error, c.message);
        }
        EXPECT_TRUE(filesIn(downloads()).isEmpty());
        // Resets both routes to 404 so that the next case never sees this one's feed or download.
        server.route("/appcast.xml", {"", 404});
        server.route("/Kivara-9.1.tar.gz", {"", 404});
    }
}

TEST_F(UpdaterTest, NoServerAtAllIsOneSentenceSoon) {
    Updater::Configuration configuration = this->configuration();
    // A port listened on and then closed refuses connections, so the check fails at once instead
    // of waiting for a timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    configuration.feedUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(closed.serverPort()));
    closed.close();
    Updater updater(configuration, &user, &delegate);
    check(updater);
    EXPECT_EQ(user.error, Updater::unreachableMessage());
}

TEST_F(UpdaterTest, ChecksAreVetoedDuringAnExportAndOnlyOneRunsAtATime) {
    publish(package, keys.sign(package));
    delegate.exporting = true;
    Updater updater(configuration(), &user, &delegate);
    // The veto is synchronous: checking stays allowed, the error is shown, and no request goes
    // out.
    updater.checkForUpdates();
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_EQ(user.events, QStringList({"error"}));
    EXPECT_EQ(user.error, "Finish or cancel the export before checking for updates.");
    // Leaves time for a stray request to reach the server before asserting that none did.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());

    // While a check runs, canCheckForUpdates is false and a second request starts nothing.
    delegate.exporting = false;
    user = ScriptedUser();
    // The download never answers, so the check stays in its download phase.
    server.route("/Kivara-9.1.tar.gz", {{}, 200, LoopbackHttpServer::Behaviour::NeverAnswer});
    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheckForUpdates());
    // This second request, made while the first check runs, must not fetch the feed again; the
    // expected requests show one feed and one download.
    updater.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return user.cancelDownload != nullptr && server.requests().size() == 2; }, 5000));
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_EQ(server.requests(), QStringList({"/appcast.xml", "/Kivara-9.1.tar.gz"}));

    // Cancelling the download ends the session and removes the partial file.
    user.cancelDownload();
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_TRUE(filesIn(downloads()).isEmpty());
    EXPECT_TRUE(user.error.isEmpty());
}

TEST_F(UpdaterTest, AnInstallRefusedDuringAnExportKeepsTheDownloadUntilItCanRun) {
    const QString appImage = folder.filePath("Kivara.AppImage");
    QFile current(appImage);
    ASSERT_TRUE(current.open(QIODevice::WriteOnly));
    current.write(appImageBytes("old"));
    current.close();
    const QByteArray image = appImageBytes(package);
    publish(image, keys.sign(image), "Kivara.AppImage");
    Updater::Configuration configuration = this->configuration();
    configuration.appImagePath = appImage;
    // An export started during the download; the user answers "Install" at once, and again later.
    class ExportingUser : public ScriptedUser {
    public:
        TestDelegate* delegate = nullptr;
        std::function<void(bool)> heldReply;
        void showReadyToInstall(const AppcastItem& update, std::function<void(bool)> reply) override {
            // "ready" is present only after the first call, so this branch handles every later
            // question.
            if (events.contains(QStringLiteral("ready"))) {
                events << QStringLiteral("ready");
                heldReply = std::move(reply);
                return;
            }
            delegate->exporting = true;
            ScriptedUser::showReadyToInstall(update, std::move(reply));
        }
    } exportingUser;
    exportingUser.delegate = &delegate;
    Updater updater(configuration, &exportingUser, &delegate);
    updater.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exportingUser.heldReply != nullptr; }, 30000));
    EXPECT_EQ(exportingUser.error, Updater::exportRunningMessage());
    QFile unchanged(appImage);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), appImageBytes("old"));
    // The verified download waits beside the image, still this session's.
    EXPECT_EQ(filesIn(folder.path()).size(), 3);
    EXPECT_FALSE(updater.canCheckForUpdates());

    // The export is over: the same download is installed, nothing fetched again.
    delegate.exporting = false;
    const int requests = server.requests().size();
    // Answering the held question installs at once, from the download already kept.
    exportingUser.heldReply(true);
    EXPECT_TRUE(updater.canCheckForUpdates());
    QFile result(appImage);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), image);
    EXPECT_EQ(server.requests().size(), requests);
    EXPECT_EQ(delegate.relaunchedProgram, appImage);
    // After the install, the download is gone and only the image and the settings remain.
    EXPECT_EQ(filesIn(folder.path()), QStringList({"Kivara.AppImage", "updates.ini"}));
}

// A Kivara that ended in the middle of a download leaves its partial file; the next start removes
// it, beside the image and in Downloads, but never one that a running download holds.
TEST_F(UpdaterTest, PartialDownloadsLeftByAnEndedKivaraAreRemovedAtTheNextStart) {
    const QString apps = folder.filePath("Apps");
    ASSERT_TRUE(QDir().mkpath(apps) && QDir().mkpath(downloads()));
    // Names of the form ".kivara-update-*.part" are removed at start. "kivara-update-notes.part",
    // without the leading dot, is not and is kept.
    const QString stale = ".kivara-update-0f8fad5b-d9cb-469f-a165-70867728950e.part";
    const QString held = ".kivara-update-6f9619ff-8b86-d011-b42d-00c04fc964ff.part";
    for (const QString& path : {apps + "/" + stale, downloads() + "/" + stale, downloads() + "/" + held,
                                downloads() + "/kivara-update-notes.part", apps + "/Kivara.AppImage"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }
    // An exclusive non-blocking flock on this file stands for a running download; the cleanup must
    // skip a file that is locked.
    const int holder = ::open(QFile::encodeName(downloads() + "/" + held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    Updater::Configuration configuration = this->configuration();
    configuration.appImagePath = apps + "/Kivara.AppImage";
    Updater updater(configuration, &user, &delegate);
    // The lock is released right after startUpdater, so the cleanup must already have run by the
    // time it returns.
    updater.startUpdater();
    ::close(holder);
    EXPECT_EQ(filesIn(apps), QStringList({"Kivara.AppImage"}));
    EXPECT_EQ(filesIn(downloads()), QStringList({held, "kivara-update-notes.part"}));
}

TEST_F(UpdaterTest, ABuildWithoutAFeedSaysSoAndNeverChecks) {
    server.serve("/appcast.xml", feed({}));
    // launchCount 5 makes this a later start, on which a feed-equipped build would ask for
    // consent.
    QSettings(configuration().settingsPath, QSettings::IniFormat).setValue("launchCount", 5);
    for (const auto& [name, withoutFeed] :
         std::initializer_list<std::pair<const char*, std::function<void(Updater::Configuration&)>>>{
             {"no feed and no key",
              [](Updater::Configuration& c) {
                  c.feedUrl.clear();
                  c.publicKey.clear();
              }},
             {"a feed but no key", [](Updater::Configuration& c) { c.publicKey.clear(); }},
             {"a key but no feed", [](Updater::Configuration& c) { c.feedUrl.clear(); }}}) {
        SCOPED_TRACE(name);
        user = ScriptedUser();
        Updater::Configuration configuration = this->configuration();
        withoutFeed(configuration);
        // hasFeed needs both a feed URL and a public key.
        EXPECT_FALSE(configuration.hasFeed());
        Updater updater(configuration, &user, &delegate);
        // No question about automatic checks on a later start, and nothing scheduled.
        updater.startUpdater();
        QTest::qWait(100);
        EXPECT_TRUE(user.events.isEmpty());
        updater.checkForUpdates();
        EXPECT_EQ(user.events, QStringList({"no feed"}));
        EXPECT_TRUE(updater.canCheckForUpdates());
    }
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    // The delegate is never consulted when there is no feed.
    EXPECT_EQ(delegate.vetoQuestions, 0);
}

TEST_F(UpdaterTest, AskingDuringACheckShowsThatCheckInsteadOfStartingAnother) {
    // The quiet daily check is reading the feed when the user asks: it becomes theirs, so its
    // failure is told, which a quiet check never does.
    QSettings settings(configuration().settingsPath, QSettings::IniFormat);
    settings.setValue("launchCount", 5);
    settings.setValue("automaticChecks", true);
    settings.sync();
    // The quiet check stays in its feed request until the 400 ms timeout.
    server.route("/appcast.xml", {{}, 200, LoopbackHttpServer::Behaviour::NeverAnswer});
    Updater updater(configuration(), &user, &delegate);
    updater.startUpdater();
    // Waits for the quiet check's feed request before the user asks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 2000));
    EXPECT_TRUE(user.events.isEmpty());
    updater.checkForUpdates();
    // The running check is adopted and shown right away, without a new request.
    EXPECT_EQ(user.events, QStringList({"checking"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.canCheckForUpdates(); }, 5000));
    EXPECT_EQ(user.events, QStringList({"checking", "dismiss", "error"}));
    EXPECT_EQ(user.error, Updater::unreachableMessage());
    // Still one request: the adopted check fetched the feed only once.
    EXPECT_EQ(server.requests().size(), 1);

    // While an offer waits for an answer, asking again brings it forward.
    publish(package, keys.sign(package));
    user = ScriptedUser();
    user.holdOffer = true;
    updater.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.answerOffer != nullptr; }, 5000));
    // Asking while the offer is held brings it forward instead of checking again.
    updater.checkForUpdates();
    EXPECT_EQ(user.events, QStringList({"checking", "found", "focus"}));
    EXPECT_EQ(server.requests().size(), 2);
    // Declining ends the session synchronously.
    user.answerOffer(false);
    EXPECT_TRUE(updater.canCheckForUpdates());
}

TEST_F(UpdaterTest, AutomaticChecksWaitForConsentAndRunAtMostDaily) {
    server.serve("/appcast.xml", feed({}));
    const QString settingsPath = configuration().settingsPath;
    // Each start makes a new user and a new Updater on the same settings file. The unique_ptr ends
    // each Updater with its block.
    const auto start = [&](bool allow) {
        user = ScriptedUser();
        user.allowAutomaticChecks = allow;
        auto updater = std::make_unique<Updater>(configuration(), &user, &delegate);
        updater->startUpdater();
        return updater;
    };
    // What a start does comes 10 ms after it (the start delay) or a day later: a start that should do
    // nothing is given many times those 10 ms to do it. Such a wait can only let a fault pass, never
    // invent one; a start that should do something is waited for.
    const auto settle = [] { QTest::qWait(150); };

    // First start: nothing asked, nothing checked.
    {
        const auto updater = start(true);
        settle();
        EXPECT_TRUE(user.events.isEmpty());
        EXPECT_TRUE(server.requests().isEmpty());
    }

    // Second start: asked once; the answer no keeps checks off for good.
    {
        const auto updater = start(false);
        // Waits for the consent question; the second start is the first to ask.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !user.events.isEmpty(); }, 30000));
        EXPECT_EQ(user.events, QStringList({"ask"}));
    }
    {
        const auto updater = start(true);
        settle();
        EXPECT_TRUE(user.events.isEmpty());
        EXPECT_TRUE(server.requests().isEmpty());
    }

    // With consent, a start checks quietly when the last check is more than a day old, and not
    // again on a start within the day.
    QSettings(settingsPath, QSettings::IniFormat).setValue("automaticChecks", true);
    QSettings(settingsPath, QSettings::IniFormat)
        .setValue("lastCheck", QDateTime::currentDateTimeUtc().addSecs(-25 * 3600));
    {
        // The stored consent applies, so the scripted answer is never asked for.
        const auto updater = start(false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.requests().size() == 1 && updater->canCheckForUpdates(); }, 30000));
        EXPECT_EQ(server.requests(), QStringList({"/appcast.xml"}));
        EXPECT_TRUE(user.events.isEmpty()) << user.events.join(", ").toStdString();
    }
    {
        // The previous check updated lastCheck, so this start within the day does nothing.
        const auto updater = start(false);
        settle();
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(user.events.isEmpty());
    }

    // A due check during an export is vetoed and tried again later, without a word.
    QSettings(settingsPath, QSettings::IniFormat)
        .setValue("lastCheck", QDateTime::currentDateTimeUtc().addDays(-2));
    delegate.exporting = true;
    const int questions = delegate.vetoQuestions;
    {
        const auto updater = start(false);
        // The veto is asked once; settle confirms it is not asked again within 150 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.vetoQuestions == questions + 1; }, 30000));
        settle();
        EXPECT_EQ(delegate.vetoQuestions, questions + 1);
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(user.events.isEmpty());
    }
}

TEST_F(UpdaterTest, AutomaticCheckOffersAnUpdateButNeverReportsFailures) {
    QSettings settings(configuration().settingsPath, QSettings::IniFormat);
    settings.setValue("launchCount", 5);
    settings.setValue("automaticChecks", true);
    settings.sync();
    // A document that is not a feed makes the quiet check fail, and the failure must stay
    // unreported.
    server.serve("/appcast.xml", "not a feed");
    {
        Updater updater(configuration(), &user, &delegate);
        updater.startUpdater();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.requests().size() == 1 && updater.canCheckForUpdates(); }));
        EXPECT_FALSE(user.events.contains("error"));
    }
    // Removing lastCheck makes the next start's check due again.
    QSettings(configuration().settingsPath, QSettings::IniFormat).remove("lastCheck");
    publish(package, keys.sign(package));
    user = ScriptedUser();
    // Declining is enough; the test only checks that the quiet check made the offer.
    user.download = false;
    Updater updater(configuration(), &user, &delegate);
    updater.startUpdater();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.offered.has_value(); }));
    EXPECT_EQ(user.offered->version, "1.10");
}
