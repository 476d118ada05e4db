#pragma once

#include "PauseStrip.h"
#include "Player.h"

#include <QPointer>
#include <QWidget>

class SoundStrip;
class TransportBar;
class VideoSurface;

// The preview: the player's picture, letter-boxed on a black card with rounded corners, over a
// small transport bar (play/pause, position, elapsed and total time, and under the position the
// sound over the whole video with the pauses that play faster shaded). It offers no speed menu and
// no full-screen or picture-in-picture buttons: the speed is the editor's. GUI thread only.
class PlayerView : public QWidget {
    Q_OBJECT

public:
    explicit PlayerView(QWidget* parent = nullptr);

    // The view does not own the player; null shows black.
    void setPlayer(Player* player);
    Player* player() const { return m_player; }

    // Whether the transport bar may play and scrub, for an owner that allows it only at times; it
    // never does without an item to play. On by default.
    void setTransportEnabled(bool enabled);

    // The sound of the video the player plays, drawn under the position slider: from the levels the
    // pass that finds its pauses measured (stripSound). Null, the default, draws no band: give null
    // when another video opens, and for a video without sound. The stretches that play faster are
    // the player's item's own (its time map): they follow each new item with no call here.
    void setSoundLevels(std::shared_ptr<const StripSound> sound);
    SoundStrip* soundStrip() const;

    VideoSurface* surface() const { return m_surface; }
    TransportBar* transportBar() const { return m_transport; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int cornerRadius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Player> m_player;
    VideoSurface* m_surface;
    TransportBar* m_transport;
};
