/*
 * Implements the flat dark controls: styling helpers, a self-painting push button, a preset row
 * built from those buttons, and a proxy style that repaints one slider. Symbols come from a
 * compiled-in icon resource that is registered on the first lookup; they are recoloured with a
 * source-atop fill before they are painted. The button records how its focus arrived and uses that
 * to decide whether it draws an accent ring. An accessibility factory is installed once, by the
 * first button or preset row built. The preset row turns a click into a selection plus its
 * triggered signal, and it copies its enabled state into every button.
 */
#include "StrelStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QShortcutEvent>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

// Resources of a static library must be registered by hand; this has to sit outside any namespace.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace {

constexpr int buttonHeight = 40;
constexpr int buttonMinimumWidth = 52;
// Side of a symbol in logical pixels: the default square for tintedSymbol and the icon size given
// to styled buttons.
constexpr qreal symbolSide = 14;
// A symbol, its 8 gap and the title: the symbol's room beside the title.
constexpr qreal symbolRoom = symbolSide + 8;
constexpr int presetsHeight = 48;
constexpr int presetsInset = 4;
// Diameter of the drawn knob, also reported as the slider's handle length so that the hit area
// matches the drawing.
constexpr qreal knobDiameter = 18;

// Replaces the alpha rather than multiplying it, so 0.45 on an opaque colour gives 0.45 opacity.
QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

QColor mixedWithWhite(const QColor& colour, qreal fraction) {
    auto mix = [fraction](float component) { return component * (1 - fraction) + fraction; };
    return QColor::fromRgbF(static_cast<float>(mix(colour.redF())), static_cast<float>(mix(colour.greenF())),
                            static_cast<float>(mix(colour.blueF())));
}

// Recolours a template symbol: the drawn pixels take `colour` and keep their coverage.
QPixmap tintedSymbol(const QIcon& icon, const QColor& colour, qreal devicePixelRatio,
                     qreal side = symbolSide) {
    const QRectF square(0, 0, side, side);
    // Sized in device pixels and then tagged with the ratio: a 14 square at ratio 2 is a 28 x 28
    // image, while painting keeps using logical coordinates.
    QImage image((square.size() * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A null source rectangle draws the whole pixmap, scaled into the square.
    painter.drawPixmap(square, icon.pixmap(square.size().toSize(), devicePixelRatio), QRectF());
    // Source-atop keeps the destination's alpha and replaces only its colour, so the symbol's
    // covered pixels, antialiased edges included, take the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(square, colour);
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

// Reports the Button role, the accessible name (or the title when that name is empty), the
// button's own value text, the pressed state from isDown, and a press action.
class StrelButtonAccessible : public QAccessibleWidget {
public:
    explicit StrelButtonAccessible(StrelButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        if (kind == QAccessible::Value) {
            return button()->accessibleValue();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        // The press action is listed ahead of whatever actions the base interface offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // A disabled button ignores the press, as it would ignore a mouse click.
            if (button()->isEnabled()) {
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The factory creates this interface only for objects whose class name is StrelButton, so the
    // static cast holds.
    StrelButton* button() const { return static_cast<StrelButton*>(widget()); }
};

// Focus that comes and goes with the window's activation or a popup, while the window's focus
// widget stays the same.
bool followsTheWindow(Qt::FocusReason reason) {
    // The return after the switch covers values outside the listed enumerators.
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return true;
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
    case Qt::NoFocusReason:
        return false;
    }
    return false;
}

// Matches by class name: a StrelButton gets the interface above, a StrelPresets gets a plain
// widget interface with the Grouping role, and anything else gets nullptr, which leaves the object
// to Qt's other factories.
QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (className == QLatin1String("StrelButton")) {
        return new StrelButtonAccessible(static_cast<StrelButton*>(object));
    }
    if (className == QLatin1String("StrelPresets")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

void installAccessibility() {
    // The function-local static runs the installation once per process, however many buttons and
    // rows are built, so the factory is never added twice.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// StrelStyle

void StrelStyle::style(QPushButton* button, std::optional<QString> symbol, bool primary) {
    QFont font = button->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    if (symbol) {
        button->setIcon(StrelStyle::symbol(*symbol));
        // A plain push button draws its icon at this size; StrelButton paints its symbol itself at
        // the same side.
        button->setIconSize(QSize(symbolSide, symbolSide));
    }
    if (auto* strel = qobject_cast<StrelButton*>(button)) {
        strel->setPrimary(primary);
    }
    button->setFixedHeight(buttonHeight);
}

void StrelStyle::holdFocus(QWidget* window) {
    // The window widget itself takes the focus, so no button is the focus widget when the window
    // first activates.
    window->setFocus(Qt::OtherFocusReason);
}

QIcon StrelStyle::symbol(const QString& name) {
    // The resource is registered before its first lookup, and only once.
    static const bool registered = [] {
        registerIconResources();
        return true;
    }();
    Q_UNUSED(registered);
    // A missing name yields a null icon, which StrelButton's size hint and painting test to leave
    // out the symbol's room.
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QPixmap StrelStyle::tintedSymbol(const QString& name, qreal side, const QColor& colour,
                                 qreal devicePixelRatio) {
    return ::tintedSymbol(symbol(name), colour, devicePixelRatio, side);
}

void StrelStyle::applyAppearance(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QColor white(Qt::white);
    const QColor dimmed(110, 116, 125);
    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, white);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::Text, white);
    palette.setColor(QPalette::PlaceholderText, secondary);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, white);
    palette.setColor(QPalette::BrightText, accent);
    palette.setColor(QPalette::ToolTipBase, surface);
    palette.setColor(QPalette::ToolTipText, white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, background);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent);
    // Fusion draws its bevels and frames from these.
    palette.setColor(QPalette::Light, QColor(66, 70, 77));
    palette.setColor(QPalette::Midlight, QColor(52, 56, 62));
    palette.setColor(QPalette::Mid, QColor(33, 36, 40));
    palette.setColor(QPalette::Dark, QColor(16, 17, 19));
    palette.setColor(QPalette::Shadow, Qt::black);
    // All three disabled text roles share one grey. The disabled highlight becomes the surface
    // colour, so disabled selections and progress bars lose the accent.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dimmed);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, surface);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, dimmed);
    application.setPalette(palette);

    QFont font = QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);
}

// ---------------------------------------------------------------------------------------------
// StrelButton

StrelButton::StrelButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent) {
    // The factory is installed before anything can ask for this button's accessible interface.
    installAccessibility();
    // A mouse click does not take the focus; Tab does, and code can still call setFocus.
    setFocusPolicy(Qt::TabFocus);
    // A dialog would otherwise make its first button the default, pressed by Return wherever the
    // focus is.
    setAutoDefault(false);
}

void StrelButton::setPrimary(bool primary) {
    m_primary = primary;
    update();
}

void StrelButton::setAccessibleValue(const QString& value) {
    // An unchanged value returns early, so reselecting a preset sends no accessibility event.
    if (m_accessibleValue == value) {
        return;
    }
    m_accessibleValue = value;
    // The change event is built and sent only while an assistive client is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, value);
        QAccessible::updateAccessibility(&change);
    }
}

QSize StrelButton::sizeHint() const {
    // The width is the title's advance plus padding: 28 without a symbol, 50 with one. A 40-wide
    // title with a symbol gives 90; a 10-wide title without one gives 38, which the 52 minimum
    // raises to 52.
    const qreal titleWidth = QFontMetricsF(font()).horizontalAdvance(text());
    const qreal extra = icon().isNull() ? 28 : 50;
    return QSize(std::max(static_cast<int>(std::ceil(titleWidth + extra)), buttonMinimumWidth), buttonHeight);
}

QSize StrelButton::minimumSizeHint() const {
    // The minimum equals the hint, so no layout squeezes the title; the preset row's equal widths
    // depend on this.
    return sizeHint();
}

bool StrelButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut:
        // QAbstractButton turns "&x" in a title into an Alt+x shortcut; the titles here are literal.
        if (static_cast<QShortcutEvent*>(event)->key() == QKeySequence::mnemonic(text())) {
            return true;
        }
        break;
    case QEvent::WindowActivate:
        // Delivered before Qt hands out the focus of the window it activates.
        m_focusWidgetAtActivation = window()->focusWidget() == this;
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void StrelButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason && !m_focusWidgetAtActivation) {
        // Qt focuses the first button of a window it activates while nothing there has the focus.
        // Nobody chose that button, so it shows no ring.
        m_focusVisible = false;
    } else if (!followsTheWindow(reason)) {
        // Tab, shortcut and code focus show the ring, mouse focus does not; the window-following
        // reasons keep whatever the flag already held.
        m_focusVisible = reason != Qt::MouseFocusReason;
    }
    QPushButton::focusInEvent(event);
}

void StrelButton::focusOutEvent(QFocusEvent* event) {
    // Losing the focus for good forgets how it came: the code may focus the button next while its
    // window is inactive, which sends no focus event.
    if (!followsTheWindow(event->reason())) {
        m_focusVisible = true;
    }
    QPushButton::focusOutEvent(event);
}

void StrelButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const bool enabled = isEnabled();

    // Pressing lightens the body 15% toward white; a disabled button draws it at 45% alpha, its
    // content at 40%.
    QColor body = m_primary ? StrelStyle::accent : StrelStyle::surface;
    if (isDown()) {
        body = mixedWithWhite(body, 0.15);
    }
    QPainterPath bodyShape;
    bodyShape.addRoundedRect(bounds.adjusted(2, 2, -2, -2), 9, 9);
    painter.fillPath(bodyShape, withAlpha(body, enabled ? 1 : 0.45));

    const QColor content =
        withAlpha(m_primary ? StrelStyle::background : QColor(Qt::white), enabled ? 1 : 0.4);
    const QFontMetricsF metrics(font());
    const qreal titleWidth = metrics.horizontalAdvance(text());
    const bool hasSymbol = !icon().isNull();
    // Centres the symbol and the title as one group: in a 100-wide button, a 40-wide title with a
    // symbol starts the symbol at (100 − 62) / 2 = 19 and the title at 41.
    const qreal x = (bounds.width() - (hasSymbol ? titleWidth + symbolRoom : titleWidth)) / 2;
    if (hasSymbol) {
        const QRectF square(x, (bounds.height() - symbolSide) / 2, symbolSide, symbolSide);
        // The symbol is tinted again on every paint, so it follows the primary and enabled
        // colours.
        painter.drawPixmap(square, tintedSymbol(icon(), content, devicePixelRatioF()), QRectF());
    }
    painter.setFont(font());
    painter.setPen(content);
    // Centres the line box vertically, then draws at its baseline: in a 40-high button a 16-high
    // line starts at 12, and the text sits at 12 plus the ascent.
    const qreal titleTop = (bounds.height() - metrics.height()) / 2;
    painter.drawText(QPointF(hasSymbol ? x + symbolRoom : x, titleTop + metrics.ascent()), text());

    // The window's focus widget keeps its ring while the window is inactive, as a first responder does.
    if (m_focusVisible && window()->focusWidget() == this) {
        QPainterPath ring;
        // The ring follows the widget's edge, outside the body inset by 2, with a radius 2 larger
        // than the body's 9.
        ring.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
        painter.strokePath(ring, QPen(StrelStyle::accent, 1.5));
    }
}

// ---------------------------------------------------------------------------------------------
// StrelPresets

void StrelPresets::build(const QStringList& labels) {
    installAccessibility();
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(presetsInset, presetsInset, presetsInset, presetsInset);
    stack->setSpacing(presetsInset);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new StrelButton(labels[i], this);
        button->setAccessibleName(tr("%1 speed preset").arg(labels[i]));
        StrelStyle::style(button, std::nullopt, false);
        // Equal stretch over ignored natural widths gives every button the same width;
        // minimumSizeHint() keeps the widest title from being squeezed.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Each lambda captures its own index, which becomes the selected segment when that button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { selectPreset(i); });
        m_buttons.append(button);
        stack->addWidget(button, 1);
    }
    setFixedHeight(presetsHeight);
}

void StrelPresets::setSelectedSegment(int index) {
    // Stored as given, so selectedSegment returns even an index outside the buttons while no
    // button shows as selected.
    m_selectedSegment = index;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool selected = i == m_selectedSegment;
        m_buttons[i]->setPrimary(selected);
        m_buttons[i]->setAccessibleValue(selected ? QStringLiteral("Selected") : QString());
    }
}

void StrelPresets::selectPreset(int tag) {
    setSelectedSegment(tag);
    // Emitted after the selection, so handlers read the new index, and also when the index did not
    // change.
    emit triggered();
}

QSize StrelPresets::sizeHint() const {
    // The natural size is the minimum; any extra width the layout gives is shared equally by the
    // stretched buttons.
    return minimumSizeHint();
}

QSize StrelPresets::minimumSizeHint() const {
    int widest = 0;
    for (const StrelButton* button : m_buttons) {
        widest = std::max(widest, button->sizeHint().width());
    }
    const auto count = static_cast<int>(m_buttons.size());
    const int gaps = std::max(count - 1, 0) * presetsInset;
    // Every button gets the widest hint: three buttons whose widest is 60 give 8 + 180 + 8 = 196
    // by 48; with no buttons the width is 8.
    return QSize(2 * presetsInset + count * widest + gaps, presetsHeight);
}

void StrelPresets::changeEvent(QEvent* event) {
    // Copied explicitly so that re-enabling enables every button, whatever its own earlier state.
    if (event->type() == QEvent::EnabledChange) {
        for (StrelButton* button : std::as_const(m_buttons)) {
            button->setEnabled(isEnabled());
            // The explicit repaint shows each button's new enabled look at once.
            button->update();
        }
    }
    QWidget::changeEvent(event);
}

// Only the rounded strip is drawn here; the child buttons paint themselves on top of it.
void StrelPresets::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    strip.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(strip, StrelStyle::surface);
}

// ---------------------------------------------------------------------------------------------
// StrelSliderCell

StrelSliderCell::StrelSliderCell(QSlider* slider)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    // The slider parents the style, so the style is destroyed with the slider; the proxy owns the
    // Fusion base it wraps.
    setParent(slider);
    slider->setStyle(this);
}

void StrelSliderCell::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Anything other than a horizontal slider goes to the Fusion base unchanged.
    if (control != CC_Slider || slider == nullptr || slider->orientation != Qt::Horizontal) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRectF bar = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRectF knob = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // Whole pixels keep the four rows crisp; flooring also puts the track's centre line on the knob's.
    const QRectF track(bar.left(), std::floor(bar.center().y() - 2), bar.width(), 4);
    painter->setBrush(StrelStyle::surface);
    painter->drawRoundedRect(track, 2, 2);

    // The knob's position rather than the reported value, so the fill meets the knob while dragging
    // with tracking off.
    const qreal fraction = static_cast<qreal>(slider->sliderPosition - slider->minimum) /
                           static_cast<qreal>(slider->maximum - slider->minimum);
    QRectF filled = track;
    filled.setWidth(track.width() * fraction);
    // An inverted slider fills from the right end instead.
    if (slider->upsideDown) {
        filled.moveRight(track.right());
    }
    painter->setBrush(StrelStyle::accent);
    painter->drawRoundedRect(filled, 2, 2);

    const bool enabled = slider->state.testFlag(State_Enabled);
    // A disabled slider draws its knob at 40% alpha; the track and the fill keep full colour.
    painter->setBrush(withAlpha(StrelStyle::accent, enabled ? 1 : 0.4));
    const QPointF centre = knob.center();
    // The knob is a circle centred on Fusion's handle rectangle, whatever that rectangle's own
    // size.
    painter->drawEllipse(
        QRectF(centre.x() - knobDiameter / 2, centre.y() - knobDiameter / 2, knobDiameter, knobDiameter));
    painter->restore();
}

int StrelSliderCell::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_SliderLength:
        // The handle is as long as the knob is wide, so the knob never leaves the slider at the ends.
        return static_cast<int>(knobDiameter);
    case PM_SliderThickness:
        // At least 22 thick, so the 18 knob fits the slider's height with 2 to spare on each side.
        return std::max(base, static_cast<int>(knobDiameter) + 4);
    default:
        return base;
    }
}
