#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

bool isEnglish(const QString& uiLanguage) {
    return QLocale(uiLanguage).language() == QLocale::English;
}

// The catalog file for one of the desktop's languages ("pt-BR", "de"), trying the language with its
// region first and then without it, as gettext does: "de-AT" finds kivara_de.
QString catalogFor(const QString& uiLanguage, const QStringList& folders) {
    QString name = uiLanguage;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    for (;;) {
        for (const QString& folder : folders) {
            const QString path =
                QDir(folder).filePath(QStringLiteral("kivara_") + name + QStringLiteral(".qm"));
            if (QFileInfo(path).isFile())
                return path;
        }
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        if (cut <= 0)
            return {};
        name.truncate(cut);
    }
}

} // namespace

QString installTranslations(const QLocale& locale, const QStringList& folders, bool withQtBase) {
    auto* app = QCoreApplication::instance();
    if (!app)
        return {};
    for (const QString& uiLanguage : locale.uiLanguages()) {
        // English is the source: a desktop that prefers it before another language gets it, rather
        // than the next language Kivara happens to have a catalog for.
        if (isEnglish(uiLanguage))
            return {};
        const QString path = catalogFor(uiLanguage, folders);
        if (path.isEmpty())
            continue;
        auto* kivara = new QTranslator(app);
        if (!kivara->load(path)) {
            delete kivara;
            continue;
        }
        QCoreApplication::installTranslator(kivara);
        const QString language = QFileInfo(path).completeBaseName().mid(int(qstrlen("kivara_")));
        if (withQtBase) {
            auto* qt = new QTranslator(app);
            if (qt->load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(qt);
            else
                delete qt;
        }
        return language;
    }
    return {};
}

QString installDesktopTranslations(bool withQtBase) {
    return installTranslations(QLocale::system(), translationFolders(), withQtBase);
}

QStringList translationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(program + QStringLiteral("/../share/kivara/translations")),
            QDir::cleanPath(program + QStringLiteral("/../translations"))};
}
