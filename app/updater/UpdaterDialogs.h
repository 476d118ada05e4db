#pragma once

#include "Updater.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QMessageBox;
class QProgressDialog;

// The standard windows of the updater: the question about automatic checks, the offer of a new
// version with its notes (as plain text), download progress, the request to install and restart,
// and the alerts for the outcomes, every text shown as plain text. None of them is modal or runs a
// nested event loop: an update never stands between the user and the editor (a check that began
// before an export may reach its question during it, and "Cancel Export" must stay within reach).
// Each answers through the updater's reply. GUI thread.
class UpdaterDialogs : public QObject, public UpdaterUserDriver {
    Q_OBJECT

public:
    explicit UpdaterDialogs(QString currentVersion, QObject* parent = nullptr);
    ~UpdaterDialogs() override;

    void askPermissionForAutomaticChecks(std::function<void(bool allow)> reply) override;
    void showCheckingForUpdates(std::function<void()> cancel) override;
    void showUpdateInFocus() override;
    void showNoUpdateFeed() override;
    void showUpdateFound(const AppcastItem& update, std::function<void(bool download)> reply) override;
    void showUpToDate() override;
    void showDownloadStarted(qint64 expectedLength, std::function<void()> cancel) override;
    void showDownloadProgress(qint64 received, qint64 expectedLength) override;
    void showReadyToInstall(const AppcastItem& update, std::function<void(bool install)> reply) override;
    void showSavedToDownloads(const AppcastItem& update, const QString& path) override;
    void showUpdaterError(const QString& message) override;
    void dismissUpdateSession() override;

    // The window of the session under way (progress or question), if any; for tests and raising.
    QDialog* sessionWindow() const { return m_sessionWindow; }

private:
    void showSessionWindow(QDialog* window);
    QMessageBox* alert(const QString& title, const QString& text);

    QString m_currentVersion;
    QPointer<QDialog> m_sessionWindow;
    QString m_downloadName;
};

// The release notes of an appcast item as plain text: HTML is reduced to its text, never rendered.
QString plainReleaseNotes(const QString& notes);
