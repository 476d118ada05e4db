#pragma once

#include "Player.h"

#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;

// Draws the player's picture through libmpv's OpenGL render API, letter-boxed on black; black
// without an item. Owns the render context and frees it before the mpv handle it shares with the
// player, with its GL context current, as mpv requires. Where OpenGL cannot start, or while the
// surface is hidden, it says so to the player, which then plays without a picture instead of
// waiting. GUI thread only.
class VideoSurface : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit VideoSurface(QWidget* parent = nullptr);
    ~VideoSurface() override;

    // Null detaches. The player may be destroyed first: the surface keeps mpv alive until it has
    // freed its render context.
    void setPlayer(Player* player);

signals:
    // A new video frame has been drawn.
    void frameShown();

protected:
    void initializeGL() override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static void onRenderUpdate(void* context);
    void renderUpdate();
    void createRenderContext();
    void freeRenderContext();
    // Tells the player whether a render context is on its way.
    void reportAvailability();

    QPointer<Player> m_player;
    MpvHandle m_handle;
    mpv_render_context* m_render = nullptr;
    bool m_frameWaiting = false;
    // OpenGL or mpv's renderer could not start here: the player plays without a picture.
    bool m_openGLFailed = false;
};
