/*
 * Tests StrelSliderCell's drawing and its effect on a horizontal QSlider. SpeedSlider attaches a
 * cell, uses a range of -200 to 200 and width 400, and asks its style for the groove and handle
 * rectangles so that pixel probes land on the track and knob wherever they are laid out. Tests
 * cover the accent fill, track and knob sizes, the disabled look and that keys and dragging still
 * move the value.
 */
#include "ControlsTest.h"
#include "StrelStyle.h"

#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// The editor's slider: log2 of the speed, -2 to 2, here in hundredths.
class SpeedSlider : public QSlider {
public:
    SpeedSlider()
        : QSlider(Qt::Horizontal) {
        // The cell is given the slider as parent, so the slider owns it.
        new StrelSliderCell(this);
        setRange(-200, 200);
        resize(400, sizeHint().height());
    }

    QRectF part(QStyle::SubControl control) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
    }

    // A point on the track's centre line at `fraction` of the bar's width.
    QPoint onTrack(double fraction) const {
        const QRectF bar = part(QStyle::SC_SliderGroove);
        // Fractions are taken along the groove rectangle, not the whole widget.
        return QPoint(static_cast<int>(bar.left() + bar.width() * fraction),
                      static_cast<int>(bar.center().y()));
    }

    QPoint knobCentre() const { return part(QStyle::SC_SliderHandle).center().toPoint(); }
};

} // namespace

TEST(StrelSliderCell, AccentPartGrowsFromTheMinimumToTheValue) {
    using namespace StrelStyle;
    struct Case {
        const char* name;
        int value;
        QColor atQuarter;
        QColor atHalf;
        QColor atThreeQuarters;
    };
    // Values map to the bar left to right, so 0 in -200 to 200 puts the accent's end at the
    // middle, between the half and three-quarter probes.
    const Case cases[] = {
        {"minimum", -200, surface, surface, surface},
        {"centre", 0, accent, accent, surface},
        {"maximum", 200, accent, accent, accent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeedSlider slider;
        slider.setValue(c.value);
        const QImage image = grabbed(slider);
        // At the centre value the knob covers the middle of the track; look just left of it.
        const QPoint half = c.value == 0 ? slider.knobCentre() - QPoint(12, 0) : slider.onTrack(0.5);
        EXPECT_TRUE(colourNear(image, slider.onTrack(0.25), c.atQuarter));
        EXPECT_TRUE(colourNear(image, half, c.atHalf));
        EXPECT_TRUE(colourNear(image, slider.onTrack(0.75), c.atThreeQuarters));
    }
}

TEST(StrelSliderCell, TrackIsFourHighAndTheKnobEighteenAcross) {
    SpeedSlider slider;
    slider.setValue(0);
    const QImage image = grabbed(slider);
    // Four whole rows, centred on the knob's centre line.
    const QPoint track(slider.onTrack(0.25).x(), slider.knobCentre().y());
    // Rows -2 to 1 around the centre line are accent and rows -3 and 2 background, so exactly four
    // rows.
    for (const int row : {-2, -1, 0, 1}) {
        EXPECT_TRUE(colourNear(image, track + QPoint(0, row), StrelStyle::accent)) << row;
    }
    EXPECT_TRUE(colourNear(image, track + QPoint(0, -3), StrelStyle::background));
    EXPECT_TRUE(colourNear(image, track + QPoint(0, 2), StrelStyle::background));

    const QPoint knob = slider.knobCentre();
    std::cerr << "slider " << slider.width() << "x" << slider.height() << " groove "
              << slider.part(QStyle::SC_SliderGroove).y() << "+"
              << slider.part(QStyle::SC_SliderGroove).height() << " handle "
              << slider.part(QStyle::SC_SliderHandle).x() << "," << slider.part(QStyle::SC_SliderHandle).y()
              << " " << slider.part(QStyle::SC_SliderHandle).width() << "x"
              << slider.part(QStyle::SC_SliderHandle).height() << std::endl;
    // Offsets -8 and 7 sit just inside an 18-wide circle, and the probes 10 away below sit just
    // outside.
    for (const QPoint inside : {QPoint(0, -8), QPoint(0, 7), QPoint(-8, 0), QPoint(7, 0)}) {
        EXPECT_TRUE(colourNear(image, knob + inside, StrelStyle::accent));
    }
    // Outside the circle, off the track: the window background, never clipped by the slider's height.
    EXPECT_TRUE(colourNear(image, knob + QPoint(0, -10), StrelStyle::background));
    EXPECT_TRUE(colourNear(image, knob + QPoint(0, 10), StrelStyle::background));
    // A height of at least 20 leaves room for the 18-wide knob.
    EXPECT_GE(slider.height(), 20);
}

TEST(StrelSliderCell, DisabledSliderFadesTheKnobOnly) {
    SpeedSlider slider;
    slider.setValue(0);
    slider.setEnabled(false);
    const QImage image = grabbed(slider);
    // 6 above the knob's centre is inside the knob and off the 4-high track, so it shows the faded
    // knob alone.
    EXPECT_TRUE(colourNear(image, slider.knobCentre() + QPoint(0, -6),
                           blended(StrelStyle::accent, 0.4, StrelStyle::background)));
    // The track keeps its full colours when disabled.
    EXPECT_TRUE(colourNear(image, slider.onTrack(0.25), StrelStyle::accent));
    EXPECT_TRUE(colourNear(image, slider.onTrack(0.75), StrelStyle::surface));
}

TEST(StrelSliderCell, KeyboardAndDraggingStayTheSlidersOwn) {
    SpeedSlider slider;
    slider.setSingleStep(5);
    slider.setValue(0);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&slider));
    slider.setFocus();

    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.value(), 5);
    // Home jumps to the minimum, -200.
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(slider.value(), -200);

    // The knob is picked up where it is drawn and reports while it moves.
    slider.setValue(0);
    QSignalSpy changes(&slider, &QSlider::valueChanged);
    const QPoint knob = slider.knobCentre();
    // Pressing on the knob's centre grabs it; moving 60 pixels right must raise the value while
    // the slider is down.
    QTest::mousePress(&slider, Qt::LeftButton, {}, knob);
    QTest::mouseMove(&slider, knob + QPoint(60, 0));
    EXPECT_TRUE(slider.isSliderDown());
    EXPECT_GT(slider.value(), 0);
    EXPECT_GE(changes.count(), 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, knob + QPoint(60, 0));
}
