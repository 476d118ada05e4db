#include "SilenceLines.h"

#include "EditedVideo.h"
#include "VideoSource.h"
#include "media/framework/Composition.h"

#include <cmath>

namespace {

QString clock(double seconds) {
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
    std::shared_ptr<const silence::Pauses> pauses = co_await std::move(finding);
    auto editing = source->edit(speed, preservePitch, SilenceSpeedup{*silenceSpeed, std::move(pauses)});
    std::shared_ptr<EditedVideo> edit = co_await std::move(editing);
    co_return edit;
}

QString silenceNotice(const QString& name, const VideoSource& source, const EditedVideo& edit) {
    const SilenceResult& result = edit.silences();
    switch (result.outcome) {
    case SilenceResult::Outcome::Off:
    case SilenceResult::Outcome::Applied:
        return {};
    case SilenceResult::Outcome::NeedsSound:
        return name +
               QStringLiteral(": Silences are found in the sound, and this video has none: saved at ") +
               edit.speed().label() + QStringLiteral(" throughout.");
    case SilenceResult::Outcome::NothingToGain:
        return name + QStringLiteral(": At ") + QString::number(std::round(source.frameRate() * 100) / 100) +
               QStringLiteral(" frames a second, pauses play at ") + result.speed.label() +
               QStringLiteral(" at most, so that every frame is kept: no faster than the speech; saved at ") +
               edit.speed().label() + QStringLiteral(" throughout.");
    }
    return {};
}

QString silenceSummary(const VideoSource& source, const EditedVideo& edit) {
    return clock(source.duration().seconds()) + QStringLiteral(" \u2192 ") +
           clock(edit.composition()->duration().seconds()) + QStringLiteral("; silences saved ") +
           clock(edit.silences().saved.seconds());
}
