#include "FailureLine.h"

#include "StrelError.h"

QString failureLine(const QString& name, const QString& reason) {
    QString line = name + QStringLiteral(": ") + reason;
    if (reason == StrelError::destinationExists || reason == StrelError::destinationAppeared)
        line += QStringLiteral(" To replace it, add --replace.");
    return line;
}
