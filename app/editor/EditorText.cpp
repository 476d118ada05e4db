#include "EditorText.h"

#include <QFileInfo>

#include <algorithm>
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

QString savedText(const QString& fileName, const std::vector<CaptionOutcome>& captions) {
    QString text = QStringLiteral("Saved ") + fileName;
    const auto notSaved = [](const CaptionOutcome& c) { return c.result != CaptionOutcome::Result::Saved; };
    const auto first = std::find_if(captions.begin(), captions.end(), notSaved);
    if (first == captions.end())
        return captions.empty() ? text : text + QStringLiteral(" with its captions");
    text += QStringLiteral(" \u00B7 ") + QFileInfo(first->problemPath()).fileName() + QStringLiteral(": ") +
            first->problem;
    const auto more = std::count_if(first + 1, captions.end(), notSaved);
    if (more == 1)
        text += QStringLiteral(" One more caption file was not saved.");
    else if (more > 1)
        text += QStringLiteral(" %1 more caption files were not saved.").arg(more);
    return text;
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
