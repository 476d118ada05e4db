/*
 * Builds the editor's single window in one pass and hands back pointers to all of its controls in
 * an EditorControls; the caller wires them to actions afterwards and redraws them from its own
 * state. Small helpers give labels, buttons and rows their shared settings. Two private widgets
 * paint the speed badge and its icon. EditorFrame passes close requests and unused Space presses
 * to callbacks its owner sets, and MiddleElidedLabel shortens file names in the middle. Each
 * control is created with the window, or a widget inside it, as its parent, so Qt deletes them
 * together; the window itself has no parent and is never deleted on close.
 */
#include "EditorLayout.h"

#include "DropView.h"
#include "EditorText.h"
#include "PlayerView.h"
#include "Speed.h"
#include "SpeedSlider.h"
#include "StrelStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The window opens 60 px wider and 10 px taller than its minimum, and the preview never shrinks
// below 240 px, however small the window gets.
constexpr int windowWidth = 820;
constexpr int windowHeight = 770;
constexpr int minimumWidth = 760;
constexpr int minimumHeight = 760;
constexpr int playerMinimumHeight = 240;

// A default QFont is the application's font, so only the size and weight change. Sizes are set in
// pixels, not points.
QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Setting the disabled group as well keeps a label's colour when it or its parent is disabled,
// instead of Qt's greyed text.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Every label is plain text: the name and status lines show file names, which may hold "<b>" or
// "&lt;" and must read as written.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
    // The object name set below is the name the file passes in, so each control can be found by
    // that name.
    auto* result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setTextFormat(Qt::PlainText);
    return result;
}

// StrelStyle applies the symbol and, when primary is true, the emphasised look. In this window
// only the save button passes true.
StrelButton* button(const QString& title, const char* name, const char* symbol, bool primary,
                    QWidget* parent) {
    auto* result = new StrelButton(title, parent);
    result->setObjectName(QLatin1String(name));
    StrelStyle::style(result, QString::fromLatin1(symbol), primary);
    return result;
}

// Zero margins line every row up with the root layout's own 24 px side margins, and the 8 px
// spacing is the same in every row.
QHBoxLayout* row() {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

// The rounded, faintly accent-tinted card behind the speed readout.
class SpeedBadge : public QWidget {
public:
    // A fixed size lets the column centre the badge, while the stretches inside it centre the icon
    // and readout.
    explicit SpeedBadge(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(170, 54);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The accent colour at 12% opacity, filled as a rectangle with 16 px corner radius over
        // the whole widget.
        QColor fill = StrelStyle::accent;
        fill.setAlphaF(0.12f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(shape, fill);
    }
};

// A 26 x 26 picture of the speedometer symbol, 22 across, in the accent colour.
class SpeedometerIcon : public QWidget {
public:
    explicit SpeedometerIcon(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The 22 px symbol sits in a 26 px box, leaving (26 - 22) / 2 = 2 px on each side. Passing
        // the device pixel ratio renders the pixmap at the screen's density, and the empty source
        // rectangle draws all of it.
        constexpr qreal side = 22;
        QPainter painter(this);
        const QPixmap symbol = StrelStyle::tintedSymbol(QStringLiteral("speedometer"), side,
                                                        StrelStyle::accent, devicePixelRatioF());
        painter.drawPixmap(QRectF((width() - side) / 2, (height() - side) / 2, side, side), symbol, QRectF());
    }
};

} // namespace

EditorFrame::EditorFrame(QWidget* parent)
    : QMainWindow(parent) {}

// Only a set callback that answers false keeps the window open. Without a callback every close is
// accepted.
void EditorFrame::closeEvent(QCloseEvent* event) {
    if (shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void EditorFrame::keyPressEvent(QKeyEvent* event) {
    // Only keys that the focused control left alone arrive here.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && onSpace) {
        onSpace();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

MiddleElidedLabel::MiddleElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    // An Ignored horizontal policy lets layouts make the label narrower than its text, which
    // paintEvent then elides.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize MiddleElidedLabel::minimumSizeHint() const {
    // A minimum width of 0 lets the header shrink freely while the label keeps its text height.
    return {0, QLabel::minimumSizeHint().height()};
}

// QLabel's own painting is bypassed. The text is elided to the contents width on every paint, so a
// resize re-elides it, e.g. "a_long_holiday_clip.mp4" may show as "a_long…clip.mp4".
void MiddleElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}

// Reads presetLabels and pauseSpeedLabels only to fill the presets and the pause speed combo box.
// The caller owns the returned window.
EditorControls buildEditorWindow(const QStringList& presetLabels, const QStringList& pauseSpeedLabels) {
    EditorControls c;
    c.window = new EditorFrame;
    EditorFrame* window = c.window;
    window->setObjectName(QStringLiteral("editorWindow"));
    window->setWindowTitle(QStringLiteral("Kivara"));
    window->resize(windowWidth, windowHeight);
    // The title bar belongs to the window manager here, so the minimum holds for the inside.
    window->setMinimumSize(minimumWidth, minimumHeight);
    // Closing hides the window instead of deleting it, so the pointers in the returned
    // EditorControls stay valid after a close.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, StrelStyle::background);
    window->setPalette(palette);
    // Without automatic filling, the Window colour set in the palette would not be painted behind
    // the controls.
    window->setAutoFillBackground(true);

    // The drop view is the central widget, and the root column lives in it, so drops anywhere
    // inside the margins reach it.
    c.dropView = new DropView(window);
    window->setCentralWidget(c.dropView);
    auto* root = new QVBoxLayout(c.dropView);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(16);

    // Header: file name and details, then the support and open buttons at the right.
    c.nameLabel = new MiddleElidedLabel(QStringLiteral("Kivara"), window);
    c.nameLabel->setObjectName(QStringLiteral("nameLabel"));
    c.nameLabel->setFont(systemFont(20, QFont::DemiBold));
    c.detailLabel = label(QCoreApplication::translate("Editor", "Open a video or drop one into this window."),
                          "detailLabel", window);
    c.detailLabel->setFont(systemFont(12, QFont::Normal));
    setTextColour(c.detailLabel, StrelStyle::secondary);
    auto* titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(5);
    titleColumn->addWidget(c.nameLabel);
    titleColumn->addWidget(c.detailLabel);

    c.supportButton = button(QCoreApplication::translate("Editor", "Donate & Support"), "supportButton",
                             "heart", false, window);
    c.openButton =
        button(QCoreApplication::translate("Editor", "Open Video…"), "openButton", "folder", false, window);
    for (StrelButton* regular : {c.supportButton, c.openButton})
        regular->setFont(systemFont(13, QFont::Normal));
    c.supportButton->setAccessibleName(QCoreApplication::translate("Editor", "Donate and support Kivara"));
    auto* header = row();
    // A stretch of 1 on the title column gives it every spare pixel, which pushes both buttons to
    // the right edge.
    header->addLayout(titleColumn, 1);
    header->addWidget(c.supportButton);
    header->addWidget(c.openButton);
    root->addLayout(header);

    // The preview takes every extra pixel of height.
    c.playerView = new PlayerView(window);
    c.playerView->setObjectName(QStringLiteral("playerView"));
    c.playerView->setMinimumHeight(playerMinimumHeight);
    c.playerView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Only the preview has a stretch factor in the root column, so it alone grows with the window.
    root->addWidget(c.playerView, 1);

    // Speed: the readout on its badge, the durations under it.
    c.speedReadout = label(Speed(1).label(), "speedReadout", window);
    // The desktop's sans faces (DejaVu, Noto) draw digits of equal width by default, so a changing
    // number does not shift the text beside it.
    c.speedReadout->setFont(systemFont(32, QFont::DemiBold));
    c.speedReadout->setAlignment(Qt::AlignCenter);
    setTextColour(c.speedReadout, StrelStyle::accent);
    c.speedReadout->setAccessibleName(QCoreApplication::translate("Editor", "Current speed"));
    c.speedReadout->setAccessibleDescription(
        QCoreApplication::translate("Editor", "Updates as you move the slider or choose a preset."));
    // The stretches on both sides of the icon and readout centre them within the badge's fixed 170
    // px.
    auto* badge = new SpeedBadge(window);
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->setSpacing(12);
    badgeRow->addStretch(1);
    badgeRow->addWidget(new SpeedometerIcon(badge), 0, Qt::AlignVCenter);
    badgeRow->addWidget(c.speedReadout, 0, Qt::AlignVCenter);
    badgeRow->addStretch(1);
    c.durationLabel = label(QCoreApplication::translate("Editor", "Choose a video to get started"),
                            "durationLabel", window);
    c.durationLabel->setFont(systemFont(12, QFont::Normal));
    setTextColour(c.durationLabel, StrelStyle::secondary);
    auto* speedColumn = new QVBoxLayout;
    speedColumn->setSpacing(8);
    speedColumn->addWidget(badge, 0, Qt::AlignHCenter);
    speedColumn->addWidget(c.durationLabel, 0, Qt::AlignHCenter);
    root->addLayout(speedColumn);

    // The slider between its end labels.
    c.slider = new SpeedSlider(window);
    c.slider->setObjectName(QStringLiteral("slider"));
    new StrelSliderCell(c.slider);
    c.slider->setAccessibleName(QCoreApplication::translate("Editor", "Video speed"));
    c.slider->setAccessibleDescription(
        QCoreApplication::translate("Editor", "0.25 times to 4 times speed; center is normal speed."));
    auto* sliderRow = row();
    // The end labels come from Speed's own limits, the same bounds the accessible description
    // names as 0.25 and 4 times.
    sliderRow->addWidget(label(Speed(Speed::minimum).label(), "slowestLabel", window));
    sliderRow->addWidget(c.slider, 1);
    sliderRow->addWidget(label(Speed(Speed::maximum).label(), "fastestLabel", window));
    root->addLayout(sliderRow);

    // No target here: the editor connects the presets' action when it wires its controls.
    c.presets = new StrelPresets(presetLabels, static_cast<QObject*>(nullptr), &QObject::deleteLater, window);
    c.presets->setObjectName(QStringLiteral("presets"));
    // Index 2 is 1× only when the caller's presets put it third, so presetLabels needs at least
    // three entries.
    c.presets->setSelectedSegment(2);
    c.presets->setAccessibleName(QCoreApplication::translate("Editor", "Speed presets"));
    root->addWidget(c.presets);

    c.pitch = new QCheckBox(QCoreApplication::translate("Editor", "Preserve audio pitch"), window);
    c.pitch->setObjectName(QStringLiteral("pitch"));
    // These starting states hold only until the editor first draws its controls, which sets both
    // boxes from the user's choices.
    c.pitch->setChecked(true);
    c.pitch->setToolTip(QCoreApplication::translate(
        "Editor", "Keep voices and music at their original pitch. Turn off to let pitch change with speed."));
    // Drawn as the pitch checkbox is, beside it: both say how the saved file sounds.
    c.silences = new QCheckBox(QCoreApplication::translate("Editor", "Speed up silences"), window);
    c.silences->setObjectName(QStringLiteral("silences"));
    c.silences->setChecked(false);
    c.silences->setAccessibleName(QCoreApplication::translate("Editor", "Speed up silences"));
    c.silences->setAccessibleDescription(QCoreApplication::translate(
        "Editor", "Pauses play at the pause speed beside, speech at the chosen speed."));
    c.silences->setToolTip(QCoreApplication::translate(
        "Editor",
        "Play the pauses between words faster, at the speed beside, speech at the chosen speed. Every "
        "frame is kept."));
    c.pauseSpeed = new QComboBox(window);
    c.pauseSpeed->setObjectName(QStringLiteral("pauseSpeed"));
    c.pauseSpeed->addItems(pauseSpeedLabels);
    // Selects the last pause speed. If the list is empty this is -1, which leaves the combo box
    // with no selection.
    c.pauseSpeed->setCurrentIndex(int(pauseSpeedLabels.size()) - 1);
    c.pauseSpeed->setAccessibleName(QCoreApplication::translate("Editor", "Pause speed"));
    c.pauseSpeed->setToolTip(QCoreApplication::translate("Editor", "How fast the pauses play."));
    c.playButton = button(QCoreApplication::translate("Editor", "Play Preview"), "playButton", "play.fill",
                          false, window);
    auto* pitchRow = row();
    pitchRow->addWidget(c.pitch);
    pitchRow->addSpacing(16);
    pitchRow->addWidget(c.silences);
    pitchRow->addWidget(c.pauseSpeed);
    pitchRow->addStretch(1);
    pitchRow->addWidget(c.playButton);
    root->addLayout(pitchRow);

    auto* separator = new QFrame(window);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    QPalette line = separator->palette();
    // A plain horizontal line is drawn in the WindowText colour, so setting that role sets the
    // separator's colour.
    line.setColor(QPalette::WindowText, StrelStyle::surface);
    separator->setPalette(line);
    root->addWidget(separator);

    c.progress = new QProgressBar(window);
    c.progress->setObjectName(QStringLiteral("progress"));
    // The bar counts in whole steps from 0 to progressSteps, the same scale the editor converts
    // export fractions to.
    c.progress->setRange(0, progressSteps);
    c.progress->setValue(0);
    c.progress->setTextVisible(false);
    c.progress->setFixedHeight(8);
    c.progress->setAccessibleName(QCoreApplication::translate("Editor", "Export progress"));
    // The bar stays hidden until an export runs, and the reveal and cancel buttons below likewise
    // start hidden.
    c.progress->hide();
    root->addWidget(c.progress);

    // Footer: the status text fills the left and narrows first; the buttons sit at the right.
    c.status = label(QCoreApplication::translate("Editor", "MP4 · MOV · M4V"), "status", window);
    c.status->setFont(systemFont(12, QFont::Normal));
    setTextColour(c.status, StrelStyle::secondary);
    c.status->setWordWrap(true);
    // Word wrap together with the Ignored policy lets the status give up width before the buttons
    // do and wrap onto more lines.
    c.status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    c.revealButton = button(QCoreApplication::translate("Editor", "Show in Folder"), "revealButton", "folder",
                            false, window);
    c.revealButton->hide();
    c.cancelButton = button(QCoreApplication::translate("Editor", "Cancel Export"), "cancelButton", "xmark",
                            false, window);
    c.cancelButton->hide();
    c.saveButton = button(QCoreApplication::translate("Editor", "Save As…"), "saveButton",
                          "square.and.arrow.down", true, window);
    auto* footer = row();
    footer->addWidget(c.status, 1);
    footer->addWidget(c.revealButton);
    footer->addWidget(c.cancelButton);
    footer->addWidget(c.saveButton);
    root->addLayout(footer);

    return c;
}
