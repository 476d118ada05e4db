/*
 * Joins a file name and a reason into one failure line, and adds the --replace hint when the
 * reason is one of the two existing-destination sentences.
 */
#include "FailureLine.h"

#include "StrelError.h"
#include "retime/RetimeText.h"

QString failureLine(const QString& name, const QString& reason) {
    QString line = name + QStringLiteral(": ") + reason;
    if (reason == StrelError::destinationExists() || reason == StrelError::destinationAppeared())
        line += QLatin1Char(' ') + RetimeText::tr("To replace it, add --replace.");
    return line;
}
