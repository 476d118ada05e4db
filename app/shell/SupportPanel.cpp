/*
 * Builds the About & Support dialog: a fixed-size, dark, square panel stacking a header with name
 * and version, two notes, the donate and contact buttons, the support address with a copy button,
 * a separator, then the update check and file-manager action buttons, each with a note under it.
 * Two small helpers make every label and button, so the plain-text, colour, size and StrelStyle
 * settings stay alike. The panel connects none of its buttons; it keeps them in members for the
 * owner to wire. showEvent hands the focus to the panel on each new showing.
 */
#include "SupportPanel.h"

#include "FinderActionInstaller.h"
#include "StrelStyle.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int panelSide = 550;

// Every label is plain text, so a name, version or address with angle brackets shows as typed;
// colour and pixel size change only when given, otherwise the panel's palette and font stay.
QLabel* label(const QString& text, bool wraps, std::optional<QColor> colour = std::nullopt,
              std::optional<int> pixelSize = std::nullopt) {
    auto* result = new QLabel(text);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(wraps);
    if (colour) {
        QPalette palette = result->palette();
        palette.setColor(QPalette::WindowText, *colour);
        result->setPalette(palette);
    }
    if (pixelSize) {
        QFont font = result->font();
        font.setPixelSize(*pixelSize);
        result->setFont(font);
    }
    return result;
}

// Every button goes through StrelStyle::style; Close passes no symbol, and only Donate is made
// primary.
StrelButton* button(const QString& title, std::optional<QString> symbol, bool primary = false) {
    auto* result = new StrelButton(title);
    StrelStyle::style(result, std::move(symbol), primary);
    return result;
}

} // namespace

// The window flags keep just a title and a close button; CustomizeWindowHint drops any other
// title-bar buttons the window system would add.
SupportPanel::SupportPanel(const QString& name, const QString& version, const QString& supportAddress,
                           QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(tr("About & Support"));
    setFixedSize(panelSide, panelSide);
    setSizeGripEnabled(false);
    // Dark whatever the desktop's theme: the panel carries the colours itself.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StrelStyle::background);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(14);
    stack->setContentsMargins(24, 22, 24, 20);
    // Rows and buttons keep their natural width on the left; only addFullWidth stretches across
    // the panel, which the wrapping labels need so they break at the panel's width.
    const auto add = [stack](QWidget* widget) { stack->addWidget(widget, 0, Qt::AlignLeft); };
    const auto addRow = [stack](QLayout* row) {
        // A row layout is wrapped in a widget so the stack can align the whole row to the left;
        // its margins are zeroed so the row starts where the other items do.
        auto* holder = new QWidget;
        row->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(row);
        stack->addWidget(holder, 0, Qt::AlignLeft);
    };
    const auto addFullWidth = [stack](QWidget* widget) { stack->addWidget(widget); };

    // Header: the name and the version sit on one baseline.
    auto* nameLabel = label(name.isEmpty() ? QStringLiteral("Kivara") : name, false);
    QFont nameFont = nameLabel->font();
    nameFont.setPixelSize(22);
    nameFont.setWeight(QFont::DemiBold);
    nameLabel->setFont(nameFont);
    auto* versionLabel = label(tr("Version %1").arg(version.isEmpty() ? tr("Unknown version") : version),
                               false, StrelStyle::secondary, 12);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    // Bottom-aligning two fonts of different sizes lines up their lowest pixels, not their
    // baselines, so the difference in descent becomes bottom margin under the version: a name font
    // descending 5 pixels and a version font descending 3 lift the version by 2 onto the name's
    // baseline. A version font that descends further gets no margin.
    const int descentGap =
        QFontMetrics(nameLabel->font()).descent() - QFontMetrics(versionLabel->font()).descent();
    versionLabel->setContentsMargins(0, 0, 0, std::max(0, descentGap));
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(nameLabel, 0, Qt::AlignBottom);
    header->addWidget(versionLabel, 0, Qt::AlignBottom);
    addRow(header);

    addFullWidth(label(tr("Vuvido ravov aderu on your computer."), true));
    addFullWidth(
        label(tr("Kivara is free. Donations help support development."), true, StrelStyle::secondary));

    m_donate = button(tr("Donate"), QStringLiteral("heart"), true);
    m_contact = button(tr("Contact Support"), QStringLiteral("envelope"));
    auto* supportRow = new QHBoxLayout;
    supportRow->setSpacing(8);
    supportRow->addWidget(m_donate);
    supportRow->addWidget(m_contact);
    addRow(supportRow);

    m_address = label(supportAddress, false, StrelStyle::secondary);
    // The address can also be selected and copied by hand.
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_copyAddress = button(tr("Copy address"), QStringLiteral("doc.on.doc"));
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(12);
    addressRow->addWidget(m_address, 0, Qt::AlignVCenter);
    addressRow->addWidget(m_copyAddress, 0, Qt::AlignVCenter);
    addRow(addressRow);

    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    QPalette separatorPalette = separator->palette();
    // The line is drawn in the WindowText colour, here the surface colour made 40 per cent
    // lighter.
    separatorPalette.setColor(QPalette::WindowText, StrelStyle::surface.lighter(140));
    separator->setPalette(separatorPalette);
    addFullWidth(separator);

    m_update = button(tr("Check for Updates…"), QStringLiteral("arrow.clockwise"));
    add(m_update);
    addFullWidth(label(tr("Updates show download progress, then ask to install and restart. Your "
                          "videos stay on this computer."),
                       true, StrelStyle::secondary, 12));

    m_finderAction = button(tr("Set Up File Manager Action…"), QStringLiteral("folder.badge.gearshape"));
    add(m_finderAction);
    addFullWidth(label(tr("Install %1 in your file manager’s context menu. Existing custom actions are "
                          "kept. Set up again after moving the app.")
                           .arg(FinderActionInstaller::actionName),
                       true, StrelStyle::secondary, 12));

    m_close = button(tr("Close"), std::nullopt);
    add(m_close);
    // The stack hugs the top; any room left stays empty below it.
    stack->addStretch(1);

    // Centred on the primary screen's available area; without a primary screen the window system's
    // placement stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void SupportPanel::showEvent(QShowEvent* event) {
    // A new showing, not the window system's (un-minimising).
    if (!event->spontaneous()) {
        StrelStyle::holdFocus(this);
    }
    QDialog::showEvent(event);
}
