/*
 * Keeps the base-2 log of a speed in a QSlider's integer value, scaled by stepsPerUnit, and
 * presents it to assistive technology as a value slider. The first constructor call installs a
 * factory that wraps each SpeedSlider in SpeedSliderAccessible, which reads logValue and the
 * owner's valueDescription and turns values written back into steps. User moves reach speedChanged
 * through valueChanged or sliderReleased, while setLogValue moves the knob silently.
 */
#include "SpeedSlider.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QSignalBlocker>

#include <cmath>

namespace {

class SpeedSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpeedSliderAccessible(SpeedSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return slider()->valueDescription();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->logValue(); }
    void setCurrentValue(const QVariant& value) override {
        // A written value is in log units: 0.5 becomes lround(0.5 × 100000) = 50000 steps. Signals
        // stay on here, so unlike setLogValue this emits speedChanged.
        slider()->setValue(static_cast<int>(std::lround(value.toDouble() * SpeedSlider::stepsPerUnit)));
    }
    QVariant maximumValue() const override { return SpeedSlider::maximumValue; }
    QVariant minimumValue() const override { return SpeedSlider::minimumValue; }
    QVariant minimumStepSize() const override {
        return double(slider()->singleStep()) / SpeedSlider::stepsPerUnit;
    }

private:
    SpeedSlider* slider() const { return static_cast<SpeedSlider*>(widget()); }
};

QAccessibleInterface* accessibleSpeedSlider(const QString& className, QObject* object) {
    if (className == QLatin1String("SpeedSlider"))
        return new SpeedSliderAccessible(static_cast<SpeedSlider*>(object));
    return nullptr;
}

} // namespace

SpeedSlider::SpeedSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    // The function-local static runs the lambda for the first slider only, so the factory is
    // installed once however many sliders are made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleSpeedSlider);
        return true;
    }();
    Q_UNUSED(installed);
    // With stepsPerUnit 100000 this is -200000 to 200000.
    setRange(int(minimumValue * stepsPerUnit), int(maximumValue * stepsPerUnit));
    // An arrow key moves a twentieth of an octave (about 3.5 %), Page Up and Down a quarter.
    setSingleStep(stepsPerUnit / 20);
    setPageStep(stepsPerUnit / 4);
    setValue(0);
    connect(this, &QSlider::valueChanged, this, &SpeedSlider::speedChanged);
    // A release emits speedChanged even when the value did not change, so a drag reports once more
    // at its end.
    connect(this, &QSlider::sliderReleased, this, &SpeedSlider::speedChanged);
}

double SpeedSlider::logValue() const {
    return double(value()) / stepsPerUnit;
}

void SpeedSlider::setLogValue(double value) {
    const QSignalBlocker quiet(this);
    setValue(static_cast<int>(std::lround(value * stepsPerUnit)));
}

void SpeedSlider::setValueDescription(const QString& text) {
    // Equal text returns here, so no accessibility value-change event is sent for it.
    if (text == m_valueDescription)
        return;
    m_valueDescription = text;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, text);
        QAccessible::updateAccessibility(&change);
    }
}
