/*
 * Turns values into the strings the editor window shows: durations, the source's details, the
 * preview and silence status lines, the line after a save, save progress and file-dialog name
 * filters. Each function takes plain values and returns a QString, with no window or shared state.
 * Words go through QCoreApplication::translate under the "Editor" context, so translations attach
 * to them.
 */
#include "EditorText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

QString durationText(double seconds) {
    // NaN and negative inputs become 0, so the integer arithmetic and formatting below never see a
    // sign or an undefined conversion.
    const double s = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    // std::llround rounds halves away from zero, as the tenths must.
    const std::int64_t tenths = std::llround(s * 10);
    // Whole seconds come from the rounded tenths, so a carry reaches the seconds: 59.96 s gives
    // 600 tenths, total 60, and reads "1:00.0", never "0:59.10".
    const std::int64_t total = tenths / 10;
    // 36000 tenths is one hour. 3599.96 s rounds to 36000 tenths and so takes the hour form
    // "1:00:00", not "60:00.0".
    if (tenths < 36000)
        // The tenths after the language's own decimal mark, as every number the window shows.
        return QString::asprintf("%d:%02d", int(tenths / 600), int(total % 60)) + QLocale().decimalPoint() +
               QString::number(int(tenths % 10));
    // From an hour on the tenths are dropped. For example, 3725.4 s gives 37254 tenths and a total
    // of 3725 s, which reads "1:02:05".
    return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(total / 3600), int(total / 60 % 60),
                             int(total % 60));
}

QString durationChangeText(double source, double edited) {
    return durationText(source) + QStringLiteral(" \u2192 ") + durationText(edited);
}

QString sourceDetailText(double width, double height, bool hasAudio) {
    // The size is truncated, not rounded, so 1919.9 shows as 1919.
    auto whole = [](double value) { return QString::number(static_cast<std::int64_t>(std::trunc(value))); };
    return whole(width) + QStringLiteral(" \u00D7 ") + whole(height) + QStringLiteral("  \u00B7  ") +
           (hasAudio ? QCoreApplication::translate("Editor", "Video + audio")
                     : QCoreApplication::translate("Editor", "No audio"));
}

QString previewStatusText(Speed speed, bool hasAudio, bool preservePitch) {
    const QString audio = !hasAudio       ? QCoreApplication::translate("Editor", "No audio")
                          : preservePitch ? QCoreApplication::translate("Editor", "Original audio pitch")
                                          : QCoreApplication::translate("Editor", "Pitch follows speed");
    //: The preview's line: "1.5× speed · Original audio pitch".
    return QCoreApplication::translate("Editor", "%1 speed · %2").arg(speed.label(), audio);
}

QString silenceStatusText(const SilenceResult& result, double frameRate) {
    switch (result.outcome) {
    case SilenceResult::Outcome::Off:
        return {};
    case SilenceResult::Outcome::Applied:
        // An applied result that saved nothing, or less than nothing, reads as no silences found.
        if (result.saved.seconds() <= 0)
            return QCoreApplication::translate("Editor", "No silences found");
        return QCoreApplication::translate("Editor", "Silences save %1")
            .arg(durationText(result.saved.seconds()));
    case SilenceResult::Outcome::NeedsSound:
        return QCoreApplication::translate("Editor", "Silences need sound");
    case SilenceResult::Outcome::NothingToGain:
        // The frame rate is rounded to hundredths, so 29.97003 shows as 29.97. %L1 writes it with
        // the locale's decimal mark.
        return QCoreApplication::translate("Editor", "At %L1 fps, pauses play no faster than speech")
            .arg(std::round(frameRate * 100) / 100);
    }
    // Reached only for an outcome value outside the named cases; it gives the empty text that Off
    // gives.
    return {};
}

QString pauseCapText(const SilenceResult& result, Speed chosen, double frameRate) {
    // The text appears only when the pauses were applied slower than chosen. With 4× chosen and 2×
    // applied it reads "… at most 2×"; with 4× applied it is empty.
    if (result.outcome != SilenceResult::Outcome::Applied || result.speed.value() >= chosen.value())
        return {};
    return QCoreApplication::translate("Editor", "At %L1 fps, pauses play at most %2")
        .arg(std::round(frameRate * 100) / 100)
        .arg(result.speed.label());
}

QString savedText(const QString& fileName, const std::vector<CaptionOutcome>& captions) {
    const auto notSaved = [](const CaptionOutcome& c) { return c.result != CaptionOutcome::Result::Saved; };
    // Only the first caption file that was not saved is named with its problem; the rest are only
    // counted below.
    const auto first = std::find_if(captions.begin(), captions.end(), notSaved);
    if (first == captions.end())
        return captions.empty()
                   ? QCoreApplication::translate("Editor", "Saved %1").arg(fileName)
                   : QCoreApplication::translate("Editor", "Saved %1 with its captions").arg(fileName);
    //: A caption file that was not saved, and why: "Lecture 3.srt: This is not a SubRip file: …".
    QString text = QCoreApplication::translate("Editor", "Saved %1").arg(fileName) +
                   QStringLiteral(" \u00B7 ") +
                   QCoreApplication::translate("Editor", "%1: %2")
                       .arg(QFileInfo(first->problemPath()).fileName(), first->problem);
    // Counts the failures after the first. For outcomes [Saved, Failed, Saved, Failed, Failed],
    // first is index 1 and more is 2, which takes the plural sentence.
    const auto more = int(std::count_if(first + 1, captions.end(), notSaved));
    if (more == 1)
        text +=
            QLatin1Char(' ') + QCoreApplication::translate("Editor", "One more caption file was not saved.");
    else if (more > 1)
        text += QLatin1Char(' ') +
                QCoreApplication::translate("Editor", "%n more caption files were not saved.", nullptr, more);
    return text;
}

QString savingText(double fraction) {
    // The fraction is truncated, so 0.999 shows 99% and never rounds up to 100% early. A
    // non-finite fraction shows 0%.
    const double percent = std::isfinite(fraction) ? std::trunc(fraction * 100) : 0;
    return QCoreApplication::translate("Editor", "Saving… %1%").arg(static_cast<int>(percent));
}

QString nameFilter(const QString& name, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // The second pass gives each letter a bracket class of both cases and leaves digits alone:
    // "mp4" becomes "*.[mM][pP]4".
    for (const QString& extension : extensions) {
        QString anyCase = QStringLiteral("*.");
        for (const QChar c : extension)
            anyCase +=
                c.isLetter() ? QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']') : QString(c);
        patterns << anyCase;
    }
    // For example, "Videos" and {"mp4"} give "Videos (*.mp4 *.[mM][pP]4)".
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
