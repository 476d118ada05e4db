#pragma once

#include <QSlider>
#include <QString>

// The editor's speed slider: a horizontal slider whose value is the base-2 logarithm of the speed,
// from -2 (0.25×) to 2 (4×). QSlider counts in whole steps, so the value is kept at a resolution
// of 1e-5: log2 of any speed with two decimals is within rounding of a step, and reading it back
// gives the same speed. GUI thread only.
class SpeedSlider : public QSlider {
    Q_OBJECT

public:
    static constexpr double minimumValue = -2;
    static constexpr double maximumValue = 2;
    static constexpr int stepsPerUnit = 100000;

    explicit SpeedSlider(QWidget* parent = nullptr);

    double logValue() const;
    // Moves the knob without reporting a change: the owner writes back what it already knows.
    void setLogValue(double value);

    // What assistive technology reads as the slider's value, such as "1.5× speed".
    QString valueDescription() const { return m_valueDescription; }
    void setValueDescription(const QString& text);

signals:
    // The user moved the knob (dragging, clicking, keys, wheel) or let go of it.
    void speedChanged();

private:
    QString m_valueDescription;
};
