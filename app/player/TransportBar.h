#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QSlider>
#include <QString>
#include <QWidget>

class Player;
class QLabel;
class SoundStrip;

// "1:05", or "1:02:05" from an hour on; whole seconds, rounded down, so that the elapsed time
// reaches the total exactly at the end.
QString formatPlaybackTime(double seconds);

// The round play/pause button of the transport bar.
class TransportButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TransportButton(QWidget* parent = nullptr);

    // Shows the pause symbol while playing and the play symbol otherwise.
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_playing = false;
};

// A thin position slider that jumps to where it is clicked and follows a drag.
class ScrubSlider : public QSlider {
    Q_OBJECT

public:
    explicit ScrubSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // How far in from either side the groove begins and ends: the knob's middle at the range's ends.
    static constexpr int grooveInset = 6;
    // The x of a value's position on the groove, in the slider's coordinates.
    double grooveX(int value) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int valueAt(double x) const;
};

// Play/pause, a position slider that scrubs, the sound strip right under its groove, and the elapsed
// and total time, all on the edit's timeline. GUI thread only.
class TransportBar : public QWidget {
    Q_OBJECT

public:
    explicit TransportBar(QWidget* parent = nullptr);

    void setPlayer(Player* player);
    // Whether the owner allows playing and scrubbing now; the controls stay disabled without an item
    // either way.
    void setAllowed(bool allowed);

    TransportButton* playButton() const { return m_playButton; }
    ScrubSlider* positionSlider() const { return m_slider; }
    // Follows the player's item for its timeline; its sound is the owner's to give.
    SoundStrip* soundStrip() const { return m_strip; }
    QLabel* elapsedLabel() const { return m_elapsed; }
    QLabel* totalLabel() const { return m_total; }

private:
    void togglePlayback();
    void refreshItem();
    void refreshEnabled();
    void refreshPosition();
    void refreshRate();
    void scrubTo(int milliseconds);
    void beginScrub();
    void endScrub();

    QPointer<Player> m_player;
    TransportButton* m_playButton;
    ScrubSlider* m_slider;
    SoundStrip* m_strip;
    QLabel* m_elapsed;
    QLabel* m_total;
    // Set while the slider follows the player, so that only the user's moves seek.
    bool m_following = false;
    bool m_resumeAfterScrub = false;
    bool m_allowed = true;
};
