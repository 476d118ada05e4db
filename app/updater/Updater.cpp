/*
 * Runs Kivara's update cycle: reads the appcast, offers the newest newer release through the user
 * driver, downloads it, checks its signature, then either swaps it in for the running AppImage and
 * relaunches, or places it in the Downloads folder. At most one Session exists at a time, in
 * m_session: beginSession creates it once the delegate agrees, and endSession tears down its
 * reply, scratch file and shown dialog. Reply signals move it on through feedFinished,
 * downloadReceived and downloadFinished; user driver answers come back through whileCurrent, which
 * drops those of an ended session. Launch count, consent and last check time persist in the
 * settings file.
 */
#include "Updater.h"

#include "AppInfo.h"
#include "ScratchFile.h"
#include "UpdateSignature.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/file.h>

using namespace std::chrono_literals;

QString Updater::exportRunningMessage() {
    return tr("Finish or cancel the export before updating Kivara.");
}
QString Updater::unreachableMessage() {
    return tr("Kivara couldn’t reach the update server. Check your internet connection and try again.");
}
QString Updater::untrustedServerMessage() {
    return tr("Kivara couldn’t confirm the identity of the update server, so nothing was downloaded.");
}
QString Updater::unreadableFeedMessage() {
    return tr("The update information from the server could not be read. Try again later.");
}
QString Updater::interruptedDownloadMessage() {
    return tr("The download of the update was interrupted. Check your internet connection and try again.");
}
QString Updater::unverifiedMessage() {
    return tr("The update could not be verified, so it was deleted. Kivara was not changed.");
}
QString Updater::notAnAppImageMessage() {
    return tr("The update is not an AppImage, so it was deleted. Kivara was not changed.");
}

namespace {

// Feed size cap, checked in fetchFeed against both the announced and the received byte counts.
constexpr qint64 maxFeedBytes = 1024 * 1024;
// A vetoed or busy automatic check is tried again this much later.
constexpr std::chrono::milliseconds retryDelay = 1h;

const QString launchCountKey = QStringLiteral("launchCount");
const QString automaticChecksKey = QStringLiteral("automaticChecks");
const QString lastCheckKey = QStringLiteral("lastCheck");

// A download is written under such a name beside where it will be kept, locked while this process
// may still use it; one that no process holds was left by a Kivara that ended in the middle.
const QString downloadPrefix = QStringLiteral(".kivara-update-");
const QString downloadSuffix = QStringLiteral(".part");

// Matches names such as ".kivara-update-<uuid>.part" as made in startDownload;
// ScratchFile::removeStale uses it to choose which files count as leftovers.
bool isDownloadName(const QString& fileName) {
    return fileName.startsWith(downloadPrefix) && fileName.endsWith(downloadSuffix);
}

QString serverErrorMessage(int status) {
    return Updater::tr("The update server answered with an error (HTTP %1). Try again later.").arg(status);
}

QString cannotSaveMessage(const QString& reason) {
    return Updater::tr("The update could not be saved: %1").arg(reason);
}

QString cannotReplaceMessage(const QString& reason) {
    return Updater::tr("Kivara could not replace itself with the update: %1").arg(reason);
}

// An AppImage is an ELF file with "AI" and the image type (1 or 2) in the ELF header's padding.
bool isAppImage(QFile& file) {
    // The file has just been written, so its position is at its end; reading starts again from
    // byte 0. Bytes 0 to 3 must be the ELF magic, 8 and 9 the letters A and I, and 10 the image
    // type.
    if (!file.seek(0)) {
        return false;
    }
    const QByteArray head = file.read(11);
    return head.size() == 11 &&
           head.startsWith("\x7f"
                           "ELF") &&
           head[8] == 'A' && head[9] == 'I' && (head[10] == 1 || head[10] == 2);
}

// The name the package gets in the Downloads folder: the download's own file name when it is a
// plain visible name, otherwise one made from the version.
QString packageName(const AppcastItem& update) {
    // An address ending in "/" has an empty file name and gives "Kivara-" plus the display
    // version, as does a name that starts with a dot or holds a control character.
    const QString name = update.downloadUrl.fileName();
    const bool plain = !name.isEmpty() && !name.startsWith(u'.') &&
                       std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
    return plain ? name : QStringLiteral("Kivara-%1").arg(update.displayVersion);
}

// `name` in `folder`, or "stem (2).suffix", "stem (3).suffix"… when it is taken. The rename that
// follows refuses to replace, so a name taken in between only costs one more try.
QString freeName(const QString& folder, const QString& name, int attempt) {
    if (attempt == 1) {
        return QDir(folder).filePath(name);
    }
    // The number goes before the extension, and before both parts of "name.tar.gz".
    const qsizetype tar = name.lastIndexOf(QLatin1String(".tar."), -1, Qt::CaseInsensitive);
    const qsizetype dot = tar > 0 ? tar : name.lastIndexOf(u'.');
    const QString suffix = dot > 0 ? name.mid(dot + 1) : QString();
    const QString stem = dot > 0 ? name.left(dot) : name;
    return QDir(folder).filePath(suffix.isEmpty()
                                     ? QStringLiteral("%1 (%2)").arg(stem).arg(attempt)
                                     : QStringLiteral("%1 (%2).%3").arg(stem).arg(attempt).arg(suffix));
}

} // namespace

struct Updater::Session {
    // Numbers sessions so that callbacks wrapped by whileCurrent can tell their own session from a
    // later one.
    quint64 id = 0;
    UpdateCheck check = UpdateCheck::Updates;
    // Errors are shown when the user started the check or has chosen to download.
    bool userFacing = false;
    // The user driver showed something for this session, to be dismissed at its end.
    bool shown = false;
    QPointer<QNetworkReply> reply;
    // Set before aborting a reply that outgrew its limit, so the abort is reported as an
    // unreadable feed or an unverified download rather than a network failure.
    bool replyTooLarge = false;
    std::optional<AppcastItem> update;
    // The scratch file of the download: removed at the end of the session unless it was placed.
    std::unique_ptr<QFile> download;
    // True when the scratch file lies beside the AppImage and is to replace it; false when the
    // update goes to Downloads.
    bool replacesAppImage = false;
    qint64 received = 0;
    QString writeError;
};

// Reads the build's feed, key and version from AppInfo; APPIMAGE is set by the AppImage runtime,
// and when it is empty an update can only be saved to Downloads.
Updater::Configuration Updater::Configuration::standard() {
    Configuration configuration;
    configuration.feedUrl = QUrl(QString::fromUtf8(AppInfo::updateFeedURL), QUrl::StrictMode);
    configuration.publicKey = QByteArray::fromBase64(AppInfo::updatePublicKey);
    configuration.currentVersion = QString::fromUtf8(AppInfo::version);
    configuration.settingsPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                 QStringLiteral("/kivara/updates.ini");
    configuration.downloadsFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (configuration.downloadsFolder.isEmpty()) {
        configuration.downloadsFolder = QDir::home().filePath(QStringLiteral("Downloads"));
    }
    configuration.appImagePath = qEnvironmentVariable("APPIMAGE");
    return configuration;
}

bool Updater::Configuration::hasFeed() const {
    // Without a valid feed address and a 32-byte key nothing runs: startUpdater returns at once
    // and checkForUpdates only reports the missing feed.
    return feedUrl.isValid() && !feedUrl.isEmpty() && publicKey.size() == updatePublicKeyBytes;
}

Updater::Updater(Configuration configuration, UpdaterUserDriver* userDriver, UpdaterDelegate* delegate,
                 QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_userDriver(userDriver)
    , m_delegate(delegate)
    , m_network(new QNetworkAccessManager(this)) {
    m_automaticTimer.setSingleShot(true);
    connect(&m_automaticTimer, &QTimer::timeout, this, &Updater::automaticCheckDue);
}

Updater::~Updater() {
    if (m_session) {
        // Disconnected before aborting, so the abort's finished signal cannot reach handlers of an
        // Updater being destroyed; the user driver is not told.
        if (m_session->reply) {
            m_session->reply->disconnect(this);
            m_session->reply->abort();
        }
        if (m_session->download) {
            m_session->download->remove();
        }
    }
}

// Start and automatic checks

void Updater::startUpdater() {
    if (!m_configuration.hasFeed()) {
        return;
    }
    // What a Kivara that ended in the middle of a download left behind.
    if (!m_configuration.downloadsFolder.isEmpty()) {
        ScratchFile::removeStale(m_configuration.downloadsFolder, &isDownloadName);
    }
    if (!m_configuration.appImagePath.isEmpty()) {
        ScratchFile::removeStale(QFileInfo(m_configuration.appImagePath).absolutePath(), &isDownloadName);
    }
    QSettings settings(m_configuration.settingsPath, QSettings::IniFormat);
    // The stored count is capped at 1000 before adding one, so it never passes 1001. A fresh
    // settings file reads 0, making this launch 1; the question about automatic checks waits for
    // launch 2.
    const int launches = std::min(settings.value(launchCountKey, 0).toInt(), 1000) + 1;
    settings.setValue(launchCountKey, launches);
    settings.sync();

    if (!settings.contains(automaticChecksKey)) {
        if (launches >= 2) {
            QTimer::singleShot(m_configuration.startDelay, this, &Updater::askAboutAutomaticChecks);
        }
        return;
    }
    if (settings.value(automaticChecksKey).toBool()) {
        scheduleNextAutomaticCheck();
    }
}

std::optional<bool> Updater::automaticallyChecksForUpdates() const {
    QSettings settings(m_configuration.settingsPath, QSettings::IniFormat);
    if (!settings.contains(automaticChecksKey)) {
        return std::nullopt;
    }
    return settings.value(automaticChecksKey).toBool();
}

void Updater::askAboutAutomaticChecks() {
    // The answer may arrive after the Updater is gone, hence the QPointer; an answer already
    // stored stays and this one is ignored.
    m_userDriver->askPermissionForAutomaticChecks([self = QPointer<Updater>(this)](bool allow) {
        if (!self) {
            return;
        }
        QSettings settings(self->m_configuration.settingsPath, QSettings::IniFormat);
        if (settings.contains(automaticChecksKey)) {
            return;
        }
        settings.setValue(automaticChecksKey, allow);
        settings.sync();
        if (allow) {
            self->scheduleNextAutomaticCheck();
        }
    });
}

void Updater::scheduleAutomaticCheck(std::chrono::milliseconds delay) {
    // Every delay is clamped between startDelay and checkInterval, so std::clamp needs startDelay
    // no greater than checkInterval. A 0 ms delay waits startDelay; the one-hour retry is cut to
    // checkInterval when that is shorter.
    m_automaticTimer.start(std::clamp(delay, m_configuration.startDelay, m_configuration.checkInterval));
}

void Updater::scheduleNextAutomaticCheck() {
    QSettings settings(m_configuration.settingsPath, QSettings::IniFormat);
    const QDateTime last = settings.value(lastCheckKey).toDateTime();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!last.isValid() || last > now) {
        // Never checked, or a clock turned back: check soon.
        scheduleAutomaticCheck(0ms);
        return;
    }
    // With a 24-hour interval and a check 20 hours ago the next is due in 4 hours; a check 30
    // hours ago gives minus 6 hours, clamped to startDelay.
    const auto since = std::chrono::milliseconds(last.msecsTo(now));
    scheduleAutomaticCheck(m_configuration.checkInterval - since);
}

void Updater::automaticCheckDue() {
    // Read again at each firing, so checks switched off since scheduling stop here; an unset
    // choice counts as off.
    if (automaticallyChecksForUpdates() != true) {
        return;
    }
    if (m_session) {
        scheduleAutomaticCheck(retryDelay);
        return;
    }
    if (!beginSession(UpdateCheck::UpdatesInBackground)) {
        scheduleAutomaticCheck(retryDelay);
        return;
    }
    // The next regular check is scheduled before this fetch, whatever its outcome.
    scheduleAutomaticCheck(m_configuration.checkInterval);
    fetchFeed();
}

// Sessions

void Updater::checkForUpdates() {
    if (!m_configuration.hasFeed()) {
        m_userDriver->showNoUpdateFeed();
        return;
    }
    if (m_session) {
        // A session the user already sees is brought forward and made user-facing, so its errors
        // are shown from now on.
        if (m_session->userFacing || m_session->shown) {
            m_session->userFacing = true;
            m_userDriver->showUpdateInFocus();
            return;
        }
        // The quiet daily check is still reading the feed: from now on it is the user's.
        m_session->check = UpdateCheck::Updates;
        m_session->userFacing = true;
        m_userDriver->showCheckingForUpdates(whileCurrent([this] { endSession(); }));
        return;
    }
    if (beginSession(UpdateCheck::Updates)) {
        m_userDriver->showCheckingForUpdates(whileCurrent([this] { endSession(); }));
        fetchFeed();
    }
}

// Only a user-started check reports a refusal, falling back to the export message when the
// delegate gives no reason; a vetoed background check stays silent.
bool Updater::beginSession(UpdateCheck check) {
    std::optional<AppError> refusal;
    if (!m_delegate->mayPerformUpdateCheck(check, &refusal)) {
        if (check == UpdateCheck::Updates) {
            m_userDriver->showUpdaterError(refusal ? refusal->localizedDescription()
                                                   : exportRunningMessage());
        }
        return false;
    }
    m_session = std::make_unique<Session>();
    m_session->id = ++m_sessionCounter;
    m_session->check = check;
    m_session->userFacing = check == UpdateCheck::Updates;

    QSettings settings(m_configuration.settingsPath, QSettings::IniFormat);
    // Recorded at the start, so a failed check also puts off the next automatic one by a whole
    // interval.
    settings.setValue(lastCheckKey, QDateTime::currentDateTimeUtc());
    settings.sync();
    emit canCheckForUpdatesChanged(false);
    return true;
}

void Updater::endSession(const QString& error) {
    if (!m_session) {
        return;
    }
    // Moved out first, so m_session is null while the user driver is called below and every
    // whileCurrent callback of this session is already stale.
    std::unique_ptr<Session> session = std::move(m_session);
    if (session->reply) {
        // Disconnected before aborting, so the abort cannot re-enter feedFinished or
        // downloadFinished.
        session->reply->disconnect(this);
        session->reply->abort();
        session->reply->deleteLater();
    }
    if (session->download) {
        // A download already placed by verifyAndPlace or install was reset beforehand, so only an
        // unplaced scratch file is removed here.
        session->download->remove();
    }
    // The dialog is dismissed before any error is shown, and errors reach only sessions the user
    // started or joined.
    if (session->shown || session->userFacing) {
        m_userDriver->dismissUpdateSession();
    }
    if (!error.isEmpty() && session->userFacing) {
        m_userDriver->showUpdaterError(error);
    }
    emit canCheckForUpdatesChanged(true);
}

QNetworkReply* Updater::get(const QUrl& url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_configuration.transferTimeout.count()));
    // NoLessSafeRedirectPolicy refuses a redirect from https to http, which surfaces as
    // InsecureRedirectError; AlwaysNetwork keeps a cached feed from hiding a new release.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Kivara/%1").arg(m_configuration.currentVersion));
    return m_network->get(request);
}

QString Updater::networkErrorMessage(QNetworkReply* reply) const {
    // An HTTP error status wins over the transport error, so a 404 reads "HTTP 404". Without an
    // HTTP answer the status is 0 and the transport error chooses the message.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        return serverErrorMessage(status);
    }
    switch (reply->error()) {
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        return untrustedServerMessage();
    default:
        return unreachableMessage();
    }
}

std::function<void()> Updater::whileCurrent(std::function<void()> action) {
    // Captures the current session's id, so m_session must exist when this is called. If the user
    // cancels session 3 and its dialog answers while session 4 runs, the ids differ and the action
    // is dropped.
    return [self = QPointer<Updater>(this), id = m_session->id, action = std::move(action)] {
        if (self && self->m_session && self->m_session->id == id) {
            action();
        }
    };
}

template <typename T>
std::function<void(T)> Updater::whileCurrent(std::function<void(T)> action) {
    return [self = QPointer<Updater>(this), id = m_session->id, action = std::move(action)](T value) {
        if (self && self->m_session && self->m_session->id == id) {
            action(value);
        }
    };
}

void Updater::fetchFeed() {
    QNetworkReply* reply = get(m_configuration.feedUrl);
    m_session->reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // total is the announced size, or -1 when unknown, so a feed announcing 2 MiB is aborted
        // before its body arrives, and an unannounced one once received passes 1 MiB.
        if (m_session && m_session->reply == reply && std::max(received, total) > maxFeedBytes) {
            m_session->replyTooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { feedFinished(reply); });
}

void Updater::feedFinished(QNetworkReply* reply) {
    // Every finished reply is deleted, including one from an ended session, which is then ignored.
    reply->deleteLater();
    if (!m_session || m_session->reply != reply) {
        return;
    }
    // Cleared so endSession does not abort a reply that has already finished.
    m_session->reply = nullptr;
    // Checked before the error, because the abort in fetchFeed leaves an OperationCanceledError
    // that would otherwise read as a network failure.
    if (m_session->replyTooLarge) {
        endSession(unreadableFeedMessage());
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        endSession(networkErrorMessage(reply));
        return;
    }
    std::optional<AppcastItem> update;
    try {
        // reply->url() is the address after any redirects, so relative enclosures resolve against
        // it and the https step-down check compares with it.
        update = newestUpdate(parseAppcast(reply->readAll(), reply->url()), m_configuration.currentVersion);
    } catch (const AppcastError&) {
        endSession(unreadableFeedMessage());
        return;
    }
    if (!update) {
        // Read before endSession destroys the session; only a user-started check hears that Kivara
        // is up to date.
        const bool tell = m_session->check == UpdateCheck::Updates;
        endSession();
        if (tell) {
            m_userDriver->showUpToDate();
        }
        return;
    }
    offer(*update);
}

void Updater::offer(const AppcastItem& update) {
    m_session->update = update;
    // Marked shown so endSession dismisses the offer and a user-started check during it brings it
    // forward. Choosing to download makes even a background session user-facing, so its errors are
    // shown.
    m_session->shown = true;
    m_userDriver->showUpdateFound(update, whileCurrent<bool>([this](bool download) {
                                      if (download) {
                                          m_session->userFacing = true;
                                          startDownload();
                                      } else {
                                          endSession();
                                      }
                                  }));
}

// Download, check and placing

void Updater::startDownload() {
    const AppcastItem& update = *m_session->update;
    const QFileInfo appImage(m_configuration.appImagePath);
    // Replacing needs APPIMAGE to be an absolute path to an existing file and the download's file
    // name to end in .AppImage, in any letter case.
    bool replaces = !m_configuration.appImagePath.isEmpty() && appImage.isAbsolute() && appImage.isFile() &&
                    update.downloadUrl.fileName().endsWith(QLatin1String(".AppImage"), Qt::CaseInsensitive);

    // The download is written under a hidden name in the folder where it will be kept, so that
    // placing it is a rename. Without the right to write beside the AppImage, it goes to Downloads.
    const auto createScratch = [](const QString& folder) {
        auto file = std::make_unique<QFile>(QDir(folder).filePath(
            downloadPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + downloadSuffix));
        if (!QDir().mkpath(folder)) {
            return std::pair(std::unique_ptr<QFile>(), file->errorString());
        }
        ScratchFile::removeStale(folder, &isDownloadName);
        // NewOnly makes the open fail rather than reuse an existing file of the same name.
        if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            return std::pair(std::unique_ptr<QFile>(), file->errorString());
        }
        // Held until the file is placed or removed; a file system without locks goes without.
        (void)::flock(file->handle(), LOCK_EX | LOCK_NB);
        return std::pair(std::move(file), QString());
    };
    auto [scratch, problem] =
        createScratch(replaces ? appImage.absolutePath() : m_configuration.downloadsFolder);
    // When the AppImage's folder refuses the scratch file, the update is saved to Downloads
    // instead and will not replace the image.
    if (!scratch && replaces) {
        replaces = false;
        std::tie(scratch, problem) = createScratch(m_configuration.downloadsFolder);
    }
    if (!scratch) {
        endSession(cannotSaveMessage(problem));
        return;
    }
    m_session->download = std::move(scratch);
    m_session->replacesAppImage = replaces;

    QNetworkReply* reply = get(update.downloadUrl);
    m_session->reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { downloadReceived(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloadFinished(reply); });
    m_userDriver->showDownloadStarted(update.length, whileCurrent([this] { endSession(); }));
}

void Updater::downloadReceived(QNetworkReply* reply) {
    if (!m_session || m_session->reply != reply || reply->error() != QNetworkReply::NoError) {
        return;
    }
    const QByteArray data = reply->readAll();
    if (data.isEmpty()) {
        return;
    }
    // More than the feed announced cannot be the signed file; stop at once rather than fill the disk.
    if (m_session->received + data.size() > m_session->update->length) {
        m_session->replyTooLarge = true;
        reply->abort();
        return;
    }
    // A short write keeps its reason for downloadFinished, which reports it as a save failure.
    if (m_session->download->write(data) != data.size()) {
        m_session->writeError = m_session->download->errorString();
        reply->abort();
        return;
    }
    m_session->received += data.size();
    m_userDriver->showDownloadProgress(m_session->received, m_session->update->length);
}

void Updater::downloadFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (!m_session || m_session->reply != reply) {
        return;
    }
    if (reply->error() == QNetworkReply::NoError) {
        // Takes bytes that arrived together with finished; the session may have ended by the time
        // this returns.
        downloadReceived(reply);
        if (!m_session) {
            return;
        }
    }
    m_session->reply = nullptr;
    // The flags set before an abort come first, since the abort itself leaves a network error. An
    // error after some bytes without an HTTP error status is an interruption, and so is a complete
    // answer shorter than announced.
    if (m_session->replyTooLarge) {
        endSession(unverifiedMessage());
    } else if (!m_session->writeError.isEmpty()) {
        endSession(cannotSaveMessage(m_session->writeError));
    } else if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        endSession(m_session->received > 0 && status < 400 ? interruptedDownloadMessage()
                                                           : networkErrorMessage(reply));
    } else if (m_session->received != m_session->update->length) {
        endSession(interruptedDownloadMessage());
    } else {
        verifyAndPlace();
    }
}

void Updater::verifyAndPlace() {
    QFile& file = *m_session->download;
    // Flushed first, because verification reads the file again by its path rather than through
    // this QFile's buffer.
    if (!file.flush()) {
        endSession(cannotSaveMessage(file.errorString()));
        return;
    }
    if (!verifyUpdateSignature(file.fileName(), m_session->update->signature, m_configuration.publicKey)) {
        endSession(unverifiedMessage());
        return;
    }
    if (m_session->replacesAppImage) {
        if (!isAppImage(file)) {
            endSession(notAnAppImageMessage());
            return;
        }
        // Kept open, and so locked, until it replaces the image.
        offerInstall();
        return;
    }

    // Closed before renaming. Up to 100 names are tried: QFile::rename does not overwrite, so a
    // name taken after the exists check only moves on to the next number.
    file.close();
    const QString name = packageName(*m_session->update);
    QString placed;
    for (int attempt = 1; attempt <= 100 && placed.isEmpty(); ++attempt) {
        const QString candidate = freeName(m_configuration.downloadsFolder, name, attempt);
        if (!QFileInfo::exists(candidate) && file.rename(candidate)) {
            placed = candidate;
        }
    }
    if (placed.isEmpty()) {
        endSession(cannotSaveMessage(file.errorString()));
        return;
    }
    // The scratch file was created for the owner only; a package in Downloads reads like any other.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Reset so endSession does not delete the placed package; the item is copied out because
    // endSession destroys the session.
    m_session->download.reset();
    const AppcastItem update = *m_session->update;
    endSession();
    m_userDriver->showSavedToDownloads(update, placed);
}

void Updater::offerInstall() {
    // Declining ends the session, which deletes the verified download.
    m_userDriver->showReadyToInstall(*m_session->update, whileCurrent<bool>([this](bool install) {
        if (install) {
            this->install();
        } else {
            endSession();
        }
    }));
}

void Updater::install() {
    std::optional<AppError> refusal;
    // Asked again because an export may have started since the download was offered.
    if (!m_delegate->mayPerformUpdateCheck(UpdateCheck::Updates, &refusal)) {
        // The verified download waits for the export to end: the user is asked again, and installs
        // it then without fetching it again.
        offerInstall();
        m_userDriver->showUpdaterError(exportRunningMessage());
        return;
    }
    QFile& file = *m_session->download;
    const QString target = m_configuration.appImagePath;
    // The new image keeps the old one's permissions and gains owner read, write and execute, so it
    // can be started.
    file.setPermissions(QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // rename(2) replaces the image in one step: a start at any moment finds the old or the new one.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0) {
        endSession(cannotReplaceMessage(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    file.close();
    m_session->download.reset();
    // A "--" goes before the files to reopen so none is read as an option; with no files the
    // relaunch gets no arguments.
    QStringList arguments = m_delegate->filesToReopen();
    if (!arguments.isEmpty()) {
        arguments.prepend(QStringLiteral("--"));
    }
    // The session ends, emitting canCheckForUpdatesChanged(true), before the delegate relaunches.
    endSession();
    m_delegate->relaunch(target, arguments);
}
