#pragma once

#include <QUrl>

// Shows a saved file to the user: asks the desktop's file manager to open its folder with the file
// selected (org.freedesktop.FileManager1.ShowItems on the session bus), and opens the containing
// folder instead when no file manager answers. Returns at once; the answer is awaited in the
// event loop. GUI thread only.
void revealFile(const QUrl& file);
