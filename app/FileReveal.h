#pragma once

#include <QString>

// Shows `path` selected in the user's file manager (the freedesktop FileManager1 ShowItems call);
// where no file manager answers on the session bus, opens the folder that holds it. Returns at once;
// the outcome is not reported. GUI thread.
void revealInFileManager(const QString& path);
