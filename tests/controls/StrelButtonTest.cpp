/*
 * Tests StrelButton as styled by StrelStyle::style: grabbed pixels check body, title, symbol and
 * focus-ring colours, sizeHint checks the width formula, and a window fixture drives focus, clicks
 * and shortcuts through real events. Expected colours come from the StrelStyle palette blended
 * with the shared helpers, so the tests follow palette changes. The accessibility test checks
 * name, value and press action through QAccessible.
 */
#include "ControlsTest.h"
#include "StrelStyle.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

const QColor white(Qt::white);
const QPoint bodyPoint(6, 20);

// The extreme pixel of a region: the brightest when `brightest`, else the darkest.
QColor extremePixel(const QImage& image, const QRect& region, bool brightest) {
    // The scan starts from the top-left pixel; in darkest mode the test is "not brighter", so a
    // later pixel of equal lightness replaces the found one, though the lightness found is the
    // extreme either way.
    QColor found = image.pixelColor(region.topLeft());
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if ((colour.lightness() > found.lightness()) == brightest) {
                found = colour;
            }
        }
    }
    return found;
}

// The bounding box of the pixels that differ clearly from `body`.
QRect contentBox(const QImage& image, const QRect& region, const QColor& body) {
    // A null rect grows by union with each differing pixel, so a region with no such pixel yields
    // an empty box.
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // A lightness gap over 30 counts as content; smaller differences stay part of the
            // body.
            if (std::abs(colour.lightness() - body.lightness()) > 30) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

struct Look {
    const char* name;
    bool primary;
    bool pressed;
    bool enabled;
    QColor body;
    QColor content;
};

} // namespace

TEST(StrelButton, BodyAndTitleColoursFollowPrimaryPressedAndEnabled) {
    using namespace StrelStyle;
    // Disabled buttons fade the body to 45% over the window, and their content to 40% over that
    // faded body.
    const QColor disabledSurface = blended(surface, 0.45, background);
    const QColor disabledAccent = blended(accent, 0.45, background);
    const Look looks[] = {
        {"normal", false, false, true, surface, white},
        {"primary", true, false, true, accent, background},
        {"pressed", false, true, true, mixedWithWhite(surface, 0.15), white},
        {"pressed primary", true, true, true, mixedWithWhite(accent, 0.15), background},
        {"disabled", false, false, false, disabledSurface, blended(white, 0.4, disabledSurface)},
        {"disabled primary", true, false, false, disabledAccent, blended(background, 0.4, disabledAccent)},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        StrelButton button(QStringLiteral("Cancel Export"));
        StrelStyle::style(&button, std::nullopt, look.primary);
        button.setDown(look.pressed);
        button.setEnabled(look.enabled);
        button.resize(button.sizeHint());
        const QImage image = grabbed(button);

        EXPECT_TRUE(colourNear(image, bodyPoint, look.body));
        // Columns 2 and width minus 3 are the body's first and last columns inside the inset of 2.
        EXPECT_TRUE(colourNear(image, QPoint(2, 20), look.body));
        EXPECT_TRUE(colourNear(image, QPoint(button.width() - 3, 20), look.body));
        // Outside the body (inset 2, radius 9) the window shows through, with no ring without focus.
        EXPECT_TRUE(colourNear(image, QPoint(0, 20), background));
        EXPECT_TRUE(colourNear(image, QPoint(1, 20), background));
        EXPECT_TRUE(colourNear(image, QPoint(3, 3), background));
        // The title's fully covered pixels carry the content colour: the brightest pixel of light
        // content, the darkest of dark content.
        const QRect titleBand(14, 12, button.width() - 28, 16);
        // Comparing lightness picks which extreme to seek, and tolerance 6 absorbs small
        // differences in how the text is rendered.
        const bool lightContent = look.content.lightness() > look.body.lightness();
        EXPECT_TRUE(colourClose(extremePixel(image, titleBand, lightContent), look.content, 6));
    }
}

TEST(StrelButton, SymbolSitsElevenLeftOfCentreAndTakesTheContentColour) {
    for (const bool primary : {false, true}) {
        SCOPED_TRACE(primary ? "primary" : "normal");
        StrelButton button{QString()};
        StrelStyle::style(&button, QStringLiteral("pause.fill"), primary);
        // An empty title with a symbol is at the minimum width: 28 plus the symbol's 22 gives 50,
        // raised to 52.
        ASSERT_EQ(button.sizeHint(), QSize(52, 40));
        button.resize(button.sizeHint());
        const QImage image = grabbed(button);
        const QColor body = primary ? StrelStyle::accent : StrelStyle::surface;
        const QColor content = primary ? StrelStyle::background : white;

        // Content width 22 centred in 52: the 14 x 14 square starts at x 15, 11 left of the centre.
        const QRect square(15, 13, 14, 14);
        // The search region lies inside the body, away from its rounded edge, so only the symbol
        // differs from the body colour.
        const QRect drawn = contentBox(image, QRect(8, 8, 36, 24), body);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(square.contains(drawn))
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        // At least 8 of the square's 14 columns must hold content.
        EXPECT_GE(drawn.width(), 8);
        // Normal buttons draw white content, so the brightest pixel is sought; primary ones draw
        // the background colour on accent, so the darkest.
        EXPECT_TRUE(colourClose(extremePixel(image, square, !primary), content, 3));
    }
}

TEST(StrelButton, EverySymbolNameHasAnIcon) {
    for (const char* name :
         {"heart", "folder", "speedometer", "play.fill", "pause.fill", "square.and.arrow.down", "xmark",
          "envelope", "doc.on.doc", "arrow.clockwise", "folder.badge.gearshape"}) {
        SCOPED_TRACE(name);
        const QIcon icon = StrelStyle::symbol(QString::fromUtf8(name));
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(14, 14).toImage().isNull());
    }
    // A name with no icon gives a null icon rather than a fallback.
    EXPECT_TRUE(StrelStyle::symbol(QStringLiteral("no.such.symbol")).isNull());
}

TEST(StrelButton, NaturalSizeLeavesRoomForSymbolAndTitle) {
    struct Case {
        const char* title;
        std::optional<QString> symbol;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"", QStringLiteral("xmark")},
        {"OK", std::nullopt},
        {"Save As…", QStringLiteral("square.and.arrow.down")},
        {"Donate & Support", QStringLiteral("heart")},
        {"Close", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        StrelButton button(QString::fromUtf8(c.title));
        StrelStyle::style(&button, c.symbol, false);
        const qreal title = QFontMetricsF(button.font()).horizontalAdvance(button.text());
        // Width is the title's advance plus 28, or 50 with a symbol, rounded up and at least 52;
        // an empty title without symbol gives 28, raised to 52.
        const int expected = std::max(static_cast<int>(std::ceil(title + (c.symbol ? 50 : 28))), 52);
        EXPECT_EQ(button.sizeHint(), QSize(expected, 40));
        // height() is read without a resize, so styling alone must set the height to 40.
        EXPECT_EQ(button.height(), 40);
    }

    // Above the minimum width a symbol costs exactly its 14 and the gap of 8.
    StrelButton plain(QStringLiteral("Cancel Export"));
    StrelButton withSymbol(QStringLiteral("Cancel Export"));
    StrelStyle::style(&plain, std::nullopt, false);
    StrelStyle::style(&withSymbol, QStringLiteral("xmark"), false);
    EXPECT_EQ(withSymbol.sizeHint().width() - plain.sizeHint().width(), 22);
}

TEST(StrelButton, StyleSetsThirteenPixelSemiboldAndKeepsTheIconWithoutSymbol) {
    StrelButton button(QStringLiteral("Open Video…"));
    StrelStyle::style(&button, QStringLiteral("folder"), true);
    EXPECT_EQ(button.font().pixelSize(), 13);
    EXPECT_EQ(button.font().weight(), QFont::DemiBold);
    EXPECT_TRUE(button.isPrimary());
    EXPECT_FALSE(button.icon().isNull());

    // Restyling without a symbol clears primary but does not remove the folder icon set before.
    StrelStyle::style(&button, std::nullopt, false);
    EXPECT_FALSE(button.isPrimary());
    EXPECT_FALSE(button.icon().isNull());
}

class StrelButtonInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Adding the buttons to the layout reparents them to window, so window deletes them when
        // the fixture ends.
        auto* row = new QHBoxLayout(&window);
        row->addWidget(first);
        row->addWidget(second);
        for (StrelButton* button : {first, second}) {
            StrelStyle::style(button, std::nullopt, false);
        }
    }

    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failed activation.
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Left, top and right edges are all sampled, so a ring must surround the button.
    bool ringed(StrelButton* button) {
        const QImage image = grabbed(*button);
        const QColor accent = StrelStyle::accent;
        // The 1.5 wide stroke centred 0.5 inside the edge covers the outer pixel and a quarter of the next.
        return colourNear(image, QPoint(0, 20), accent, 12) &&
               colourNear(image, QPoint(1, 20), blended(accent, 0.25, StrelStyle::background), 12) &&
               colourNear(image, QPoint(button->width() / 2, 0), accent, 12) &&
               colourNear(image, QPoint(button->width() - 1, 20), accent, 12);
    }

    QWidget window;
    StrelButton* first = new StrelButton(QStringLiteral("Donate & Support"));
    StrelButton* second = new StrelButton(QStringLiteral("Save As…"));
};

TEST_F(StrelButtonInWindow, FocusRingShowsOnlyWhenTheUserOrTheCodeMovesFocus) {
    activate(window);
    // The window's activation focuses its first button on its own: no ring for that, also after
    // the window has been inactive.
    ASSERT_EQ(window.focusWidget(), first);
    EXPECT_FALSE(ringed(first));
    QWidget other;
    activate(other);
    activate(window);
    ASSERT_EQ(window.focusWidget(), first);
    EXPECT_FALSE(ringed(first));

    // Tab is a keyboard move, so the ring appears on the newly focused button and leaves the
    // first.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(window.focusWidget(), second);
    EXPECT_TRUE(ringed(second));
    EXPECT_FALSE(ringed(first));

    // setFocus from code counts as a deliberate move and shows the ring too.
    first->setFocus();
    EXPECT_TRUE(ringed(first));
    EXPECT_FALSE(ringed(second));
}

TEST_F(StrelButtonInWindow, FocusChosenBeforeTheWindowOpensShowsTheRing) {
    // Focus is set while the window is hidden; the ring must survive the activation.
    second->setFocus();
    activate(window);
    ASSERT_EQ(window.focusWidget(), second);
    EXPECT_TRUE(ringed(second));
}

TEST_F(StrelButtonInWindow, ClicksLeaveTheFocusWhereItWas) {
    activate(window);
    second->setFocus();
    // The click activates first but focus stays on second, so the buttons must not take focus on
    // click.
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(window.focusWidget(), second);
}

TEST_F(StrelButtonInWindow, AnAmpersandInTheTitleMakesNoShortcut) {
    activate(window);
    QSignalSpy donate(first, &QPushButton::clicked);
    QSignalSpy save(second, &QPushButton::clicked);
    // "& S" in the title would make Alt+Space a mnemonic if the ampersand were read as one; the
    // space key is pressed first, then Ctrl+S, and waiting for second's click lets both key
    // presses be handled before first's clicks are counted.
    second->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    QTest::keyClick(window.windowHandle(), Qt::Key_Space, Qt::AltModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(save.wait(2000));
    EXPECT_EQ(donate.count(), 0);
}

TEST(StrelButton, AccessibilityNameAndValue) {
    StrelButton button(QStringLiteral("Donate & Support"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Donate & Support"));
    // The title's ampersand is kept in the name as written, and the value is empty until set.
    EXPECT_EQ(accessible->text(QAccessible::Value), QString());

    button.setAccessibleName(QStringLiteral("Donate and support Kivara"));
    button.setAccessibleValue(QStringLiteral("Selected"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Donate and support Kivara"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Selected"));

    QSignalSpy clicked(&button, &QPushButton::clicked);
    // The press action clicks the button exactly once.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}
