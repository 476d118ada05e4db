#pragma once

#include <QString>
#include <QUrl>

// What the desktop shows of Kivara outside its window, over the session bus. Each call returns at
// once; answers are awaited in the event loop, and where no desktop service listens nothing happens.
// GUI thread only.
namespace desktop {

// A notification through the freedesktop notification service (org.freedesktop.Notifications):
// `summary` and `body`, with a "Show in Folder" action that reveals `file` where the service offers
// actions and `file` is not empty.
void notify(const QString& summary, const QString& body, const QUrl& file = {});

// The task bar's progress on Kivara's launcher (the com.canonical.Unity.LauncherEntry signal that
// KDE's task manager and the common docks read): `fraction` from 0 to 1, or none to hide it.
void showProgress(double fraction);
void hideProgress();

} // namespace desktop
