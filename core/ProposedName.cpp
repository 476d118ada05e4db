/*
 * Builds the offered name from the source's complete base name, an em dash, the speed's C-locale
 * label and .mov or .mp4.
 */
#include "ProposedName.h"

#include <QFileInfo>
#include <QLocale>

QString proposedFileName(const QUrl& source, Speed speed) {
    const QFileInfo info(source.toLocalFile());
    const QString extension =
        info.suffix().toLower() == QLatin1String("mov") ? QStringLiteral("mov") : QStringLiteral("mp4");
    return info.completeBaseName() + QStringLiteral(" \u2014 ") + speed.label(QLocale::c()) +
           QLatin1Char('.') + extension;
}
