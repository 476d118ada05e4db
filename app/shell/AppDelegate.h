#pragma once

#include "Player.h"
#include "SingleInstance.h"
#include "Updater.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class EditorWindow;
class QMenuBar;
class QSessionManager;
class SaveJob;
class StrelButton;
class SupportPanel;
class UpdaterDialogs;

// The application: it owns the one editor window, its menu bar, the About & Support panel and the
// updater for the life of the process; it passes files opened from outside to the editor, brings
// a window forward when Kivara is started again, and guards quitting while an export runs. It
// hears of each export from the editor (exportStarted) and follows it through the save job's
// signals; whether one runs is read in one place, exportRunning().
//
// Every way of quitting passes the quit guard: "Quit Kivara" (Ctrl+Q), closing the last window
// (the editor's own close guard comes first) and the desktop session ending. A termination signal
// cannot be refused: it ends a running export, which removes its scratch file, and then the
// process. GUI thread only.
class AppDelegate : public QObject, public UpdaterDelegate {
    Q_OBJECT

public:
    struct Options {
        PlayerOptions playerOptions;
        Updater::Configuration updater = Updater::Configuration::standard();
        // Counts the start and runs the automatic checks (off in tests that only need the window).
        bool startUpdater = true;
    };

    AppDelegate();
    explicit AppDelegate(Options options, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Creates the updater, the editor and its menu bar, then shows the window. Throws
    // std::runtime_error when the preview player cannot start.
    void applicationDidFinishLaunching();
    // Files opened from outside (the command line, a later start): the whole list goes to the
    // editor's open, which shows the window and refuses what it must.
    void openUrls(const QList<QUrl>& urls);
    // A later start without files: the visible About & Support panel comes forward, otherwise the
    // editor window. Always true.
    bool applicationShouldHandleReopen();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    // The quit guard: false, after an alert, while an export runs.
    bool applicationShouldTerminate();
    // The desktop session is ending: cancels the shutdown while an export runs.
    void commitData(QSessionManager& manager);
    // The session's question in its plain form: may it end now? Tells the user why not when the
    // session allows it.
    bool sessionMayEnd(bool interactionAllowed);
    // SIGTERM, SIGINT or SIGHUP: ends a running export, then the process (exit status 128 + the
    // signal's number).
    void terminateOnSignal(int signalNumber);

    // The later starts of Kivara hand their files over here.
    InstanceServer& instanceServer() { return m_instanceServer; }

    EditorWindow* editor() const { return m_editor.get(); }
    SupportPanel* supportPanel() const;
    Updater* updater() const { return m_updater.get(); }
    QMenuBar* mainMenu() const;

    // The refusal of an update check during an export.
    static AppError updateRefusal();

    // UpdaterDelegate
    bool mayPerformUpdateCheck(UpdateCheck check, std::optional<AppError>* error) override;
    void relaunch(const QString& program, const QStringList& arguments) override;
    QStringList filesToReopen() override;

public slots:
    // Menu and panel actions.
    void showAboutSupport();
    void closeAboutSupport();
    void donate();
    void contactSupport();
    void copySupportAddress();
    void checkForUpdates();
    void installFinderAction();
    // "Quit Kivara": quits unless the quit guard refuses.
    void terminate();
    // "Hide Kivara": minimises the window.
    void hide();

private:
    void ensureEditor();
    void makeMenu();
    void exportStarted(SaveJob* job);
    bool exportRunning() const;
    SupportPanel* makeSupportPanel();
    void refreshUpdateButton();
    void lastWindowClosed();
    void pathsReceived(const QList<QByteArray>& paths);
    void aboutToQuit();
    void showAlert(const QString& title, const QString& informativeText);

    Options m_options;
    std::unique_ptr<EditorWindow> m_editor;
    QPointer<SupportPanel> m_supportPanel;
    std::unique_ptr<UpdaterDialogs> m_updaterDialogs;
    std::unique_ptr<Updater> m_updater;
    QPointer<StrelButton> m_updateButton;
    const QString m_supportAddress;
    const QUrl m_donationURL;

    QPointer<QMenuBar> m_mainMenu;
    // The editor's export while one runs.
    QPointer<SaveJob> m_export;
    InstanceServer m_instanceServer;
    bool m_quitting = false;
    std::optional<int> m_signalled;
    std::optional<std::pair<QString, QStringList>> m_relaunch;
};
