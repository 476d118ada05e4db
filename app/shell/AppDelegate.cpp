/*
 * Runs the application shell. It owns the updater and its dialogs, the editor window with its menu
 * bar, the about-and-support panel, and the instance server. Files passed by later launches go
 * through the server to the editor, and an empty request brings a window forward. Quitting, the
 * last window closing, a session ending, a signal and update checks are all weighed against a
 * running export, which blocks or, for a signal, cancels them. A relaunch is stored and started
 * only from aboutToQuit, after the instance server is closed.
 */
#include "AppDelegate.h"

#include "AppInfo.h"
#include "CommandLine.h"
#include "EditorWindow.h"
#include "FinderActionInstaller.h"
#include "MainMenu.h"
#include "SaveJob.h"
#include "StrelStyle.h"
#include "SupportPanel.h"
#include "UpdaterDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSessionManager>

// Error code 1, handed back through mayPerformUpdateCheck when an export blocks an update check.
AppError AppDelegate::updateRefusal() {
    return AppError(QStringLiteral("Kivara"), 1,
                    tr("Finish or cancel the export before checking for updates."));
}

namespace {

QString exportRunningTitle() {
    return AppDelegate::tr("An export is still running");
}

QString quitRefusal() {
    return AppDelegate::tr("Finish or cancel the export before quitting Kivara.");
}

} // namespace

// The donation URL is parsed in strict mode, and paths from other launches arrive through
// pathsReceived.
AppDelegate::AppDelegate(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_supportAddress(QString::fromUtf8(AppInfo::supportAddress))
    , m_donationURL(QString::fromUtf8(AppInfo::donationURL), QUrl::StrictMode) {
    connect(&m_instanceServer, &InstanceServer::pathsReceived, this, &AppDelegate::pathsReceived);
}

AppDelegate::AppDelegate()
    : AppDelegate(Options()) {}

AppDelegate::~AppDelegate() {
    // The editor goes first, and with its window the panel, which is a child of it: what they still
    // tell the shell on their way out finds it whole.
    m_editor.reset();
}

SupportPanel* AppDelegate::supportPanel() const {
    return m_supportPanel;
}

QMenuBar* AppDelegate::mainMenu() const {
    return m_mainMenu;
}

// Launch

void AppDelegate::applicationDidFinishLaunching() {
    // 1. The updater, and its observation: the panel's button follows canCheckForUpdates one turn
    //    of the event loop after each change.
    m_updaterDialogs = std::make_unique<UpdaterDialogs>(m_options.updater.currentVersion);
    m_updater = std::make_unique<Updater>(m_options.updater, m_updaterDialogs.get(), this);
    connect(m_updater.get(), &Updater::canCheckForUpdatesChanged, this, &AppDelegate::refreshUpdateButton,
            Qt::QueuedConnection);
    if (m_options.startUpdater) {
        m_updater->startUpdater();
    }

    // 2. The editor (unless a file opened before launch made it), and the menu bar in its window,
    //    which the File menu shares with it.
    ensureEditor();
    makeMenu();

    // The quit guard also covers the last window closing and the session ending.
    QApplication::setQuitOnLastWindowClosed(false);
    // Since Qt itself no longer quits when the last window closes, lastWindowClosed makes that
    // choice, under the export guard.
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &AppDelegate::lastWindowClosed);
    // Direct, so that the session manager gets its answer during the signal, while the reference
    // it passes is valid.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &AppDelegate::commitData, Qt::DirectConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::aboutToQuit);

    // 3. Show the window.
    m_editor->showWindow();
}

void AppDelegate::ensureEditor() {
    if (m_editor) {
        return;
    }
    // The About callback does nothing once the delegate is gone.
    QPointer<AppDelegate> self(this);
    m_editor = std::make_unique<EditorWindow>(
        [self] {
            if (self) {
                self->showAboutSupport();
            }
        },
        m_options.playerOptions);
    // The running job is kept so that the guards below can ask its stage.
    connect(m_editor.get(), &EditorWindow::exportStarted, this, &AppDelegate::exportStarted);
}

void AppDelegate::exportStarted(SaveJob* job) {
    // The panel's update button is not refreshed here: it shows the state of the last time the panel
    // was shown or the updater changed, and the guards below stop a press meanwhile.
    m_export = job;
}

bool AppDelegate::exportRunning() const {
    // Only a job in the Exporting stage blocks anything; no job, or a job in any other stage, does
    // not.
    return m_export && m_export->stage() == SaveJob::Stage::Exporting;
}

void AppDelegate::makeMenu() {
    QPointer<AppDelegate> self(this);
    // Turns a member function into a menu closure that does nothing once the delegate is gone.
    const auto command = [self](void (AppDelegate::*action)()) {
        return [self, action] {
            if (self)
                (self.data()->*action)();
        };
    };
    MainMenuCommands commands;
    commands.showAboutSupport = command(&AppDelegate::showAboutSupport);
    commands.checkForUpdates = command(&AppDelegate::checkForUpdates);
    commands.hide = command(&AppDelegate::hide);
    commands.quit = command(&AppDelegate::terminate);
    commands.close = [self] {
        // Closes whichever window is active, falling back to the editor's window.
        QWidget* window = QApplication::activeWindow();
        if (window == nullptr && self)
            window = self->m_editor->window();
        if (window != nullptr)
            window->close();
    };
    // Uses the editor's open and save actions, so it must run after ensureEditor.
    m_mainMenu = makeMainMenu(m_editor->openAction(), m_editor->saveAction(), std::move(commands));
    m_editor->window()->setMenuBar(m_mainMenu);
}

// Files and reopening

void AppDelegate::openUrls(const QList<QUrl>& urls) {
    ensureEditor();
    m_editor->open(urls);
}

void AppDelegate::pathsReceived(const QList<QByteArray>& paths) {
    // An empty list is a launch without files: it is handled as a reopen.
    if (paths.isEmpty()) {
        applicationShouldHandleReopen();
        return;
    }
    QList<QUrl> urls;
    for (const QByteArray& path : paths) {
        urls.append(fileUrlFromPath(path));
    }
    openUrls(urls);
}

bool AppDelegate::applicationShouldHandleReopen() {
    // A visible support panel is brought forward in place of the editor. Both paths report the
    // reopen as handled.
    if (m_supportPanel && m_supportPanel->isVisible()) {
        m_supportPanel->raise();
        m_supportPanel->activateWindow();
        return true;
    }
    if (m_editor) {
        m_editor->showWindow();
    }
    return true;
}

// Menu commands

void AppDelegate::hide() {
    if (m_editor) {
        // Minimizes the editor's window, which stays open.
        m_editor->window()->showMinimized();
    }
}

// Quitting

void AppDelegate::showAlert(const QString& title, const QString& informativeText) {
    // Application-modal without a nested event loop: exports and players keep running beneath it.
    auto* alert =
        new QMessageBox(QMessageBox::Warning, QString::fromUtf8(AppInfo::name), title, QMessageBox::Ok);
    alert->setInformativeText(informativeText);
    alert->setWindowModality(Qt::ApplicationModal);
    // Frees itself when dismissed, since nothing else holds it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->show();
}

bool AppDelegate::applicationShouldTerminate() {
    if (exportRunning()) {
        showAlert(exportRunningTitle(), quitRefusal());
        return false;
    }
    return true;
}

void AppDelegate::terminate() {
    // m_quitting makes further calls do nothing once a quit is under way.
    if (m_quitting || !applicationShouldTerminate()) {
        return;
    }
    m_quitting = true;
    QCoreApplication::quit();
}

void AppDelegate::lastWindowClosed() {
    if (m_quitting || !applicationShouldTerminateAfterLastWindowClosed()) {
        return;
    }
    if (!applicationShouldTerminate()) {
        // Refused: the user keeps a window to follow the export in.
        m_editor->showWindow();
        return;
    }
    // terminate checks the export again and sets m_quitting.
    terminate();
}

bool AppDelegate::sessionMayEnd(bool interactionAllowed) {
    if (!exportRunning()) {
        return true;
    }
    // The warning is shown only when the session lets the app interact with the user; the session
    // is refused either way.
    if (interactionAllowed) {
        showAlert(exportRunningTitle(), quitRefusal());
    }
    return false;
}

void AppDelegate::commitData(QSessionManager& manager) {
    // Interaction is requested only while an export runs, and allowsInteraction grants it only if
    // the session permits.
    const bool interaction = exportRunning() && manager.allowsInteraction();
    if (!sessionMayEnd(interaction)) {
        if (interaction) {
            // A granted interaction phase must be released before cancel tells the session not to
            // end.
            manager.release();
        }
        manager.cancel();
    }
}

void AppDelegate::terminateOnSignal(int signalNumber) {
    // Only the first signal acts. The exit code is 128 plus the signal number: 15 gives 143.
    if (m_signalled) {
        return;
    }
    m_signalled = signalNumber;
    m_quitting = true;
    const auto end = [signalNumber] { QCoreApplication::exit(128 + signalNumber); };
    if (!exportRunning()) {
        end();
        return;
    }
    // The export removes its scratch file as it ends.
    connect(m_export, &SaveJob::ended, this, end);
    // The exit waits for the job's ended signal instead of happening now.
    m_export->cancel();
}

void AppDelegate::aboutToQuit() {
    // Closed first, so that a relaunched instance cannot reach this one.
    m_instanceServer.close();
    if (m_relaunch) {
        // The socket is gone, so the new Kivara becomes the instance rather than hand over to us.
        QProcess::startDetached(m_relaunch->first, m_relaunch->second);
        m_relaunch.reset();
    }
}

// About & Support

SupportPanel* AppDelegate::makeSupportPanel() {
    auto* panel = new SupportPanel(QString::fromUtf8(AppInfo::name), QString::fromUtf8(AppInfo::version),
                                   m_supportAddress, m_editor ? m_editor->window() : nullptr);
    connect(panel->donateButton(), &QPushButton::clicked, this, &AppDelegate::donate);
    connect(panel->contactButton(), &QPushButton::clicked, this, &AppDelegate::contactSupport);
    connect(panel->copyAddressButton(), &QPushButton::clicked, this, &AppDelegate::copySupportAddress);
    connect(panel->updateButton(), &QPushButton::clicked, this, &AppDelegate::checkForUpdates);
    connect(panel->finderActionButton(), &QPushButton::clicked, this, &AppDelegate::installFinderAction);
    connect(panel->closeButton(), &QPushButton::clicked, this, &AppDelegate::closeAboutSupport);
    // Kept so that refreshUpdateButton can enable or disable it later.
    m_updateButton = panel->updateButton();
    refreshUpdateButton();
    return panel;
}

void AppDelegate::showAboutSupport() {
    if (!m_supportPanel) {
        m_supportPanel = makeSupportPanel();
    }
    refreshUpdateButton();
    m_supportPanel->show();
    m_supportPanel->raise();
    m_supportPanel->activateWindow();
}

void AppDelegate::closeAboutSupport() {
    if (m_supportPanel) {
        m_supportPanel->close();
    }
}

void AppDelegate::donate() {
    QDesktopServices::openUrl(m_donationURL);
}

void AppDelegate::contactSupport() {
    // Opens a mail draft to the support address through the system handler.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_supportAddress, QUrl::StrictMode));
}

void AppDelegate::copySupportAddress() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared first, then set to the address as plain text.
    clipboard->clear();
    clipboard->setText(m_supportAddress);
}

void AppDelegate::installFinderAction() {
    const FinderActionInstaller::Outcome outcome = FinderActionInstaller::setUp();
    // The outcome picks the icon as well as the texts.
    auto* alert = new QMessageBox(outcome.installed ? QMessageBox::Information : QMessageBox::Warning,
                                  QString::fromUtf8(AppInfo::name), outcome.title, QMessageBox::Ok);
    alert->setInformativeText(outcome.informativeText);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->show();
}

// Updates

void AppDelegate::refreshUpdateButton() {
    if (!m_updateButton || !m_updater) {
        return;
    }
    // Enabled only when the updater can check and no export is running.
    const bool enabled = m_updater->canCheckForUpdates() && !exportRunning();
    m_updateButton->setEnabled(enabled);
    m_updateButton->update();
}

void AppDelegate::checkForUpdates() {
    if (exportRunning()) {
        showAlert(exportRunningTitle(), Updater::exportRunningMessage());
        return;
    }
    if (m_updater) {
        m_updater->checkForUpdates();
    }
}

bool AppDelegate::mayPerformUpdateCheck(UpdateCheck, std::optional<AppError>* error) {
    // The kind of check is not looked at. The refusal is written only when a destination is given.
    if (exportRunning()) {
        if (error != nullptr) {
            *error = updateRefusal();
        }
        return false;
    }
    return true;
}

void AppDelegate::relaunch(const QString& program, const QStringList& arguments) {
    // Stored before terminate so that aboutToQuit can start it. If terminate refuses and
    // m_quitting stays false, it is dropped.
    m_relaunch = std::pair(program, arguments);
    terminate();
    if (!m_quitting) {
        m_relaunch.reset();
    }
}

QStringList AppDelegate::filesToReopen() {
    // At most one entry: the editor's opened file as a local path, or none.
    const QUrl file = m_editor ? m_editor->openedFile() : QUrl();
    return file.isEmpty() ? QStringList() : QStringList{file.toLocalFile()};
}
