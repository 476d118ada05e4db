/*
 * Draws the strip under the slider into a cached pixmap. Any new input, resize or enabled change
 * clears the cache through invalidate, and the next paint draws it again at the screen's scale. A
 * drawing first shades the sped-up ranges from spedUpStretches. It then builds a band polygon
 * mirrored about the middle from stripLevels, one bin per device pixel. The accessible name counts
 * the shaded pauses and the time they save.
 */
#include "SoundStrip.h"

#include "StrelStyle.h"
#include "TransportBar.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int stripHeight = 16;
// The accent under the band where the pauses play faster: plain against the dark, quieter than the
// slider's played part.
constexpr float shadeAlpha = 0.35f;

QColor withAlpha(QColor colour, float alpha) {
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

SoundStrip::SoundStrip(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents); // the slider above it is what scrubs
    refreshAccessibleText();
}

void SoundStrip::setSound(std::shared_ptr<const StripSound> sound) {
    m_sound = std::move(sound);
    invalidate();
}

void SoundStrip::setTimeline(const TimeMap& map, double duration) {
    m_map = map;
    // A NaN, infinite or negative duration becomes 0, which draws nothing and puts every moment at
    // the inset.
    m_duration = std::isfinite(duration) ? std::max(duration, 0.0) : 0.0;
    m_spedUp = spedUpStretches(m_map, m_duration);
    refreshAccessibleText();
    invalidate();
}

void SoundStrip::setInset(int inset) {
    m_inset = inset;
    invalidate();
}

double SoundStrip::xOf(double seconds) const {
    // Clamped at zero: a strip narrower than both insets maps every time to the left inset instead
    // of running backwards.
    const double span = std::max(width() - 2 * m_inset, 0);
    // Example: inset 8, width 216, duration 100 s give a span of 200, so 25 s lies at 8 + 0.25 ×
    // 200 = 58.
    return m_inset + (m_duration > 0 ? seconds / m_duration : 0.0) * span;
}

QSize SoundStrip::sizeHint() const {
    return {160, stripHeight};
}

QSize SoundStrip::minimumSizeHint() const {
    // Leaves one pixel of timeline between the insets.
    return {2 * m_inset + 1, stripHeight};
}

void SoundStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        invalidate();
    QWidget::changeEvent(event);
}

void SoundStrip::resizeEvent(QResizeEvent* event) {
    invalidate();
    QWidget::resizeEvent(event);
}

void SoundStrip::invalidate() {
    m_cache = QPixmap();
    update();
}

void SoundStrip::paintEvent(QPaintEvent*) {
    // A move to a screen of another scale repaints without resizing.
    if (m_cache.isNull() || m_cache.devicePixelRatio() != devicePixelRatioF())
        m_cache = drawn();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}

QPixmap SoundStrip::drawn() const {
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels; the pixmap's ratio lets the painter keep working in logical
    // coordinates.
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // With no duration or no room between the insets, the pixmap stays transparent.
    if (m_duration <= 0 || width() <= 2 * m_inset)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    // When disabled, the shade and the band are drawn at 40% of their opacity.
    const float alpha = isEnabled() ? 1.0f : 0.4f;

    for (const TimelineRange& range : m_spedUp.ranges) {
        const double left = xOf(range.begin);
        painter.fillRect(QRectF(left, 0, xOf(range.end) - left, height()),
                         withAlpha(StrelStyle::accent, shadeAlpha * alpha));
    }

    if (!m_sound)
        return pixmap;
    // One bin a device pixel wide, the band mirrored about the middle: at least a hairline where
    // there is no sound, so that the strip reads as one line across the timeline.
    const double span = width() - 2 * m_inset;
    // Example: a span of 200 at ratio 2 gives 400 bins. A span that rounds to 0 still gets one
    // bin.
    const int bins = std::max(int(std::lround(span * ratio)), 1);
    const std::vector<float> levels = stripLevels(*m_sound, m_map, m_duration, bins);
    // The middle of a device pixel's row, so that the hairline fills that one row.
    const double middle = (std::floor(height() * ratio / 2) + 0.5) / ratio;
    // One logical pixel is left clear at the top and the bottom, so the example reaches 7.25.
    const double reach = middle - 1;
    const double hairline = 0.5 / ratio;
    QPolygonF band;
    band.reserve(2 * bins + 2);
    const auto halfHeight = [&](int bin) {
        // A level of -stripDepth gives 0, and a level of 0 gives the full reach. Lower levels go
        // negative, and the hairline takes over.
        const double loudness = (levels[std::size_t(bin)] + stripDepth) / stripDepth;
        return std::max(loudness * reach, hairline);
    };
    // The top edge runs left to right in flat steps, one per bin. The loop below returns along the
    // bottom edge to close the polygon.
    for (int bin = 0; bin < bins; ++bin) {
        const double x = m_inset + span * bin / bins;
        const double h = halfHeight(bin);
        band << QPointF(x, middle - h) << QPointF(x + span / bins, middle - h);
    }
    for (int bin = bins - 1; bin >= 0; --bin) {
        const double x = m_inset + span * bin / bins;
        const double h = halfHeight(bin);
        band << QPointF(x + span / bins, middle + h) << QPointF(x, middle + h);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(withAlpha(StrelStyle::secondary, 0.85f * alpha));
    painter.drawPolygon(band);
    return pixmap;
}

void SoundStrip::refreshAccessibleText() {
    const auto count = int(m_spedUp.ranges.size());
    // The saved time is rounded to whole seconds before it is formatted.
    const QString saved = formatPlaybackTime(std::round(m_spedUp.saved));
    QString name;
    if (count == 0)
        name = tr("Sound over the whole video");
    else if (count == 1)
        name = tr("One pause sped up, %1 saved").arg(saved);
    else
        name = tr("%n pauses sped up, %1 saved", nullptr, count).arg(saved);
    setAccessibleName(name);
    setAccessibleDescription(
        tr("The sound's level over the whole video, with the pauses that play faster shaded"));
}
