/*
 * Builds the preview card: a column with the video surface over the transport bar, inset on the
 * top and sides so that the black rounded card painted behind them shows around the picture.
 * setPlayer hands the player to both children and keeps a guarded pointer, and the sound levels go
 * straight to the transport bar's strip.
 */
#include "PlayerView.h"

#include "SoundStrip.h"
#include "TransportBar.h"
#include "VideoSurface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The picture sits this far inside the card, which puts its square corners inside the card's
// rounded ones: the corners stay smooth without clipping the GL surface.
constexpr int pictureInset = 4;

} // namespace

PlayerView::PlayerView(QWidget* parent)
    : QWidget(parent)
    , m_surface(new VideoSurface(this))
    , m_transport(new TransportBar(this)) {
    setAccessibleName(tr("Video preview"));
    auto* column = new QVBoxLayout(this);
    // No bottom margin, so the transport bar reaches the card's lower edge.
    column->setContentsMargins(pictureInset, pictureInset, pictureInset, 0);
    column->setSpacing(0);
    // Stretch 1 gives all spare height to the picture, while the bar keeps its own height.
    column->addWidget(m_surface, 1);
    column->addWidget(m_transport);
}

void PlayerView::setPlayer(Player* player) {
    m_player = player;
    m_surface->setPlayer(player);
    m_transport->setPlayer(player);
}

void PlayerView::setTransportEnabled(bool enabled) {
    m_transport->setAllowed(enabled);
}

void PlayerView::setSoundLevels(std::shared_ptr<const StripSound> sound) {
    m_transport->soundStrip()->setSound(std::move(sound));
}

SoundStrip* PlayerView::soundStrip() const {
    return m_transport->soundStrip();
}

QSize PlayerView::sizeHint() const {
    // A 640 by 360 picture is 16:9, with the bar's height added under it.
    return {640, 360 + m_transport->sizeHint().height()};
}

QSize PlayerView::minimumSizeHint() const {
    return {240, 120 + m_transport->sizeHint().height()};
}

void PlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Covers the whole widget, so the black shows in the inset around the surface.
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}
