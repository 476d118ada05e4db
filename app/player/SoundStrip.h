#pragma once

#include "PauseStrip.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

// The sound over the whole video, drawn right under the position slider across exactly its groove: a
// band in the style's secondary colour, as high as the speech-band level at each moment (its speech
// level at full height), and the stretches that play faster shaded in the accent colour. Both lie on
// the edit's timeline, the one the slider and the times use, so a stretch shaded here is where the
// slider's knob stands while it plays.
//
// Drawn once per size, scale or data change into a pixmap, one bin per device pixel: a paint only
// copies it, however long the video. GUI thread only.
class SoundStrip : public QWidget {
    Q_OBJECT

public:
    explicit SoundStrip(QWidget* parent = nullptr);

    // The sound of the video playing; null draws no band (its sound not measured yet, or none).
    void setSound(std::shared_ptr<const StripSound> sound);
    const std::shared_ptr<const StripSound>& sound() const { return m_sound; }

    // The timeline: the edit's map and its duration in seconds (the slider's range). A map with
    // stretches faster than its speech shades them; a uniform one shades none.
    void setTimeline(const TimeMap& map, double duration);

    // The stretches shaded now, on the timeline, and what they save.
    const SpedUpStretches& spedUp() const { return m_spedUp; }

    // Where the timeline lies across the strip: the slider's groove, `inset` in from either side.
    void setInset(int inset);
    // The x of a moment of the timeline, in the strip's coordinates.
    double xOf(double seconds) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();
    void refreshAccessibleText();
    QPixmap drawn() const;

    std::shared_ptr<const StripSound> m_sound;
    TimeMap m_map;
    double m_duration = 0;
    SpedUpStretches m_spedUp;
    int m_inset = 0;
    QPixmap m_cache; // null when it must be drawn again
};
