/*
 * Tests StrelPresets, a strip of StrelButtons built from labels that tracks one selected index and
 * calls a target's slot when a button is clicked. The fixture uses the editor's six speed labels,
 * an ActionTarget that records the selection at the moment its slot runs, and selection(), which
 * renders each button's primary flag and accessible value as a string to compare with
 * selectedAt(). Tests cover construction, writing the selection, clicks, enabling, layout, colours
 * and accessibility.
 */
#include "ControlsTest.h"
#include "StrelStyle.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QStringList editorLabels{"0.25×", "0.5×", "1×", "1.5×", "2×", "4×"};

// Stands in for the editor: reads the selection when the action arrives.
class ActionTarget : public QObject {
    Q_OBJECT

public:
    StrelPresets* presets = nullptr;
    QList<int> seen;

public slots:
    // Reading selectedSegment here shows whether the strip updated its selection before calling
    // the slot.
    void presetChanged() { seen << presets->selectedSegment(); }
};

class StrelPresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        presets = std::make_unique<StrelPresets>(editorLabels, &target, &ActionTarget::presetChanged);
        target.presets = presets.get();
        buttons = presets->findChildren<StrelButton*>();
        // A fatal failure in SetUp skips the test body, so no test indexes past the buttons found.
        ASSERT_EQ(buttons.size(), editorLabels.size());
    }

    // Which buttons are drawn primary and read "Selected", as one string per button.
    QStringList selection() const {
        QStringList states;
        for (StrelButton* button : buttons) {
            const QString value = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Value);
            states << QStringLiteral("%1/%2").arg(button->isPrimary() ? "primary" : "plain", value);
        }
        return states;
    }

    static QStringList selectedAt(int index) {
        QStringList states;
        for (int i = 0; i < editorLabels.size(); ++i) {
            // An index outside the labels, such as -1 or 6, marks every button plain.
            states << (i == index ? QStringLiteral("primary/Selected") : QStringLiteral("plain/"));
        }
        return states;
    }

    ActionTarget target;
    std::unique_ptr<StrelPresets> presets;
    QList<StrelButton*> buttons;
};

} // namespace

TEST_F(StrelPresetsTest, ConstructionSelectsTwoWithoutMarkingAnyButton) {
    EXPECT_EQ(presets->selectedSegment(), 2);
    // The index starts at 2 yet no button is marked until the selection is written.
    EXPECT_EQ(selection(), selectedAt(-1));
    EXPECT_EQ(presets->height(), 48);
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), editorLabels[i]);
        EXPECT_EQ(buttons[i]->height(), 40);
    }
}

TEST_F(StrelPresetsTest, WritingTheSelectionRefreshesEveryButtonAndSendsNoAction) {
    QSignalSpy actions(presets.get(), &StrelPresets::triggered);
    // 2 twice, -1 and 6 check rewriting the same index and indexes outside the strip, which are
    // stored as given.
    for (const int index : {2, 5, 0, 2, -1, 6}) {
        SCOPED_TRACE(index);
        presets->setSelectedSegment(index);
        EXPECT_EQ(presets->selectedSegment(), index);
        EXPECT_EQ(selection(), selectedAt(index));
    }
    EXPECT_EQ(actions.count(), 0);
    EXPECT_TRUE(target.seen.isEmpty());
}

TEST_F(StrelPresetsTest, AClickSelectsBeforeTheActionArrivesEvenWhenAlreadySelected) {
    presets->setSelectedSegment(2);
    QTest::mouseClick(buttons[4], Qt::LeftButton);
    // A second click on the selected button still sends the action.
    QTest::mouseClick(buttons[4], Qt::LeftButton);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(target.seen, (QList<int>{4, 4, 0}));
    EXPECT_EQ(selection(), selectedAt(0));
}

TEST_F(StrelPresetsTest, EnablingIsCopiedToEveryButton) {
    presets->setSelectedSegment(2);
    presets->setEnabled(false);
    for (StrelButton* button : buttons) {
        EXPECT_FALSE(button->isEnabled());
    }
    // A click on a disabled preset does nothing.
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_TRUE(target.seen.isEmpty());

    // Re-enabling the strip also enables a button disabled on its own.
    buttons[1]->setEnabled(false);
    presets->setEnabled(true);
    for (StrelButton* button : buttons) {
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(StrelPresetsTest, StripHoldsEqualButtonsAndTheSelectedOneIsAccentEvenWhenDisabled) {
    presets->resize(600, 48);
    presets->setSelectedSegment(2);
    presets->setEnabled(false);
    presets->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(presets.get()));
    const int width = buttons[0]->width();
    for (int i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        // 600 less two margins and five gaps of 4 leaves 572, or 95.33 per button, so widths may
        // differ by one.
        EXPECT_LE(std::abs(buttons[i]->width() - width), 1);
        EXPECT_EQ(buttons[i]->y(), 4);
        if (i > 0) {
            // The gap between neighbours is 4, the same as the margin at each end.
            EXPECT_EQ(buttons[i]->x() - buttons[i - 1]->geometry().right() - 1, 4);
        }
    }
    EXPECT_EQ(buttons.first()->x(), 4);
    EXPECT_EQ(buttons.last()->geometry().right(), 600 - 4 - 1);

    const QImage image = grabbed(*presets);
    using namespace StrelStyle;
    // The strip's rounded corner (radius 12) lets the window show; its edges are surface.
    EXPECT_TRUE(colourNear(image, QPoint(0, 0), background));
    EXPECT_TRUE(colourNear(image, QPoint(2, 24), surface));
    const QPoint selectedBody = buttons[2]->geometry().topLeft() + QPoint(6, 20);
    const QPoint plainBody = buttons[3]->geometry().topLeft() + QPoint(6, 20);
    EXPECT_TRUE(colourNear(image, selectedBody, blended(accent, 0.45, surface)));
    // Blending surface over surface leaves surface: a disabled plain button merges into the strip.
    EXPECT_TRUE(colourNear(image, plainBody, blended(surface, 0.45, surface)));
}

TEST_F(StrelPresetsTest, IsAnAccessibleGroupOfNamedPresetButtons) {
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(presets.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    ASSERT_EQ(group->childCount(), editorLabels.size());
    for (int i = 0; i < editorLabels.size(); ++i) {
        QAccessibleInterface* child = group->child(i);
        EXPECT_EQ(child->role(), QAccessible::Button);
        EXPECT_EQ(child->text(QAccessible::Name), editorLabels[i] + QStringLiteral(" speed preset"));
    }
}

TEST(StrelPresets, WithoutLabelsIsAnEmptyStrip) {
    QObject target;
    // Without labels the index still reports 2, and writing it leaves no buttons and the height at
    // 48.
    StrelPresets presets({}, &target, [] {});
    EXPECT_EQ(presets.selectedSegment(), 2);
    presets.setSelectedSegment(2);
    EXPECT_TRUE(presets.findChildren<StrelButton*>().isEmpty());
    EXPECT_EQ(presets.height(), 48);
    EXPECT_EQ(presets.sizeHint().height(), 48);
}

TEST(StrelPresets, NeverSqueezesATitle) {
    QObject target;
    StrelPresets presets({QStringLiteral("1×"), QStringLiteral("A much longer label")}, &target, [] {});
    StrelButton* longest = presets.findChildren<StrelButton*>().last();
    // Two buttons each as wide as the longest title, plus two margins and one gap of 4: equal
    // widths never squeeze the longer label.
    EXPECT_EQ(presets.minimumSizeHint().width(), 4 + 2 * longest->sizeHint().width() + 4 + 4);
}

#include "StrelPresetsTest.moc"
