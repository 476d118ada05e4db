#include "MainMenu.h"

#include "AppInfo.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMenuBar>
#include <QPair>
#include <QWidget>

namespace {

// The Edit menu's commands go to whatever has the keyboard focus, when it has that slot (line
// edits, text views, the file dialogs' fields). Elsewhere they are disabled, so that their keys
// reach the focused control's own handling (a selectable label copies its selection).
bool focusHas(const char* slot) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0;
}

void sendToFocus(const char* slot) {
    if (focusHas(slot))
        QMetaObject::invokeMethod(QApplication::focusWidget(), slot);
}

QAction* add(QMenu* menu, const QString& title, const QKeySequence& key, std::function<void()> action) {
    QAction* item = menu->addAction(title);
    item->setShortcut(key);
    item->setMenuRole(QAction::NoRole);
    QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] {
        if (action)
            action();
    });
    return item;
}

} // namespace

QMenuBar* makeMainMenu(QAction* openVideo, QAction* saveVideo, MainMenuCommands commands) {
    auto* menuBar = new QMenuBar;

    QMenu* application = menuBar->addMenu(QString::fromUtf8(AppInfo::name));
    // "&&": a single "&" would mark a mnemonic and vanish from the title.
    add(application, QCoreApplication::translate("MainMenu", "About && Support…"), {},
        commands.showAboutSupport);
    add(application, QCoreApplication::translate("MainMenu", "Check for Updates…"), {},
        commands.checkForUpdates);
    application->addSeparator();
    add(application, QCoreApplication::translate("MainMenu", "Hide Kivara"),
        QKeySequence(Qt::CTRL | Qt::Key_H), commands.hide);
    add(application, QCoreApplication::translate("MainMenu", "Quit Kivara"),
        QKeySequence(Qt::CTRL | Qt::Key_Q), commands.quit);

    QMenu* file = menuBar->addMenu(QCoreApplication::translate("MainMenu", "File"));
    file->addAction(openVideo);
    file->addAction(saveVideo);
    add(file, QCoreApplication::translate("MainMenu", "Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
        commands.close);

    QMenu* edit = menuBar->addMenu(QCoreApplication::translate("MainMenu", "Edit"));
    struct Command {
        const char* title;
        QKeySequence key;
        const char* slot;
    };
    QList<QPair<QAction*, const char*>> items;
    for (const Command& command :
         {Command{QT_TRANSLATE_NOOP("MainMenu", "Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
          Command{QT_TRANSLATE_NOOP("MainMenu", "Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
          Command{QT_TRANSLATE_NOOP("MainMenu", "Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
          Command{QT_TRANSLATE_NOOP("MainMenu", "Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
          Command{QT_TRANSLATE_NOOP("MainMenu", "Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
                  "selectAll"}}) {
        const char* slot = command.slot;
        items.append({add(edit, QCoreApplication::translate("MainMenu", command.title), command.key,
                          [slot] { sendToFocus(slot); }),
                      slot});
    }
    // Enabled when the focus can take them, as the toolkit's usual validation would have it.
    const auto validate = [items] {
        for (const auto& [item, slot] : items)
            item->setEnabled(focusHas(slot));
    };
    QObject::connect(edit, &QMenu::aboutToShow, edit, validate);
    QObject::connect(qApp, &QApplication::focusChanged, edit, validate);
    validate();

    // The menu bar sits in the editor's window, but its shortcuts work from every window of
    // Kivara (About & Support, the update windows), each action firing once. A window-modal dialog
    // on the editor, and an alert over the application, still hold them off.
    for (QAction* menu : menuBar->actions()) {
        for (QAction* item : menu->menu()->actions())
            item->setShortcutContext(Qt::ApplicationShortcut);
    }
    return menuBar;
}
