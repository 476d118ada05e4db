// The application shell around the real editor window, in a real X server: launch and menu,
// reopening, the About & Support panel, the update guard, every way of quitting during an export,
// termination signals, and later starts of the real `kivara` handing their files over.

#include "AppDelegate.h"

#include "AppInfo.h"
#include "EditorWindow.h"
#include "LoopbackHttpServer.h"
#include "QtPrinters.h"
#include "RawProcess.h"
#include "StrelStyle.h"
#include "SupportPanel.h"
#include "TerminationSignals.h"
#include "UrlCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Joins the fixtures folder built into the test with a file name. It does not check that the file
// exists, so a missing fixture only shows up when the editor fails to open it.
QString fixture(const QString& name) {
    return QStringLiteral(KIVARA_FIXTURES_DIR "/") + name;
}

// The clip each test exports when it needs an export still running while it quits, updates,
// signals or hands files over.
QString longExport() {
    return QStringLiteral(KIVARA_SHELL_FIXTURES "/long-export.mp4");
}

// Digests a file's bytes with SHA-256. A file that can't be opened gives an empty array, so a
// destination that never existed digests the same before and after an export, as the signal test
// expects.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The alerts on screen, as "message / informative text", each closed once read.
QStringList takeAlerts() {
    // The first short wait lets a box that was just shown become visible before the scan. The last
    // one lets the closed boxes go before the caller looks again.
    QTest::qWait(20);
    QStringList alerts;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible()) {
            alerts << box->text() + " / " + box->informativeText();
            // Each box is closed once it has been read, so the next call returns only alerts shown
            // since this one. A box left open would be read again and would end the next
            // runApplication at once with 99.
            box->close();
        }
    }
    QTest::qWait(20);
    return alerts;
}

// Runs the application's own event loop, as Kivara does, with `script` as its first step. Returns
// exec's result: the exit status when something ended the application, or 99 once an alert is on
// screen, the application still running (a refusal; a quit that went ahead shows none). A watchdog
// ends a loop that neither happens to within `ms` with 98.
// Cancels the editor's export as its "Cancel Export" button does, and waits until it has ended.
bool cancelExport(EditorWindow* editor) {
    // Goes through the window's own button, found by object name, so the cancel takes the user's
    // path. The wait of up to 20 s is needed because isExporting turns false only once the export
    // has really ended.
    editor->window()->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click();
    return QTest::qWaitFor([editor] { return !editor->isExporting(); }, 20000);
}

// Runs the application's event loop with `script` as its first step and returns exec's result.
// That result is the exit status when something ended the application, or 99 once an alert is on
// screen while it still runs, which counts as a refusal; a quit that went ahead shows none. A
// watchdog ends a loop that reaches neither within `ms` with 98. The script is queued with a zero
// timer, so it runs only once exec's loop is live and any quit it asks for reaches a running loop.
int runApplication(std::function<void()> script, int ms = 30000) {
    QTimer::singleShot(0, qApp, std::move(script));
    QTimer refusal;
    // Every 10 ms this looks for a visible top-level message box and ends exec with 99. The box
    // stays open so that takeAlerts can read it afterwards.
    QObject::connect(&refusal, &QTimer::timeout, [] {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        if (std::any_of(widgets.begin(), widgets.end(), [](QWidget* w) {
                return qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
            }))
            QCoreApplication::exit(99);
    });
    refusal.start(10);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(98); });
    watchdog.start(ms);
    // Both timers are locals, so they stop when this returns and can't end a later loop.
    return QApplication::exec();
}

// Wraps one AppDelegate built with test options, along with the temporary folder and loopback
// server its updater uses. The destructor resets the delegate before the folder and server are
// destroyed.
class Shell {
public:
    QTemporaryDir folder;
    LoopbackHttpServer server;
    std::unique_ptr<AppDelegate> delegate;

    // Player sound goes to the "null" output and the updater does not start on its own. When
    // `withFeed` is set, the feed points at the loopback server. With `launch` false the test
    // calls applicationDidFinishLaunching itself, so it can open files before launch.
    explicit Shell(bool launch = true, bool withFeed = true) {
        AppDelegate::Options options;
        options.playerOptions.audioOutput = "null";
        options.startUpdater = false;
        if (withFeed) {
            options.updater.feedUrl = server.url("/appcast.xml");
            // A key of its own: nothing here is ever downloaded, let alone signed.
            options.updater.publicKey = QByteArray(32, 'k');
        }
        // The updater's settings and downloads live in the temporary folder, so a test never
        // writes outside it. The one-second transfer timeout ends a check the server never
        // answers, which the update test waits out.
        options.updater.settingsPath = folder.filePath("updates.ini");
        options.updater.downloadsFolder = folder.filePath("Downloads");
        options.updater.appImagePath.clear();
        options.updater.transferTimeout = 1s;
        delegate = std::make_unique<AppDelegate>(options);
        if (launch) {
            // The exposure result is ignored; the tests check visibility themselves where it
            // matters.
            delegate->applicationDidFinishLaunching();
            (void)QTest::qWaitForWindowExposed(window());
        }
    }

    // Leaves no state for the next test. It cancels an export still running, closes its alerts and
    // any dialogs, then destroys the delegate and its windows.
    ~Shell() {
        if (editor() != nullptr && editor()->isExporting())
            (void)cancelExport(editor());
        takeAlerts();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) != nullptr) {
                widget->close();
            }
        }
        delegate.reset();
    }

    // Null until launch or a first opened file creates the editor, as the before-launch test
    // checks.
    EditorWindow* editor() const { return delegate->editor(); }
    QMainWindow* window() const { return editor()->window(); }

    // Finds a widget anywhere under the editor window by its object name, or null when there is
    // none.
    template <typename T = QWidget>
    T* control(const char* name) const {
        return window()->findChild<T*>(QLatin1String(name));
    }

    // The tests treat this as the sign that a video has finished loading and nothing is being
    // saved.
    bool ready() const { return !editor()->isExporting() && control("saveButton")->isEnabled(); }

    void openAndWait(const QString& path) {
        delegate->openUrls({QUrl::fromLocalFile(path)});
        ASSERT_TRUE(QTest::qWaitFor([this] { return ready(); }, 20000)) << path.toStdString();
    }

    // Opens the long clip, picks 0.25× and saves it to `destination` through the window's dialog.
    void startLongExport(const QString& destination) {
        // The preset buttons are sorted by x and the leftmost is clicked. The wait that follows
        // then requires the readout to show 0.25×.
        openAndWait(longExport());
        auto buttons = control("presets")->findChildren<QAbstractButton*>();
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return ready() && control<QLabel>("speedReadout")->text() == "0.25×"; }, 20000));
        // save() opens the window's file dialog. The wait keeps the last visible QFileDialog among
        // the window's children.
        editor()->save();
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QFileDialog* d : window()->findChildren<QFileDialog*>()) {
                    if (d->isVisible()) {
                        dialog = d;
                    }
                }
                return dialog != nullptr;
            },
            5000));
        dialog->selectFile(destination);
        // The dialog asks before it replaces a file: yes.
        const bool replacing = QFileInfo::exists(destination);
        // Queued before accept() in case the replace question runs its own event loop inside
        // accept(). The timer then clicks Yes on whatever visible box offers it.
        if (replacing) {
            QTimer::singleShot(300, [] {
                for (QWidget* widget : QApplication::allWidgets()) {
                    auto* box = qobject_cast<QMessageBox*>(widget);
                    if (box != nullptr && box->isVisible() && box->button(QMessageBox::Yes) != nullptr) {
                        box->button(QMessageBox::Yes)->click();
                    }
                }
            });
        }
        // accept() is virtual, so this runs the file dialog's own acceptance, as its Save button
        // would.
        static_cast<QDialog*>(dialog)->accept();
        // The export starts asynchronously, so this waits for it to begin.
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor()->isExporting(); }, 5000));
    }
};

// Turns a menu into the strings its test compares: "title shortcut" for each action, and "---" for
// a separator. PortableText gives forms such as "Ctrl+O". An action with no shortcut keeps a
// trailing space, as in "About & Support… ".
QStringList entries(QMenu* menu) {
    QStringList result;
    for (QAction* action : menu->actions()) {
        // The title as the menu shows it: "&&" is one ampersand, a lone "&" marks a mnemonic.
        QString title = action->text();
        // Removes each marking ampersand and keeps the character after it. For example "&Quit"
        // becomes "Quit" and "About && Support" becomes "About & Support".
        title.replace(QRegularExpression("&(.)"), "\\1");
        result << (action->isSeparator()
                       ? QStringLiteral("---")
                       : title + " " + action->shortcut().toString(QKeySequence::PortableText));
    }
    return result;
}

// The quit refusal as takeAlerts formats it: the message, " / ", then the informative text.
const QString quitRefusal =
    "An export is still running / Finish or cancel the export before quitting Kivara.";

} // namespace

TEST(AppShell, LaunchShowsTheWindowWithItsThreeMenus) {
    Shell shell;
    ASSERT_TRUE(shell.window()->isVisible());
    QMenuBar* bar = shell.delegate->mainMenu();
    ASSERT_EQ(shell.window()->menuBar(), bar);

    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "Kivara");
    EXPECT_EQ(menus[1]->text(), "File");
    EXPECT_EQ(menus[2]->text(), "Edit");
    EXPECT_EQ(entries(menus[0]->menu()), QStringList({"About & Support… ", "Check for Updates… ", "---",
                                                      "Hide Kivara Ctrl+H", "Quit Kivara Ctrl+Q"}));
    EXPECT_EQ(entries(menus[1]->menu()),
              QStringList({"Open Video… Ctrl+O", "Save As… Ctrl+S", "Close Ctrl+W"}));
    EXPECT_EQ(entries(menus[2]->menu()),
              QStringList({"Undo Ctrl+Z", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Select All Ctrl+A"}));
    // The File menu shows the editor's own actions, so no shortcut has two owners.
    EXPECT_EQ(menus[1]->menu()->actions()[0], shell.editor()->openAction());
    EXPECT_EQ(menus[1]->menu()->actions()[1], shell.editor()->saveAction());
    // Collects the shortcut of every action under the editor window. A set the same size as the
    // list means no two actions share a key.
    QStringList shortcuts;
    for (QAction* action : shell.window()->findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) {
            shortcuts << action->shortcut().toString();
        }
    }
    EXPECT_EQ(QSet<QString>(shortcuts.begin(), shortcuts.end()).size(), shortcuts.size())
        << shortcuts.join(' ').toStdString();
    // Every item in the application menu is enabled, Check for Updates included, which agrees with
    // canCheckForUpdates below.
    for (QAction* action : menus[0]->menu()->actions()) {
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_TRUE(shell.delegate->updater()->canCheckForUpdates());
}

// The menus' shortcuts, typed as the keyboard sends them, work from About & Support as from the
// editor, and each fires once.
TEST(AppShell, MenuShortcutsWorkFromEveryWindowAndFireOnce) {
    Shell shell;
    shell.openAndWait(fixture("plain.mp4"));
    shell.delegate->showAboutSupport();
    SupportPanel* panel = shell.delegate->supportPanel();
    // Dialogs opened from the panel are found under the editor window too. Counting them here
    // shows that each shortcut reached one handler.
    const auto fileDialogs = [&] {
        QList<QFileDialog*> open;
        for (QFileDialog* dialog : shell.window()->findChildren<QFileDialog*>()) {
            if (dialog->isVisible()) {
                open << dialog;
            }
        }
        return open;
    };
    // The key goes to the window handle after the window is made active, so it passes through
    // shortcut dispatch as a typed key would. The 50 ms wait lets a queued handler run.
    const auto typeInto = [](QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, modifiers);
        QTest::qWait(50);
    };

    for (QWidget* window : {static_cast<QWidget*>(panel), static_cast<QWidget*>(shell.window())}) {
        SCOPED_TRACE(window->metaObject()->className());
        for (const auto& [key, mode] :
             {std::pair(Qt::Key_O, QFileDialog::AcceptOpen), std::pair(Qt::Key_S, QFileDialog::AcceptSave)}) {
            typeInto(window, key, Qt::ControlModifier);
            const QList<QFileDialog*> open = fileDialogs();
            // Exactly one dialog is expected, so a shortcut that fired twice would show two.
            // Rejecting the dialog leaves none open for the next key.
            ASSERT_EQ(open.size(), 1);
            EXPECT_EQ(open.front()->acceptMode(), mode);
            open.front()->reject();
            QTest::qWait(20);
        }
    }

    // Copy reaches the panel's selectable address.
    QGuiApplication::clipboard()->setText("something else");
    // Clicking the address label gives it focus, so Ctrl+A selects its text and Ctrl+C copies it.
    QTest::mouseClick(panel->addressLabel(), Qt::LeftButton);
    typeInto(panel, Qt::Key_A, Qt::ControlModifier);
    typeInto(panel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(AppInfo::supportAddress));

    // Hide, then Close: the panel goes, the editor is minimised.
    typeInto(panel, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.window()->isMinimized(); }, 2000));
    typeInto(panel, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000));
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST(AppShell, AFileOpenedBeforeLaunchMakesTheOneEditorThatLaunchReuses) {
    // Built without launch, so openUrls runs first and must create the editor. Launch then has to
    // reuse it, and exactly one main window may exist afterwards.
    Shell shell(false);
    shell.delegate->openUrls({QUrl::fromLocalFile(fixture("plain.mp4"))});
    EditorWindow* editor = shell.editor();
    ASSERT_NE(editor, nullptr);
    shell.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(shell.editor(), editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.ready(); }, 20000));
    EXPECT_EQ(shell.control<QLabel>("nameLabel")->text(), "plain.mp4");
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windows += qobject_cast<QMainWindow*>(widget) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(windows, 1);
}

TEST(AppShell, HideMinimisesAndAReopenBringsThePanelOrTheWindowForward) {
    Shell shell;
    shell.delegate->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.window()->isMinimized(); }, 2000));
    // A reopen brings the minimised editor back. With the panel shown and the editor active, a
    // later reopen makes the panel the active window instead.
    EXPECT_TRUE(shell.delegate->applicationShouldHandleReopen());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !shell.window()->isMinimized() && shell.window()->isVisible(); }, 2000));

    shell.delegate->showAboutSupport();
    SupportPanel* panel = shell.delegate->supportPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    shell.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shell.window(); }, 2000));
    shell.delegate->applicationShouldHandleReopen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == panel; }, 2000));
}

TEST(AboutSupport, IsBuiltOnceAndItsCommandsDoExactlyTheirJob) {
    Shell shell;
    // The panel is null until its first showing, and every later showing returns that same object.
    EXPECT_EQ(shell.delegate->supportPanel(), nullptr);
    shell.delegate->showAboutSupport();
    SupportPanel* panel = shell.delegate->supportPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // Checks that the panel paints the style's background at a point near its left edge.
    EXPECT_EQ(panel->grab().toImage().pixelColor(5, 545), StrelStyle::background);

    // The menu, the editor's own button and a second call all bring the same panel forward.
    QTest::mouseClick(shell.control<QAbstractButton>("supportButton"), Qt::LeftButton);
    // The first item of the application menu is About & Support.
    shell.delegate->mainMenu()->actions()[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(shell.delegate->supportPanel(), panel);
    // Only one SupportPanel exists under the editor window after three requests, so none of them
    // built a second.
    EXPECT_EQ(shell.window()->findChildren<SupportPanel*>().size(), 1);

    // "Close" hides it; the next showing is the same panel with the same contents.
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000));
    shell.delegate->showAboutSupport();
    EXPECT_EQ(shell.delegate->supportPanel(), panel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));

    // "Copy address" replaces whatever the clipboard held with exactly the address.
    QGuiApplication::clipboard()->setText("something else");
    QTest::mouseClick(panel->copyAddressButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(AppInfo::supportAddress));
    // The copy puts plain text only on the clipboard, with no other formats.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList({"text/plain"}));

    // The catcher takes https and mailto URLs instead of the desktop. Its list records the donate
    // link first and then the mail link, in the order the buttons were clicked.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    QTest::mouseClick(panel->donateButton(), Qt::LeftButton);
    QTest::mouseClick(panel->contactButton(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    EXPECT_EQ(catcher.opened,
              QList<QUrl>({QUrl(QString::fromUtf8(AppInfo::donationURL)),
                           QUrl(QStringLiteral("mailto:") + QString::fromUtf8(AppInfo::supportAddress))}));
}

// "Set Up File Manager Action…" installs the actions for this very program and reports the
// outcome in an application-modal alert; a foreign action of the same name is kept and named.
TEST(AboutSupport, SetUpFileManagerActionInstallsForThisKivaraAndSaysSo) {
    QTemporaryDir dataHome;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // The file manager files are written under XDG_DATA_HOME, so this points it at a temporary
    // folder. The old value is put back, or unset, at the end.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    Shell shell;
    shell.delegate->showAboutSupport();
    SupportPanel* panel = shell.delegate->supportPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // Lists the modality of each visible message box, so the test can check that the outcome alert
    // blocks the whole application.
    const auto modalities = [] {
        QList<Qt::WindowModality> found;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) {
                found << widget->windowModality();
            }
        }
        return found;
    };

    QTest::mouseClick(panel->finderActionButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !modalities().isEmpty(); }, 2000));
    EXPECT_EQ(modalities(), QList<Qt::WindowModality>({Qt::ApplicationModal}));
    EXPECT_EQ(takeAlerts(), QStringList({"File manager action installed / Right-click a video in your file "
                                         "manager and choose Vuvido Ravov Aderu (in Files it is under "
                                         "Scripts). Run this setup again if you move Kivara."}));
    QFile script(dataHome.filePath("nautilus/scripts/Vuvido Ravov Aderu"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // The installed script ends by exec'ing the path of the running test binary with all its
    // arguments. That is what "this very program" means here.
    EXPECT_TRUE(script.readAll().endsWith(
        "exec '" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "' \"$@\"\n"));
    EXPECT_TRUE(QFileInfo::exists(dataHome.filePath("kio/servicemenus/Vuvido Ravov Aderu.desktop")));
    EXPECT_TRUE(QFileInfo::exists(dataHome.filePath("nemo/actions/Vuvido Ravov Aderu.nemo_action")));

    QFile nemo(dataHome.filePath("nemo/actions/Vuvido Ravov Aderu.nemo_action"));
    // Replaces the installed Nemo action with a foreign one of the same name. The second setup
    // must report this and leave the file byte for byte.
    ASSERT_TRUE(nemo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    nemo.write("[Nemo Action]\nName=Vuvido Ravov Aderu\nExec=vlc %F\n");
    nemo.close();
    QTest::mouseClick(panel->finderActionButton(), Qt::LeftButton);
    EXPECT_EQ(takeAlerts(),
              QStringList({QString::fromUtf8(
                  "File manager action could not be installed / A different Vuvido Ravov Aderu "
                  "action already exists. It has been kept. Rename it in your file manager\u2019s "
                  "actions folder before installing Kivara\u2019s action.")}));
    ASSERT_TRUE(nemo.open(QIODevice::ReadOnly));
    EXPECT_EQ(nemo.readAll(), "[Nemo Action]\nName=Vuvido Ravov Aderu\nExec=vlc %F\n");

    // Restores the variable, or unsets it if it was unset before.
    savedDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST(Updates, AreRefusedDuringAnExportAndTheButtonFollowsTheUpdater) {
    Shell shell;
    // An export is running from here on. The panel's button, the menu item and the background
    // check must all refuse, and no request may reach the server.
    shell.startLongExport(shell.folder.filePath("out.mp4"));

    shell.delegate->showAboutSupport();
    SupportPanel* panel = shell.delegate->supportPanel();
    EXPECT_FALSE(panel->updateButton()->isEnabled());
    shell.delegate->mainMenu()->actions()[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(
        takeAlerts(),
        QStringList({"An export is still running / Finish or cancel the export before updating Kivara."}));
    std::optional<AppError> refusal;
    // A background check is refused with an error in the "Kivara" domain, code 1.
    EXPECT_FALSE(shell.delegate->mayPerformUpdateCheck(UpdateCheck::UpdatesInBackground, &refusal));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->domain(), "Kivara");
    EXPECT_EQ(refusal->code(), 1);
    EXPECT_EQ(refusal->localizedDescription(), "Finish or cancel the export before checking for updates.");
    EXPECT_TRUE(shell.server.requests().isEmpty());

    ASSERT_TRUE(cancelExport(shell.editor()));
    // The button shows the state of the last showing until the panel is shown again.
    EXPECT_FALSE(panel->updateButton()->isEnabled());
    shell.delegate->showAboutSupport();
    EXPECT_TRUE(panel->updateButton()->isEnabled());
    EXPECT_TRUE(shell.delegate->mayPerformUpdateCheck(UpdateCheck::Updates, nullptr));

    // While a check runs the button is off, one turn of the event loop after the change.
    shell.server.route("/appcast.xml", {{}, 200, LoopbackHttpServer::Behaviour::NeverAnswer});
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    EXPECT_FALSE(shell.delegate->updater()->canCheckForUpdates());
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->updateButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.delegate->updater()->canCheckForUpdates(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->updateButton()->isEnabled());
    // Exactly one feed request was made during the whole test.
    EXPECT_EQ(shell.server.requests(), QStringList({"/appcast.xml"}));
}

// A check that found an update before an export leaves its window open beside the editor: the
// export starts and is cancelled past it, and asking again brings that window forward.
TEST(Updates, TheirWindowsNeverStandBetweenTheUserAndTheExport) {
    Shell shell;
    const QByteArray signature(64, 's');
    // Serves a feed with one item of a newer version and a made-up 64-byte signature. That is
    // enough for the check to show its window, which is found by the object name "updateFound".
    shell.server.serve(
        "/appcast.xml",
        "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/"
        "sparkle\"><channel><item><title>Kivara 99</title><enclosure url=\"/Kivara-99.tar.gz\" "
        "length=\"10\" sparkle:version=\"99\" sparkle:edSignature=\"" +
            signature.toBase64() + "\"/></item></channel></rss>");
    const auto updateWindow = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "updateFound" && widget->isVisible()) {
                return widget;
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    shell.delegate->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updateWindow() != nullptr; }, 5000));
    // The update window is not modal, so the export below can start and be cancelled while it
    // stays open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    shell.startLongExport(shell.folder.filePath("out.mp4"));
    auto* cancel = shell.control<QAbstractButton>("cancelButton");
    ASSERT_TRUE(cancel->isVisible());
    shell.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.window()));
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.editor()->isExporting(); }, 10000));
    EXPECT_EQ(shell.control<QLabel>("status")->text(), "Export cancelled. Existing files were preserved.");
    ASSERT_NE(updateWindow(), nullptr);

    QAction* check = shell.delegate->mainMenu()->actions()[0]->menu()->actions()[1];
    check->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == updateWindow(); }, 2000));
    // Asking again only brings the existing window forward: the server still saw one request, and
    // no alert appeared.
    EXPECT_EQ(shell.server.requests(), QStringList({"/appcast.xml"}));
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST(Updates, ABuildWithoutAFeedSaysSo) {
    Shell shell(true, false);
    shell.delegate->mainMenu()->actions()[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(takeAlerts(), QStringList({"Kivara can’t check for updates / This copy of Kivara was built "
                                         "without an update feed."}));
    // The missing feed is reported as an alert, and the updater stays able to check afterwards.
    EXPECT_TRUE(shell.delegate->updater()->canCheckForUpdates());
}

TEST(QuitGuard, EveryWayOfQuittingIsRefusedDuringAnExportAndWorksAfterIt) {
    Shell shell;
    shell.startLongExport(shell.folder.filePath("out.mp4"));
    // Quit Kivara is index 4 of the application menu, after two items, a separator and Hide.
    QAction* quit = shell.delegate->mainMenu()->actions()[0]->menu()->actions()[4];

    // Each attempt returns 99: the refusal alert appeared and the application kept running.
    EXPECT_EQ(runApplication([&] { quit->trigger(); }), 99);
    EXPECT_EQ(takeAlerts(), QStringList({quitRefusal}));

    shell.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.window()));
    EXPECT_EQ(runApplication([&] { QTest::keyClick(shell.window(), Qt::Key_Q, Qt::ControlModifier); }), 99);
    EXPECT_EQ(takeAlerts(), QStringList({quitRefusal}));

    // The close button meets the editor's own guard first; the window stays.
    EXPECT_EQ(runApplication([&] { shell.window()->close(); }), 99);
    EXPECT_EQ(takeAlerts(), QStringList({"Kivara / Cancel the export before closing this window."}));
    EXPECT_TRUE(shell.window()->isVisible());

    // The desktop session ending.
    EXPECT_FALSE(shell.delegate->sessionMayEnd(true));
    EXPECT_EQ(takeAlerts(), QStringList({quitRefusal}));
    EXPECT_FALSE(shell.delegate->sessionMayEnd(false));
    EXPECT_TRUE(takeAlerts().isEmpty());

    EXPECT_TRUE(shell.editor()->isExporting());
    ASSERT_TRUE(cancelExport(shell.editor()));

    EXPECT_TRUE(shell.delegate->sessionMayEnd(true));
    EXPECT_TRUE(takeAlerts().isEmpty());
    // Closing the last window now ends Kivara.
    EXPECT_EQ(runApplication([&] { shell.window()->close(); }), 0);
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST(QuitGuard, QuitWhenIdleEndsAtOnceAndARelaunchStartsAfterTheEnd) {
    Shell shell;
    const QString marker = shell.folder.filePath("relaunched");
    int code = runApplication([&] {
        // The shell runs touch with its $0, which is the marker path given as the argument after
        // the script. The path is therefore never read as shell code. The relaunch has to end the
        // application, so exec returns 0.
        shell.delegate->relaunch("/bin/sh", {"-c", "touch \"$0\"", marker});
        // Not before the end.
        EXPECT_FALSE(QFileInfo::exists(marker));
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(takeAlerts().isEmpty());
    // The relaunched process runs only after the loop has ended, so the marker appears after exec
    // returns, within 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 5000));
}

TEST(Signals, EndAnExportWithoutLeavingScratchOrTouchingTheFiles) {
    struct Case {
        int signalNumber;
        bool destinationExists;
    };
    // SIGINT is the case with an existing destination, which must keep its contents. The other two
    // start with none and must leave none.
    for (const Case& c : {Case{SIGTERM, false}, Case{SIGINT, true}, Case{SIGHUP, false}}) {
        SCOPED_TRACE(c.signalNumber);
        Shell shell;
        TerminationSignals handler;
        // Connects the signal watcher to the delegate, so a raised signal goes through
        // terminateOnSignal.
        QObject::connect(&handler, &TerminationSignals::received, shell.delegate.get(),
                         &AppDelegate::terminateOnSignal);
        const QString destination = shell.folder.filePath("saved.mp4");
        if (c.destinationExists) {
            ASSERT_TRUE(QFile::copy(fixture("plain.mp4"), destination));
        }
        const QByteArray before = digest(destination);
        const QByteArray source = digest(longExport());
        shell.startLongExport(destination);
        // Gives the export time to get going before the signal arrives.
        QTest::qWait(300);

        // The exit status is 128 plus the signal number; for SIGTERM (15) that is 143.
        EXPECT_EQ(runApplication([&] { std::raise(c.signalNumber); }, 20000), 128 + c.signalNumber);
        EXPECT_FALSE(shell.editor()->isExporting());
        // Hidden files are listed as well, so a scratch file left next to the destination would
        // fail the comparison.
        const QStringList left = QDir(shell.folder.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, c.destinationExists ? QStringList({"saved.mp4"}) : QStringList())
            << left.join(", ").toStdString();
        // The destination and the source keep their exact bytes. For a destination that never
        // existed, both digests are empty.
        EXPECT_EQ(digest(destination), before);
        EXPECT_EQ(digest(longExport()), source);
    }
}

TEST(OneInstance, LaterStartsOfKivaraHandOverTheirFilesEvenDuringAnExport) {
    Shell shell;
    QTemporaryDir runtime;
    // Later processes are given XDG_RUNTIME_DIR pointing at this folder. They find this socket
    // there and hand their files over instead of starting a second editor. Each exits with 0.
    ASSERT_TRUE(shell.delegate->instanceServer().listen(runtime.filePath("app.kivara.Kivara.socket")));
    const QMap<QByteArray, QByteArray> environment{{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())}};

    // A name that a shell, a URL or an option parser would each misread.
    const QString odd = shell.folder.filePath("-odd $HOME 'quoted' \"name\" #1?.mp4");
    // The odd name arrives intact: the editor's name label shows exactly its file name, and no
    // alert is shown.
    ASSERT_TRUE(QFile::copy(fixture("plain.mp4"), odd));
    EXPECT_EQ(RawProcess::start(KIVARA_EXECUTABLE, {QFile::encodeName(odd)}, environment).wait(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.ready(); }, 20000));
    EXPECT_EQ(shell.control<QLabel>("nameLabel")->text(), QFileInfo(odd).fileName());
    EXPECT_TRUE(takeAlerts().isEmpty());

    // Several files go to the editor together, which refuses them as one request.
    EXPECT_EQ(
        RawProcess::start(KIVARA_EXECUTABLE, {QFile::encodeName(odd), "/tmp/b.mov"}, environment).wait(), 0);
    // Two files in one start lead to one refusal alert from the editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !takeAlerts().isEmpty(); }, 5000));

    // A start without files brings the window back.
    shell.delegate->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.window()->isMinimized(); }, 2000));
    // A start without files only brings the minimised window back.
    EXPECT_EQ(RawProcess::start(KIVARA_EXECUTABLE, {}, environment).wait(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.window()->isMinimized(); }, 2000));

    // During an export the hand-over still works, and the editor refuses the file.
    shell.startLongExport(shell.folder.filePath("out.mp4"));
    EXPECT_EQ(
        RawProcess::start(KIVARA_EXECUTABLE, {QFile::encodeName(fixture("plain.mp4"))}, environment).wait(),
        0);
    QStringList alerts;
    // Alerts are collected across polls because takeAlerts closes each box it reads. The file
    // handed over during the export gets exactly one refusal, and the export keeps running.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            alerts += takeAlerts();
            return !alerts.isEmpty();
        },
        5000));
    EXPECT_EQ(
        alerts,
        QStringList({"Kivara / Wait for the export to finish, or cancel it before opening another video."}));
    EXPECT_TRUE(shell.editor()->isExporting());
}
