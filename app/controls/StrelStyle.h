#pragma once

// Kivara's own flat dark controls. Every screen is drawn with these pieces, in the four colours
// below, whatever the desktop theme is. All of them live on the GUI thread only.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QApplication;
class QSlider;
class StrelButton;

namespace StrelStyle {

inline constexpr QColor background{23, 25, 28};
inline constexpr QColor surface{39, 42, 47};
inline constexpr QColor accent{255, 159, 67};
inline constexpr QColor secondary{166, 173, 184};

// Turns any push button into Kivara's styled button: 13 px semibold, the named symbol (when one
// is given; otherwise the icon is left as it is), the primary flag for a StrelButton, and a fixed
// height of 40.
void style(QPushButton* button, std::optional<QString> symbol, bool primary);

// Gives the keyboard focus to `window` itself until the user moves it (Tab, a click, a shortcut).
// Left alone, Qt hands it unseen to the first button as the window opens, and Space would press
// that button. Call before the window is shown, or as it is shown.
void holdFocus(QWidget* window);

// The bundled icon standing in for a symbol name such as "folder" or "play.fill"; a null icon
// for a name that has none. The icons are single-colour templates: draw them tinted.
QIcon symbol(const QString& name);

// The symbol drawn into a `side` x `side` square in one colour, keeping its coverage, at the given
// device pixel ratio.
QPixmap tintedSymbol(const QString& name, qreal side, const QColor& colour, qreal devicePixelRatio);

// The application's look whatever the desktop theme is: the Fusion style, a fixed dark palette
// built from the colours above (so the standard labels, checkboxes, progress bars and dialogs
// match the custom controls) and a 13 px default font. Call once, after the QApplication exists
// and before any window is shown.
void applyAppearance(QApplication& application);

} // namespace StrelStyle

// A push button that paints itself as a flat rounded pill: a surface or accent body, an optional
// 14 x 14 symbol and the title, centred together. A click leaves the keyboard focus where it was:
// only Tab, a shortcut or the code focuses the button, and then it shows an accent ring. The focus
// Qt hands to the first button when a window opens shows no ring until the user moves it.
//
// The title is drawn exactly as given: an ampersand is a character, not a mnemonic marker, so
// "Donate & Support" gets no Alt+Space shortcut. In a dialog it is never the default button: Return
// presses only a button the user has chosen.
class StrelButton : public QPushButton {
    Q_OBJECT

public:
    explicit StrelButton(const QString& title, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }
    // Accent body with dark content; repaints at once.
    void setPrimary(bool primary);

    // The text assistive technology reads as this button's value (the preset row marks its
    // selected button "Selected"); empty by default.
    QString accessibleValue() const { return m_accessibleValue; }
    void setAccessibleValue(const QString& value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_primary = false;
    QString m_accessibleValue;
    bool m_focusVisible = true;
    bool m_focusWidgetAtActivation = false;
};

// A row of equally wide preset buttons on a rounded surface strip, 48 high, with exactly one
// (or no) selected button drawn as primary. It knows labels and indexes only.
class StrelPresets : public QWidget {
    Q_OBJECT

public:
    // `action` is called on `target` after a click has selected a button (also when that button
    // was selected already). A null target leaves the control unconnected.
    template <typename Target, typename Action>
    StrelPresets(const QStringList& labels, Target* target, Action action, QWidget* parent = nullptr)
        : QWidget(parent) {
        if (target != nullptr) {
            connect(this, &StrelPresets::triggered, target, action);
        }
        build(labels);
    }

    int selectedSegment() const { return m_selectedSegment; }
    // Marks button `index` as the selected one (primary, accessibility value "Selected") and every
    // other button as not selected. An index outside the buttons selects none. Sends no action.
    void setSelectedSegment(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The control's action: a preset button was clicked. selectedSegment() is already the new index.
    void triggered();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build(const QStringList& labels);
    void selectPreset(int tag);

    QList<StrelButton*> m_buttons;
    // Not refreshed into the buttons during construction: right after it no button is selected
    // until the owner writes a selection.
    int m_selectedSegment = 2;
};

// The flat look of one horizontal speed slider: a 4-high surface track, accent from the minimum
// up to the value, and an 18-wide accent knob. Range, tracking, keyboard and the knob's hit area
// remain the slider's own (the Fusion geometry, with an 18-long handle).
class StrelSliderCell : public QProxyStyle {
    Q_OBJECT

public:
    // Installs itself as `slider`'s style; the slider owns it.
    explicit StrelSliderCell(QSlider* slider);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
