#include "EditorText.h"

#include <QFileInfo>

#include <cmath>
#include <cstdint>

QString durationText(double seconds) {
    const double s = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    // std::llround rounds halves away from zero, as the tenths must.
    const std::int64_t tenths = std::llround(s * 10);
    const std::int64_t total = tenths / 10;
    if (tenths < 36000)
        return QString::asprintf("%d:%02d.%d", int(tenths / 600), int(total % 60), int(tenths % 10));
    return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(total / 3600), int(total / 60 % 60),
                             int(total % 60));
}

QString durationChangeText(double source, double edited) {
    return durationText(source) + QStringLiteral(" \u2192 ") + durationText(edited);
}

QString sourceDetailText(double width, double height, bool hasAudio) {
    auto whole = [](double value) { return QString::number(static_cast<std::int64_t>(std::trunc(value))); };
    return whole(width) + QStringLiteral(" \u00D7 ") + whole(height) + QStringLiteral("  \u00B7  ") +
           (hasAudio ? QStringLiteral("Video + audio") : QStringLiteral("No audio"));
}

QString previewStatusText(Speed speed, bool hasAudio, bool preservePitch) {
    const QString audio = !hasAudio       ? QStringLiteral("No audio")
                          : preservePitch ? QStringLiteral("Original audio pitch")
                                          : QStringLiteral("Pitch follows speed");
    return speed.label() + QStringLiteral(" speed \u00B7 ") + audio;
}

QString silenceStatusText(const SilenceResult& result, double frameRate) {
    switch (result.outcome) {
    case SilenceResult::Outcome::Off:
        return {};
    case SilenceResult::Outcome::Applied:
        if (result.saved.seconds() <= 0)
            return QStringLiteral("No silences found");
        return QStringLiteral("Silences save ") + durationText(result.saved.seconds());
    case SilenceResult::Outcome::NeedsSound:
        return QStringLiteral("Silences need sound");
    case SilenceResult::Outcome::NothingToGain:
        return QStringLiteral("At ") + QString::number(std::round(frameRate * 100) / 100) +
               QStringLiteral(" fps, pauses play no faster than speech");
    }
    return {};
}

QString savingText(double fraction) {
    const double percent = std::isfinite(fraction) ? std::trunc(fraction * 100) : 0;
    return QStringLiteral("Saving\u2026 ") + QString::number(static_cast<int>(percent)) + QLatin1Char('%');
}

QString nameFilter(const QString& name, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    for (const QString& extension : extensions) {
        QString anyCase = QStringLiteral("*.");
        for (const QChar c : extension)
            anyCase +=
                c.isLetter() ? QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']') : QString(c);
        patterns << anyCase;
    }
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
