/*
 * Draws the round play/pause button and a thin scrub slider, and wires them, with the time labels
 * and the sound strip, to a Player. TransportBar listens to the player's item, position and rate
 * signals and refreshes each control. It writes the slider's value itself while m_following is
 * set, so that only the user's moves reach the player as seeks. A drag pauses a playing player on
 * press and resumes it on release.
 */
#include "TransportBar.h"

#include "Player.h"
#include "SoundStrip.h"
#include "StrelStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// With grooveInset 6 the knob is 12 px across, so its centre sits exactly on the groove's ends.
constexpr int knobDiameter = 2 * ScrubSlider::grooveInset;
constexpr int trackHeight = 4;

// Slider values are whole milliseconds: 2.5 s gives 2500. NaN, infinities and non-positive times
// give 0, and anything past INT_MAX ms (about 24.8 days) is clamped to it.
int milliseconds(const CMTime& time) {
    const double seconds = time.seconds();
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return int(
        std::min(std::llround(seconds * 1000), static_cast<long long>(std::numeric_limits<int>::max())));
}

// Disabled controls keep their hue at 40 % of their alpha: the track's alpha of 56 drops to about
// 22.
QColor faded(QColor colour, bool enabled) {
    if (!enabled)
        colour.setAlphaF(colour.alphaF() * 0.4f);
    return colour;
}

} // namespace

// 3725.9 s floors to 3725, which is 1 h, 2 min and 5 s, giving "1:02:05". 65 s gives "1:05",
// because minutes are padded only after hours. NaN or negative input gives "0:00".
QString formatPlaybackTime(double seconds) {
    const long long total =
        std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(secs, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(secs, 2, 10, QLatin1Char('0'));
}

TransportButton::TransportButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Matches the initial m_playing of false.
    setAccessibleName(tr("Play"));
}

void TransportButton::setPlaying(bool playing) {
    // Skips the repaint and the accessible-name change when the state is already shown.
    if (playing == m_playing)
        return;
    m_playing = playing;
    setAccessibleName(playing ? tr("Pause") : tr("Play"));
    update();
}

QSize TransportButton::sizeHint() const {
    return {28, 28};
}

void TransportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by a pixel so that the 1.5 px focus outline is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The round backdrop shows only on press, hover or focus; focus adds the accent outline.
    if (isDown() || underMouse() || hasFocus()) {
        painter.setPen(hasFocus() ? QPen(StrelStyle::accent, 1.5) : Qt::NoPen);
        painter.setBrush(StrelStyle::surface);
        painter.drawEllipse(box);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(Qt::white, isEnabled()));
    const QPointF c = box.center();
    if (m_playing) {
        // Two bars, each 3.5 px wide, with a 3 px gap between them, centred on c.
        painter.drawRoundedRect(QRectF(c.x() - 5, c.y() - 6, 3.5, 12), 1, 1);
        painter.drawRoundedRect(QRectF(c.x() + 1.5, c.y() - 6, 3.5, 12), 1, 1);
    } else {
        // The triangle's centre of mass sits a little right of its box centre.
        QPainterPath triangle;
        // The vertices' x offsets are -4, +7 and -4, so the centroid falls at c.x() - 1/3, almost
        // on the button's centre.
        triangle.moveTo(c.x() - 4, c.y() - 6.5);
        triangle.lineTo(c.x() + 7, c.y());
        triangle.lineTo(c.x() - 4, c.y() + 6.5);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
}

ScrubSlider::ScrubSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize ScrubSlider::sizeHint() const {
    // Leaves 4 px above and below the knob: 12 + 8 = 20.
    return {160, knobDiameter + 8};
}

// The knob's centre travels from half a knob in to half a knob from the right edge, so that half
// is taken off x before mapping. Example: width 172, span 160, range 0–1000, x 86 gives offset 80
// and value 500. A span of at least 1 keeps tiny widths valid.
int ScrubSlider::valueAt(double x) const {
    const int span = std::max(width() - knobDiameter, 1);
    const int offset = std::clamp(int(std::lround(x - knobDiameter / 2.0)), 0, span);
    return QStyle::sliderValueFromPosition(minimum(), maximum(), offset, span);
}

// Inverse of valueAt. An empty range (no item) puts the knob at the left end.
double ScrubSlider::grooveX(int value) const {
    const double span = std::max(width() - knobDiameter, 1);
    const double fraction =
        maximum() > minimum() ? double(value - minimum()) / double(maximum() - minimum()) : 0.0;
    return knobDiameter / 2.0 + fraction * span;
}

void ScrubSlider::mousePressEvent(QMouseEvent* event) {
    // Right clicks, and clicks while the range is empty, pass on to the parent. A left press jumps
    // straight to the spot instead of paging.
    if (event->button() != Qt::LeftButton || maximum() == minimum()) {
        event->ignore();
        return;
    }
    // Marking the slider down first emits sliderPressed, so TransportBar pauses before this
    // position's seek.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void ScrubSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    // With QSlider's default tracking, each move changes the value and therefore seeks.
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void ScrubSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The last position lands, and seeks, before setSliderDown(false) emits sliderReleased, which
    // may resume playback.
    setSliderPosition(valueAt(event->position().x()));
    setSliderDown(false);
    event->accept();
}

void ScrubSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double span = std::max(width() - knobDiameter, 1);
    const double y = height() / 2.0;
    const double left = knobDiameter / 2.0;
    const double knobX = grooveX(sliderPosition());

    // The grey track spans the whole groove; the accent fill runs from its left end to the knob,
    // so its width is zero at the minimum.
    const QRectF track(left, y - trackHeight / 2.0, span, trackHeight);
    painter.setBrush(faded(QColor(255, 255, 255, 56), isEnabled()));
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    painter.setBrush(faded(StrelStyle::accent, isEnabled()));
    painter.drawRoundedRect(QRectF(left, track.top(), knobX - left, trackHeight), trackHeight / 2.0,
                            trackHeight / 2.0);
    // A disabled slider shows the faded track alone, with no knob.
    if (!isEnabled())
        return;
    if (hasFocus()) {
        // Focus halo: the accent colour at alpha 90, 3 px wider than the knob all round.
        painter.setBrush(
            QColor(StrelStyle::accent.red(), StrelStyle::accent.green(), StrelStyle::accent.blue(), 90));
        painter.drawEllipse(QPointF(knobX, y), knobDiameter / 2.0 + 3, knobDiameter / 2.0 + 3);
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(knobX, y), knobDiameter / 2.0, knobDiameter / 2.0);
}

TransportBar::TransportBar(QWidget* parent)
    : QWidget(parent)
    , m_playButton(new TransportButton(this))
    , m_slider(new ScrubSlider(this))
    , m_strip(new SoundStrip(this))
    , m_elapsed(new QLabel(this))
    , m_total(new QLabel(this)) {
    m_slider->setAccessibleName(tr("Playback position"));
    m_elapsed->setAccessibleName(tr("Elapsed time"));
    m_total->setAccessibleName(tr("Duration"));
    QFont font = m_elapsed->font();
    font.setPixelSize(11);
    for (QLabel* label : {m_elapsed, m_total}) {
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, StrelStyle::secondary);
        label->setPalette(palette);
    }
    m_elapsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The strip takes the slider's column, so that its timeline lies under the groove to the pixel.
    m_strip->setInset(ScrubSlider::grooveInset);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 14, 2);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    grid->addWidget(m_playButton, 0, 0);
    grid->addWidget(m_elapsed, 0, 1);
    grid->addWidget(m_slider, 0, 2);
    grid->addWidget(m_total, 0, 3);
    grid->addWidget(m_strip, 1, 2);
    // Only the slider's column grows, and the strip shares that column one row down.
    grid->setColumnStretch(2, 1);

    connect(m_playButton, &QAbstractButton::clicked, this, &TransportBar::togglePlayback);
    // Range and position updates from the player come bracketed by m_following, so only drags,
    // clicks and keys seek.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_following)
            scrubTo(value);
    });
    connect(m_slider, &QSlider::sliderPressed, this, &TransportBar::beginScrub);
    connect(m_slider, &QSlider::sliderReleased, this, &TransportBar::endScrub);
    // With no player yet this leaves a 0–0 range and disabled controls.
    refreshItem();
}

void TransportBar::setPlayer(Player* player) {
    // Stops the old player's signals from reaching this bar.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player) {
        connect(player, &Player::currentItemChanged, this, &TransportBar::refreshItem);
        connect(player, &Player::positionChanged, this, &TransportBar::refreshPosition);
        connect(player, &Player::rateChanged, this, &TransportBar::refreshRate);
        // Queued, so that the QPointer is already null when refreshItem runs and the bar shows the
        // empty state.
        connect(player, &QObject::destroyed, this, &TransportBar::refreshItem, Qt::QueuedConnection);
    }
    refreshItem();
}

void TransportBar::setAllowed(bool allowed) {
    m_allowed = allowed;
    refreshEnabled();
}

void TransportBar::refreshEnabled() {
    const bool enabled = m_allowed && m_player && m_player->currentItem();
    m_slider->setEnabled(enabled);
    m_playButton->setEnabled(enabled);
}

void TransportBar::togglePlayback() {
    if (!m_player)
        return;
    m_player->togglePlayback();
    // Updates the button at once rather than waiting for rateChanged.
    refreshRate();
}

void TransportBar::refreshItem() {
    const bool hasItem = m_player && m_player->currentItem();
    const CMTime duration = hasItem ? m_player->itemDuration() : CMTime::zero();
    // setRange may clamp the current value and emit valueChanged; m_following keeps that from
    // seeking.
    m_following = true;
    m_slider->setRange(0, milliseconds(duration));
    // A page is a tenth of the item and a single step a hundredth, at least 1 ms each: 60 000 ms
    // gives 6000 and 600.
    m_slider->setPageStep(std::max(m_slider->maximum() / 10, 1));
    m_slider->setSingleStep(std::max(m_slider->maximum() / 100, 1));
    m_following = false;
    refreshEnabled();

    // Fixed widths keep the slider still while the digits change.
    const double seconds = hasItem ? duration.seconds() : 0.0;
    // Every digit becomes '8', taken as the widest, so "1:02:05" is measured as "8:88:88"; both
    // labels get that width plus 2 px.
    QString widest = formatPlaybackTime(seconds);
    std::replace_if(
        widest.begin(), widest.end(), [](QChar c) { return c.isDigit(); }, QLatin1Char('8'));
    const int width = m_elapsed->fontMetrics().horizontalAdvance(widest) + 2;
    m_elapsed->setFixedWidth(width);
    m_total->setFixedWidth(width);
    m_total->setText(formatPlaybackTime(seconds));
    // Without an item the strip gets an empty map and zero length.
    m_strip->setTimeline(hasItem ? m_player->currentItem()->composition->timeMap() : TimeMap(), seconds);
    // The slider takes the focus, the strip never does: what it shows is read out with the position.
    m_slider->setAccessibleDescription(m_strip->spedUp().ranges.empty() ? QString()
                                                                        : m_strip->accessibleName());
    refreshPosition();
    refreshRate();
}

void TransportBar::refreshPosition() {
    if (!m_player || !m_player->currentItem()) {
        m_elapsed->setText(formatPlaybackTime(0));
        return;
    }
    const CMTime now = m_player->currentTime();
    m_elapsed->setText(formatPlaybackTime(now.seconds()));
    if (m_slider->isSliderDown())
        return; // the user's hand wins over the clock
    m_following = true;
    // Bracketed so that following the clock never seeks.
    m_slider->setValue(milliseconds(now));
    m_following = false;
}

void TransportBar::refreshRate() {
    m_playButton->setPlaying(m_player && m_player->rate() != 0);
}

void TransportBar::scrubTo(int value) {
    if (!m_player || !m_player->currentItem())
        return;
    // Seeks to value/1000 s with default options.
    m_player->seek(CMTime::make(value, 1000), {});
    // Shows the new time at once instead of waiting for positionChanged.
    m_elapsed->setText(formatPlaybackTime(value / 1000.0));
}

void TransportBar::beginScrub() {
    // Remembers whether the press interrupted playback.
    m_resumeAfterScrub = m_player && m_player->rate() != 0;
    if (m_resumeAfterScrub)
        m_player->pause();
}

void TransportBar::endScrub() {
    // Resumes only if the press paused it; the flag is cleared either way.
    if (m_resumeAfterScrub && m_player)
        m_player->play();
    m_resumeAfterScrub = false;
}
