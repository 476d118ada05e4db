#include "AppDelegate.h"

#include "AppInfo.h"
#include "CommandLine.h"
#include "EditorWindow.h"
#include "FinderActionInstaller.h"
#include "StrelStyle.h"
#include "SupportPanel.h"
#include "updater/UpdaterDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSessionManager>

const AppError
    AppDelegate::updateRefusal(QStringLiteral("Kivara"), 1,
                               QStringLiteral("Finish or cancel the export before checking for updates."));

namespace {

const QString exportRunning = QStringLiteral("An export is still running");

// The Edit menu's commands go to whatever has the keyboard focus, when it has that slot (line
// edits, text views, the file dialogs' fields). Elsewhere they are disabled, so that their keys
// reach the focused control's own handling (a selectable label copies its selection).
bool focusHas(const char* slot) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0;
}

void sendToFocus(const char* slot) {
    if (focusHas(slot)) {
        QMetaObject::invokeMethod(QApplication::focusWidget(), slot);
    }
}

} // namespace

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
    // The panel belongs to the editor's window; both go before the updater they point to.
    delete m_supportPanel;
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
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &AppDelegate::lastWindowClosed);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &AppDelegate::commitData, Qt::DirectConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::aboutToQuit);

    // 3. Show the window.
    m_editor->showWindow();
}

void AppDelegate::ensureEditor() {
    if (m_editor) {
        return;
    }
    QPointer<AppDelegate> self(this);
    m_editor = std::make_unique<EditorWindow>(
        [self] {
            if (self) {
                self->showAboutSupport();
            }
        },
        m_options.playerOptions);
}

void AppDelegate::makeMenu() {
    auto* menuBar = new QMenuBar;
    const auto add = [this](QMenu* menu, const QString& title, const QKeySequence& key, auto action) {
        QAction* item = menu->addAction(title);
        item->setShortcut(key);
        item->setMenuRole(QAction::NoRole);
        connect(item, &QAction::triggered, this, action);
        return item;
    };

    QMenu* application = menuBar->addMenu(QString::fromUtf8(AppInfo::name));
    // "&&": a single "&" would mark a mnemonic and vanish from the title.
    add(application, QStringLiteral("About && Support…"), {}, &AppDelegate::showAboutSupport);
    add(application, QStringLiteral("Check for Updates…"), {}, &AppDelegate::checkForUpdates);
    application->addSeparator();
    add(application, QStringLiteral("Hide Kivara"), QKeySequence(Qt::CTRL | Qt::Key_H), &AppDelegate::hide);
    add(application, QStringLiteral("Quit Kivara"), QKeySequence(Qt::CTRL | Qt::Key_Q),
        &AppDelegate::terminate);

    // The editor's own actions, so that each shortcut has one owner.
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->addAction(m_editor->openAction());
    file->addAction(m_editor->saveAction());
    add(file, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] {
        QWidget* window = QApplication::activeWindow();
        (window != nullptr ? window : m_editor->window())->close();
    });

    QMenu* edit = menuBar->addMenu(QStringLiteral("Edit"));
    struct Command {
        const char* title;
        QKeySequence key;
        const char* slot;
    };
    QList<QPair<QAction*, const char*>> commands;
    for (const Command& command : {Command{"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
                                   Command{"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
                                   Command{"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
                                   Command{"Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
                                   Command{"Select All", QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll"}}) {
        const char* slot = command.slot;
        QAction* item =
            add(edit, QString::fromLatin1(command.title), command.key, [slot] { sendToFocus(slot); });
        commands.append({item, slot});
    }
    // Enabled when the focus can take them, as the toolkit's usual validation would have it.
    const auto validate = [commands] {
        for (const auto& [item, slot] : commands) {
            item->setEnabled(focusHas(slot));
        }
    };
    connect(edit, &QMenu::aboutToShow, this, validate);
    connect(qApp, &QApplication::focusChanged, edit, validate);
    validate();

    // The menu bar sits in the editor's window, but its shortcuts work from every window of
    // Kivara (About & Support, the update windows), each action firing once. A window-modal dialog
    // on the editor, and an alert over the application, still hold them off.
    for (QAction* menu : menuBar->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            item->setShortcutContext(Qt::ApplicationShortcut);
        }
    }

    m_editor->window()->setMenuBar(menuBar);
    m_mainMenu = menuBar;
}

// Files and reopening

void AppDelegate::openUrls(const QList<QUrl>& urls) {
    ensureEditor();
    m_editor->open(urls);
}

void AppDelegate::pathsReceived(const QList<QByteArray>& paths) {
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

void AppDelegate::openVideo() {
    if (m_editor) {
        m_editor->chooseVideo();
    }
}

void AppDelegate::saveVideo() {
    if (m_editor) {
        m_editor->save();
    }
}

void AppDelegate::hide() {
    if (m_editor) {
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
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->show();
}

bool AppDelegate::applicationShouldTerminate() {
    if (m_editor && m_editor->isExporting()) {
        showAlert(exportRunning, QStringLiteral("Finish or cancel the export before quitting Kivara."));
        return false;
    }
    return true;
}

void AppDelegate::terminate() {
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
    terminate();
}

bool AppDelegate::sessionMayEnd(bool interactionAllowed) {
    if (!(m_editor && m_editor->isExporting())) {
        return true;
    }
    if (interactionAllowed) {
        showAlert(exportRunning, QStringLiteral("Finish or cancel the export before quitting Kivara."));
    }
    return false;
}

void AppDelegate::commitData(QSessionManager& manager) {
    const bool exporting = m_editor && m_editor->isExporting();
    const bool interaction = exporting && manager.allowsInteraction();
    if (!sessionMayEnd(interaction)) {
        if (interaction) {
            manager.release();
        }
        manager.cancel();
    }
}

void AppDelegate::terminateOnSignal(int signalNumber) {
    if (m_signalled) {
        return;
    }
    m_signalled = signalNumber;
    m_quitting = true;
    const auto end = [signalNumber] { QCoreApplication::exit(128 + signalNumber); };
    if (m_editor) {
        m_editor->abandonExport(end);
    } else {
        end();
    }
}

void AppDelegate::aboutToQuit() {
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
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_supportAddress, QUrl::StrictMode));
}

void AppDelegate::copySupportAddress() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_supportAddress);
}

void AppDelegate::installFinderAction() {
    const FinderActionInstaller::Outcome outcome = FinderActionInstaller::setUp();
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
    const bool enabled = m_updater->canCheckForUpdates() && !(m_editor && m_editor->isExporting());
    m_updateButton->setEnabled(enabled);
    m_updateButton->update();
}

void AppDelegate::checkForUpdates() {
    if (m_editor && m_editor->isExporting()) {
        showAlert(exportRunning, QStringLiteral("Finish or cancel the export before updating Kivara."));
        return;
    }
    if (m_updater) {
        m_updater->checkForUpdates();
    }
}

bool AppDelegate::mayPerformUpdateCheck(UpdateCheck, std::optional<AppError>* error) {
    if (m_editor && m_editor->isExporting()) {
        if (error != nullptr) {
            *error = updateRefusal;
        }
        return false;
    }
    return true;
}

void AppDelegate::relaunch(const QString& program, const QStringList& arguments) {
    m_relaunch = std::pair(program, arguments);
    terminate();
    if (!m_quitting) {
        m_relaunch.reset();
    }
}

QStringList AppDelegate::filesToReopen() {
    const QString file = m_editor ? m_editor->window()->windowFilePath() : QString();
    return file.isEmpty() ? QStringList() : QStringList{file};
}
