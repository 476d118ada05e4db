/*
 * Builds the edit kivara-retime saves and the lines it prints about faster pauses. editFor()
 * awaits either the plain edit, or first a search for pauses and then an edit built from them.
 * silenceNotice() reads the edit's outcome to explain why pauses were not sped up, and
 * silenceSummary() gives the lengths before and after.
 */
#include "SilenceLines.h"

#include "EditedVideo.h"
#include "VideoSource.h"
#include "media/framework/Composition.h"
#include "retime/RetimeText.h"

#include <cmath>

namespace {

QString clock(double seconds) {
    // Non-finite or negative seconds show 0:00; 401.4 s rounds to 401, giving 6:41.
    const auto total = std::llround(std::max(0.0, std::isfinite(seconds) ? seconds : 0.0));
    if (total < 3600)
        return QString::asprintf("%lld:%02lld", total / 60, total % 60);
    return QString::asprintf("%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
}

} // namespace

QCoro::Task<std::shared_ptr<EditedVideo>> editFor(std::shared_ptr<VideoSource> source, Speed speed,
                                                  bool preservePitch, std::optional<Speed> silenceSpeed,
                                                  CancelToken cancel) {
    if (!silenceSpeed) {
        auto editing = source->edit(speed, preservePitch);
        std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
        co_return edit;
    }
    auto finding = source->findPauses(cancel);
    // The pauses are found first, because the edit is built from them.
    std::shared_ptr<const silence::Pauses> pauses = co_await std::move(finding);
    auto editing = source->edit(speed, preservePitch, SilenceSpeedup{*silenceSpeed, std::move(pauses)});
    std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
    co_return edit;
}

QString silenceNotice(const QString& name, const VideoSource& source, const EditedVideo& edit) {
    const SilenceResult& result = edit.silences();
    switch (result.outcome) {
    // No notice is needed here: either nothing was asked, or the pauses did play faster.
    case SilenceResult::Outcome::Off:
    case SilenceResult::Outcome::Applied:
        return {};
    case SilenceResult::Outcome::NeedsSound:
        return name + QStringLiteral(": ") +
               RetimeText::tr(
                   "Silences are found in the sound, and this video has none: saved at %1 throughout.")
                   .arg(edit.speed().label());
    // The frame rate is rounded to two decimals before %L1 formats it in the user's locale, so
    // 29.97003 shows as 29.97.
    case SilenceResult::Outcome::NothingToGain:
        return name + QStringLiteral(": ") +
               RetimeText::tr(
                   "At %L1 frames a second, pauses play at %2 at most, so that every frame is kept: no "
                   "faster than the speech; saved at %3 throughout.")
                   .arg(std::round(source.frameRate() * 100) / 100)
                   .arg(result.speed.label(), edit.speed().label());
    }
    // Reached only for an outcome that none of the cases above names.
    return {};
}

QString silenceSummary(const VideoSource& source, const EditedVideo& edit) {
    return RetimeText::tr("%1 → %2; silences saved %3")
        .arg(clock(source.duration().seconds()), clock(edit.composition()->duration().seconds()),
             clock(edit.silences().saved.seconds()));
}
