#include "VideoSurface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

VideoSurface::VideoSurface(QWidget* parent)
    : QOpenGLWidget(parent) {}

VideoSurface::~VideoSurface() {
    // Qt destroys the GL context after this destructor; its signal must not reach a half-gone surface.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    freeRenderContext();
    doneCurrent();
}

void VideoSurface::setPlayer(Player* player) {
    if (player == m_player && (player != nullptr) == bool(m_handle))
        return;
    if (m_render) {
        makeCurrent();
        freeRenderContext();
        doneCurrent();
    }
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    m_handle = player ? player->handle() : MpvHandle{};
    if (player) {
        // Without an item the surface goes black at once, not at the next frame that never comes.
        connect(player, &Player::currentItemChanged, this, qOverload<>(&QWidget::update));
        reportAvailability();
        if (context()) {
            makeCurrent();
            createRenderContext();
            doneCurrent();
        }
    }
    update();
}

void VideoSurface::reportAvailability() {
    if (m_player)
        m_player->setVideoOutputAvailable(isVisible() && !m_openGLFailed);
}

void VideoSurface::showEvent(QShowEvent* event) {
    QOpenGLWidget::showEvent(event);
    reportAvailability();
    // Qt makes the GL context while the window is shown; when it could not, no render context
    // will come, and the player must not wait for one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_render && !isValid() && !m_openGLFailed) {
                m_openGLFailed = true;
                reportAvailability();
            }
        },
        Qt::QueuedConnection);
}

void VideoSurface::hideEvent(QHideEvent* event) {
    QOpenGLWidget::hideEvent(event);
    reportAvailability();
}

void VideoSurface::initializeGL() {
    // Qt makes a new GL context when the widget moves to another window; the render context
    // belongs to the old one and must go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        freeRenderContext();
        doneCurrent();
    });
    createRenderContext();
}

void VideoSurface::createRenderContext() {
    if (!m_handle || m_render)
        return;
    mpv_opengl_init_params glInit{procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_handle.get(), params) < 0) {
        m_render = nullptr;
        m_openGLFailed = true;
        reportAvailability();
        return;
    }
    mpv_render_context_set_update_callback(m_render, &VideoSurface::onRenderUpdate, this);
    if (m_player)
        m_player->setVideoOutputAttached(true);
}

void VideoSurface::freeRenderContext() {
    if (!m_render)
        return;
    if (m_player)
        m_player->setVideoOutputAttached(false);
    // After this returns mpv calls no update callback any more.
    mpv_render_context_free(m_render);
    m_render = nullptr;
}

void VideoSurface::onRenderUpdate(void* context) {
    // Runs on one of mpv's threads: only post.
    QMetaObject::invokeMethod(static_cast<VideoSurface*>(context), &VideoSurface::renderUpdate,
                              Qt::QueuedConnection);
}

void VideoSurface::renderUpdate() {
    if (!m_render)
        return;
    if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
        m_frameWaiting = true;
        update();
    }
}

void VideoSurface::paintGL() {
    const qreal ratio = devicePixelRatioF();
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (!m_render || !m_player || !m_player->currentItem())
        return;
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), int(width() * ratio),
                       int(height() * ratio), 0};
    // mpv draws with the origin at the bottom, as into a window; Qt composes this framebuffer with
    // the origin at the top.
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    if (m_frameWaiting) {
        m_frameWaiting = false;
        emit frameShown();
    }
}
