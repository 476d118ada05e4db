#pragma once

#include "AppError.h"
#include "Appcast.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// The kinds of check the updater asks its delegate about.
enum class UpdateCheck {
    // Started by the user (menu or About & Support panel): every outcome is shown.
    Updates,
    // The daily automatic check: only a found update is shown.
    UpdatesInBackground,
};

// What the updater shows and asks the user. The standard dialogs implement it (UpdaterDialogs);
// tests script it. Called on the GUI thread. A reply may come later, after the window closes, or
// never: the updater ignores replies and cancels that belong to a session that has ended.
class UpdaterUserDriver {
public:
    virtual ~UpdaterUserDriver() = default;

    // Asked once: may Kivara check for updates automatically, once a day?
    virtual void askPermissionForAutomaticChecks(std::function<void(bool allow)> reply) = 0;
    // A check started by the user is fetching the feed.
    virtual void showCheckingForUpdates(std::function<void()> cancel) = 0;
    // The user asked for a check while one is under way: bring its window to the front.
    virtual void showUpdateInFocus() = 0;
    // The user asked for a check in a build that has no feed to check.
    virtual void showNoUpdateFeed() = 0;
    virtual void showUpdateFound(const AppcastItem& update, std::function<void(bool download)> reply) = 0;
    virtual void showUpToDate() = 0;
    virtual void showDownloadStarted(qint64 expectedLength, std::function<void()> cancel) = 0;
    virtual void showDownloadProgress(qint64 received, qint64 expectedLength) = 0;
    // The verified replacement AppImage waits beside the running one: install it and restart?
    virtual void showReadyToInstall(const AppcastItem& update, std::function<void(bool install)> reply) = 0;
    // The verified package was placed at `path` (in the Downloads folder); show it to the user.
    virtual void showSavedToDownloads(const AppcastItem& update, const QString& path) = 0;
    // One finished sentence. Checks in the background never show errors.
    virtual void showUpdaterError(const QString& message) = 0;
    // The session ended: close whatever is still shown for it.
    virtual void dismissUpdateSession() = 0;
};

// The application's side of the updater. Called on the GUI thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    // Asked before every check, whoever started it: true allows it; false refuses it, with the
    // reason stored in `error` when the caller gives one.
    virtual bool mayPerformUpdateCheck(UpdateCheck check, std::optional<AppError>* error) = 0;
    // The replacement AppImage is in place: end this process and then start `program` with
    // `arguments`.
    virtual void relaunch(const QString& program, const QStringList& arguments) = 0;
    // The files the restarted application opens again.
    virtual QStringList filesToReopen() = 0;
};

// Checks an appcast feed for a newer Kivara, downloads it with progress, accepts it only with a
// valid Ed25519 signature by the public key built in, and places it: running as an AppImage
// (APPIMAGE set) it replaces the image in place and restarts; otherwise it moves the package into
// the Downloads folder. Nothing downloaded is kept, let alone run, before its signature is checked;
// a failed check deletes the download.
//
// Automatic checks stay off until the user agrees (asked once, on the second start), then run at
// most once a day. A build without a feed offers none and answers a check with a sentence saying so. Every
// check, automatic or not, is first put to the delegate. Every request has a transfer timeout, so no network
// ends a check with one sentence rather than a hang.
//
// GUI thread only. The updater keeps its own small state (start count, the user's answer, the time
// of the last check) in an INI file of its own.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    struct Configuration {
        // Both empty in a build made without an update feed.
        QUrl feedUrl;
        // Raw 32-byte Ed25519 public key.
        QByteArray publicKey;
        QString currentVersion;
        QString settingsPath;
        QString downloadsFolder;
        // The running AppImage, or empty when Kivara does not run as one.
        QString appImagePath;
        // A request is abandoned when no byte arrives for this long.
        std::chrono::milliseconds transferTimeout{30000};
        // How long after the start the first automatic check, or the question about them, waits.
        std::chrono::milliseconds startDelay{10000};
        std::chrono::milliseconds checkInterval{std::chrono::hours(24)};

        // The build's feed address and public key, the application's version, the standard
        // folders, and APPIMAGE from the environment.
        static Configuration standard();

        // A feed to check and a key to verify its downloads with: without both, nothing is ever
        // checked or offered.
        bool hasFeed() const;
    };

    // The standard texts of the refusals and failures.
    static QString exportRunningMessage();
    static QString unreachableMessage();
    static QString untrustedServerMessage();
    static QString unreadableFeedMessage();
    static QString interruptedDownloadMessage();
    static QString unverifiedMessage();
    static QString notAnAppImageMessage();

    // Neither `userDriver` nor `delegate` is owned; both must outlive the updater.
    Updater(Configuration configuration, UpdaterUserDriver* userDriver, UpdaterDelegate* delegate,
            QObject* parent = nullptr);
    ~Updater() override;

    // Counts this start, asks about automatic checks on the second start, and schedules the next
    // automatic check when they are on. Call once. Does nothing in a build without a feed.
    void startUpdater();

    // True when a check started by the user may begin now: no session is under way.
    bool canCheckForUpdates() const { return !m_session; }
    // Starts a check with every outcome shown. While a session is under way it brings that
    // session's window forward instead, and a quiet automatic check becomes the user's, shown from
    // then on.
    void checkForUpdates();

    // The user's answer about automatic checks; nothing while it has not been asked.
    std::optional<bool> automaticallyChecksForUpdates() const;

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    struct Session;

    void askAboutAutomaticChecks();
    void scheduleAutomaticCheck(std::chrono::milliseconds delay);
    void scheduleNextAutomaticCheck();
    void automaticCheckDue();

    bool beginSession(UpdateCheck check);
    void fetchFeed();
    void feedFinished(QNetworkReply* reply);
    void offer(const AppcastItem& update);
    void startDownload();
    void downloadReceived(QNetworkReply* reply);
    void downloadFinished(QNetworkReply* reply);
    void verifyAndPlace();
    void offerInstall();
    void install();
    void endSession(const QString& error = QString());

    QNetworkReply* get(const QUrl& url);
    QString networkErrorMessage(QNetworkReply* reply) const;
    // Wraps a reply so that it only acts while session `id` is the current one.
    std::function<void()> whileCurrent(std::function<void()> action);
    template <typename T>
    std::function<void(T)> whileCurrent(std::function<void(T)> action);

    Configuration m_configuration;
    UpdaterUserDriver* m_userDriver;
    UpdaterDelegate* m_delegate;
    QNetworkAccessManager* m_network;
    QTimer m_automaticTimer;
    std::unique_ptr<Session> m_session;
    quint64 m_sessionCounter = 0;
};
