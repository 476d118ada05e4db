#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Kivara in the user's language. The English texts in the code are the source; the translations
// are Qt Linguist catalogs, kivara_<language>.qm, found beside the program: in
// <prefix>/share/kivara/translations once installed, in the build folder's translations/ before.
//
// The language is the first of the desktop's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as
// QLocale::uiLanguages() reads them) that Kivara speaks; English, or a language it does not speak,
// leaves the English texts with no message. Called on the GUI thread once the application object
// exists and before any text is made.

// Installs Kivara's catalog for `locale`'s languages from `folders`, and with `withQtBase` Qt's own
// catalog of the same language (the buttons of the standard dialogs). Returns the catalog's
// language ("de", "pt_BR"), empty when the texts stay English.
QString installTranslations(const QLocale& locale, const QStringList& folders, bool withQtBase);

// installTranslations for the desktop's languages, from the folders beside the running program.
QString installDesktopTranslations(bool withQtBase);

// Where the running program finds its catalogs: installed first, then the build folder.
QStringList translationFolders();
