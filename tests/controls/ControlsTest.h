/*
 * Helpers for pixel tests that build expected colours by alpha blending and compare grabbed pixels
 * channel by channel within a tolerance, putting both colours and the position into gtest failure
 * messages.
 */
#pragma once

// Pixel checks for the controls' drawings.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <gtest/gtest.h>

// `top` at `alpha` painted over the opaque `bottom`.
inline QColor blended(const QColor& top, double alpha, const QColor& bottom) {
    // Each channel is rounded to the nearest integer: 255 at alpha 0.25 over 0 gives 63.75, so 64.
    auto mix = [alpha](int t, int b) { return static_cast<int>(std::lround(t * alpha + b * (1 - alpha))); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                  mix(top.blue(), bottom.blue()));
}

inline QColor mixedWithWhite(const QColor& colour, double fraction) {
    // White is the top layer, so fraction is the share of white.
    return blended(QColor(Qt::white), fraction, colour);
}

inline ::testing::AssertionResult colourClose(const QColor& actual, const QColor& expected,
                                              int tolerance = 2) {
    // Alpha is ignored; red, green and blue may each differ by at most tolerance.
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not "
                                         << expected.name().toStdString() << " within " << tolerance;
}

inline ::testing::AssertionResult colourNear(const QImage& image, QPoint at, const QColor& expected,
                                             int tolerance = 2) {
    return colourClose(image.pixelColor(at), expected, tolerance)
           << " at (" << at.x() << ", " << at.y() << ")";
}

// The widget as it appears on its window's background, at one device pixel per unit.
inline QImage grabbed(QWidget& widget) {
    // Converting to RGB32 makes every pixel opaque, like the colours the helpers build.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
