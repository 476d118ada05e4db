#pragma once

#include <functional>

class QAction;
class QMenuBar;

// What the menu bar's entries do, besides the editor's own "Open Video…" and "Save As…".
struct MainMenuCommands {
    std::function<void()> showAboutSupport;
    std::function<void()> checkForUpdates;
    std::function<void()> hide;
    std::function<void()> quit;
    std::function<void()> close;
};

// Kivara's menu bar: the application menu (titled "Kivara"), File and Edit, built once and never
// changed. "Open Video…" and "Save As…" are the editor's own actions, so that each shortcut has one
// owner; the Edit menu's commands go to the focused control, enabled when it has them. Every
// shortcut works from every window of Kivara. GUI thread only; the caller owns the result.
QMenuBar* makeMainMenu(QAction* openVideo, QAction* saveVideo, MainMenuCommands commands);
