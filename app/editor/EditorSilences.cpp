#include "EditorWindow.h"
#include "SilenceSpeedup.h"
#include "VideoSource.h"
#include "editor/EditorText.h"
#include "editor/SilenceFinder.h"

#include <QCheckBox>
#include <QLabel>

// Pauses played faster: the choice, the pass over the sound it waits for, and the durations it shows.

void EditorWindow::silencesChanged() {
    rebuildPreview(false);
}

bool EditorWindow::silencesRequested() const {
    return m_silences->isChecked() && m_source && m_source->hasAudio();
}

QString EditorWindow::durationLine(Speed x) const {
    const double d = m_source->duration().seconds();
    if (!silencesRequested())
        return durationChangeText(d, d / x.value());
    if (!m_finder->isDone())
        return QStringLiteral("Finding silences\u2026");
    // What the edit will last, from the same plan the edit is made from.
    const SilencePlan plan =
        planSilences(x, SilenceSpeedup{Speed(4), m_finder->pauses()}, m_source->frameRate());
    return durationChangeText(d, plan.map.saved(m_source->duration()).seconds());
}

void EditorWindow::silencesFound(const QString& failure) {
    if (!silencesRequested() || m_isExporting)
        return;
    if (!failure.isEmpty()) {
        // Pending, as after a failed rebuild: the next change of a control tries again.
        m_status->setText(failure);
        const double d = m_source->duration().seconds();
        m_durationLabel->setText(durationChangeText(d, d / m_selectedSpeed.value()));
        return;
    }
    rebuildPreview(false);
}
