// Every control of the editor's window drawn from the controller's state and the user's choices.
#include "EditedVideo.h"
#include "EditorText.h"
#include "EditorWindow.h"
#include "PlayerView.h"
#include "SilenceFinder.h"
#include "SoundStrip.h"
#include "SpeedSlider.h"
#include "StrelStyle.h"
#include "VideoSource.h"
#include "media/framework/Composition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// The blocker lasts until the function returns, so the box's own signals resume right after the
// drawn state is set, and the next click is reported as usual.
void setChecked(QCheckBox* box, bool checked) {
    // Drawn, not chosen: the box reports only the user's clicks.
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// Uses exact equality, so a slider value that lands near a preset but not on it gives -1, just as
// any speed outside the presets does.
int presetIndex(Speed x) {
    const auto& speeds = EditorWindow::presetSpeeds();
    const auto preset = std::find(speeds.begin(), speeds.end(), x.value());
    return preset == speeds.end() ? -1 : int(preset - speeds.begin());
}

} // namespace

// Sets every control's enabled, hidden and current state from situation() and m_choices, then
// draws the texts. Each call works from the current state, so repeated calls give the same result.
void EditorWindow::drawControls() {
    const EditorSituation situation = this->situation();
    // Empty, Loading and Exporting lock the choices; a pending rebuild still lets the user change
    // them.
    const bool canEdit = situation == EditorSituation::Pending || situation == EditorSituation::Ready;
    const bool previewReady = situation == EditorSituation::Ready;
    const bool exporting = situation == EditorSituation::Exporting;
    const auto opened = source();
    // The && means opened is never dereferenced unless canEdit, since source() can be null, as
    // durationLine's check shows.
    const bool sound = canEdit && opened->hasAudio();
    const EditorControls& c = m_controls;

    c.slider->setEnabled(canEdit);
    c.presets->setEnabled(canEdit);
    c.pitch->setEnabled(sound);
    c.silences->setEnabled(sound);
    c.pauseSpeed->setEnabled(sound && m_choices.pausesFaster);
    c.saveButton->setEnabled(previewReady);
    c.openButton->setEnabled(!exporting);
    c.playButton->setEnabled(previewReady);
    c.playerView->setTransportEnabled(previewReady);
    c.cancelButton->setHidden(!exporting);
    c.playerView->setHidden(false);

    // The choices.
    const Speed x = m_choices.speed;
    c.speedReadout->setText(x.label());
    c.slider->setValueDescription(QCoreApplication::translate("Editor", "%1 speed").arg(x.label()));
    // The slider works in powers of two: 2× gives 1, 0.25× gives -2 and 4× gives 2, so 1× sits at
    // 0 in the middle.
    c.slider->setLogValue(std::log2(x.value()));
    // The comparison means the selection is only set when it differs from the one already shown.
    if (c.presets->selectedSegment() != presetIndex(x))
        c.presets->setSelectedSegment(presetIndex(x));
    setChecked(c.pitch, m_choices.keepPitch);
    setChecked(c.silences, m_choices.pausesFaster);
    const auto& pauseSpeeds = EditorWindow::pauseSpeeds();
    const auto pauseSpeed = std::find(pauseSpeeds.begin(), pauseSpeeds.end(), m_choices.pauseSpeed.value());
    // A pause speed that is not in the list leaves the combo box as it is. The blocker keeps the
    // change from coming back as a choice by the user.
    if (pauseSpeed != pauseSpeeds.end() &&
        c.pauseSpeed->currentIndex() != int(pauseSpeed - pauseSpeeds.begin())) {
        const QSignalBlocker quiet(c.pauseSpeed);
        c.pauseSpeed->setCurrentIndex(int(pauseSpeed - pauseSpeeds.begin()));
    }

    // A player rate of 0 counts as paused.
    const bool paused = m_player->rate() == 0;
    const QString play = paused ? QCoreApplication::translate("Editor", "Play Preview")
                                : QCoreApplication::translate("Editor", "Pause Preview");
    // Text and icon change together, and only when the label actually differs.
    if (c.playButton->text() != play) {
        c.playButton->setText(play);
        c.playButton->setIcon(
            StrelStyle::symbol(paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill")));
    }

    // The sound over the whole video, once its pass has measured it; the stretches played faster
    // follow the player's item.
    if (c.playerView->soundStrip()->sound() != m_finder->sound())
        c.playerView->setSoundLevels(m_finder->sound());

    const editor::LastSave* last = lastSave();
    // The reveal button shows only after a save that left a file behind.
    c.revealButton->setHidden(!last || !last->savedFile);

    // A progress bar repaints at once on every new value; held back, it repaints with the status
    // text in one pass. Each pass composes the whole window with the preview's OpenGL picture,
    // which costs real time where OpenGL is drawn in software.
    QProgressBar* progress = c.progress;
    const auto* export_ = as<editor::Exporting>();
    // The fraction is clamped first: 1.2 counts as 1.0, which fills all progressSteps, and an
    // export with no progress yet shows 0.
    const int steps =
        export_ && export_->progress ? int(std::clamp(*export_->progress, 0.0, 1.0) * progressSteps) : 0;
    progress->setUpdatesEnabled(false);
    progress->setValue(steps);
    progress->setUpdatesEnabled(true);
    progress->setHidden(!exporting);

    drawTexts();
}

void EditorWindow::drawTexts() {
    const EditorControls& c = m_controls;
    const auto opened = source();
    // Empty with a file name means the last open failed. That name then stays in the header
    // instead of the app's name.
    if (const auto* empty = as<editor::Empty>()) {
        const bool failed = !empty->fileName.isEmpty();
        c.nameLabel->setText(failed ? empty->fileName : QStringLiteral("Kivara"));
        c.detailLabel->setText(
            failed ? QCoreApplication::translate("Editor", "Couldn’t open video")
                   : QCoreApplication::translate("Editor", "Open a video or drop one into this window."));
    } else if (const auto* loading = as<editor::Loading>()) {
        c.nameLabel->setText(loading->fileName);
        c.detailLabel->setText(QCoreApplication::translate("Editor", "Loading video…"));
    } else {
        const CGSize size = opened->displaySize();
        c.nameLabel->setText(opened->url().fileName());
        c.detailLabel->setText(sourceDetailText(size.width, size.height, opened->hasAudio()));
    }
    c.durationLabel->setText(durationLine());
    c.status->setText(statusLine());
}

QString EditorWindow::statusLine() const {
    switch (situation()) {
    case EditorSituation::Empty: {
        // A failure replaces the list of formats the app opens.
        const QString& failure = as<editor::Empty>()->failure;
        return failure.isEmpty() ? QCoreApplication::translate("Editor", "MP4 · MOV · M4V") : failure;
    }
    case EditorSituation::Loading:
        return QCoreApplication::translate("Editor", "Reading video and audio");
    case EditorSituation::Pending: {
        // What the line said stays until the new edit is in place, unless the rebuild failed.
        const auto& pending = *as<editor::Pending>();
        if (!pending.failure.isEmpty())
            return pending.failure;
        // The outcome of a past save is shown before the edit's own status.
        if (pending.lastSave.outcome)
            return saveOutcomeText(*pending.lastSave.outcome);
        return pending.edit ? previewStatus(*pending.edit)
                            : QCoreApplication::translate("Editor", "Preview your speed, then save a copy.");
    }
    case EditorSituation::Ready: {
        const auto& ready = *as<editor::Ready>();
        // When the name dialog cannot show the save message, the status line carries it instead.
        if (ready.naming && !ready.naming->dialogShowsMessage())
            return SaveJob::message();
        if (ready.lastSave.outcome)
            return saveOutcomeText(*ready.lastSave.outcome);
        return previewStatus(*ready.edit);
    }
    case EditorSituation::Exporting: {
        const auto& exporting = *as<editor::Exporting>();
        return exporting.progress ? savingText(*exporting.progress)
                                  : QCoreApplication::translate("Editor", "Preparing export…");
    }
    }
    // Only reached with a value outside the enum's cases.
    return {};
}

QString EditorWindow::previewStatus(const EditedVideo& edit) const {
    // A failed player item shows its error, or a general line when the error is empty, in place of
    // the speed status.
    if (m_player->itemStatus() == Player::ItemStatus::Failed) {
        const QString& error = m_player->itemError();
        return error.isEmpty() ? QCoreApplication::translate("Editor", "Preview couldn’t play this video.")
                               : error;
    }
    const auto opened = source();
    QString status =
        previewStatusText(edit.speed(), opened->hasAudio(), edit.algorithm() == TimePitchAlgorithm::Spectral);
    const SilenceResult& result = edit.silences();
    const QString silences = silenceStatusText(result, opened->frameRate());
    if (!silences.isEmpty())
        status += QStringLiteral(" \u00B7 ") + silences;
    const QString cap = pauseCapText(result, m_choices.pauseSpeed, opened->frameRate());
    if (!cap.isEmpty())
        status += QStringLiteral(" \u00B7 ") + cap;
    return status;
}

QString EditorWindow::saveOutcomeText(const SaveOutcome& outcome) const {
    switch (outcome.result) {
    case SaveOutcome::Result::Saved:
        return savedText(outcome.destination.fileName(), outcome.captions);
    case SaveOutcome::Result::Cancelled:
        return QCoreApplication::translate("Editor", "Export cancelled. Existing files were preserved.");
    case SaveOutcome::Result::Failed:
        return QCoreApplication::translate("Editor", "Export failed: %1").arg(outcome.failure);
    }
    // Only reached with a result outside the three cases.
    return {};
}

QString EditorWindow::durationLine() const {
    const auto opened = source();
    if (!opened)
        return QCoreApplication::translate("Editor", "Choose a video to get started");
    const double d = opened->duration().seconds();
    // Ready and exporting: the edit's own length, which may differ from the plan by its rounding.
    if (!as<editor::Pending>()) {
        const auto shown = edit();
        // With silences handled the stretches play at different speeds, so the composition's
        // length is used. Otherwise it is plain division, e.g. 120 s at 2× gives 60 s.
        if (shown->silences().outcome != SilenceResult::Outcome::Off)
            return durationChangeText(d, shown->composition()->duration().seconds());
        return durationChangeText(d, d / shown->speed().value());
    }
    const Speed x = m_choices.speed;
    // Silences not wanted, or a finder that has neither run nor finished, leaves the plain
    // division; a finder still running shows a waiting line instead.
    if (!silencesRequested() || (!m_finder->isDone() && !m_finder->isRunning()))
        return durationChangeText(d, d / x.value());
    if (!m_finder->isDone())
        return QCoreApplication::translate("Editor", "Finding silences…");
    // What the edit will last, from the same plan the edit is made from.
    const SilencePlan plan = planSilences(x, silenceRequest(), opened->frameRate());
    return durationChangeText(d, plan.map.saved(opened->duration()).seconds());
}
