// The view in a real X server with Mesa's OpenGL: what reaches the screen, and the transport bar.
#include "PlayerView.h"

#include "PlayerTestSupport.h"
#include "TransportBar.h"
#include "VideoSurface.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace {

const QColor windowColour(23, 25, 28);
// halves.mp4: orange over blue, 4:3.
const QColor orange(0xE0, 0x70, 0x20);
const QColor blue(0x20, 0x50, 0xD0);

bool near(const QColor& a, const QColor& b) {
    constexpr int slack = 28; // YUV 4:2:0 and the scaler's rounding
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

::testing::AssertionResult colourAt(const QImage& shot, QPoint at, const QColor& expected) {
    const QColor actual = shot.pixelColor(at);
    if (near(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << at.x() << ", " << at.y() << ") is " << actual.name().toStdString() << ", expected "
           << expected.name().toStdString();
}

class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerOptions options;
        options.audioOutput = "null";
        player = std::make_unique<Player>(options);
        window = std::make_unique<QWidget>();
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, windowColour);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        view = new PlayerView(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(view);
        window->resize(740, 480);
        view->setPlayer(player.get());
    }

    void showAndWaitForFrame() {
        QSignalSpy frames(view->surface(), &VideoSurface::frameShown);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(frames.wait(5000) || !frames.isEmpty());
        QTest::qWait(100); // one more compositing pass to the X server
    }

    QImage screenshot() const { return window->screen()->grabWindow(0).toImage(); }

    // The view holds the player's picture: destroy it first, as a window would.
    void TearDown() override {
        window.reset();
        player.reset();
    }

    std::unique_ptr<Player> player;
    std::unique_ptr<QWidget> window;
    PlayerView* view = nullptr;
};

// The item is given before the window exists on screen: the file opens once the view can draw.
TEST_F(PlayerViewTest, ShowsTheWholeFrameOnBlackInsideRoundedCorners) {
    EXPECT_EQ(view->accessibleName(), "Video preview");
    player->replaceCurrentItem(itemFor(playerFixture("halves.mp4"), 2, true));
    auto seeked = std::make_shared<std::optional<bool>>();
    player->seek(CMTime::fromSeconds(0.25, 600), [seeked](bool finished) { *seeked = finished; });
    showAndWaitForFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seeked->has_value(); }, 5000));
    EXPECT_EQ(**seeked, true);

    const QImage shot = screenshot();
    const QRect surface(view->surface()->mapToGlobal(QPoint(0, 0)), view->surface()->size());
    const QPoint centre = surface.center();
    // The 4:3 picture fills the height of the wider surface, centred, with black beside it.
    ASSERT_GT(surface.width(), surface.height() * 4 / 3 + 20);
    EXPECT_TRUE(colourAt(shot, {centre.x(), surface.top() + surface.height() / 4}, orange));
    EXPECT_TRUE(colourAt(shot, {centre.x(), surface.top() + surface.height() * 3 / 4}, blue));
    EXPECT_TRUE(colourAt(shot, {surface.left() + 4, centre.y()}, Qt::black));
    EXPECT_TRUE(colourAt(shot, {surface.right() - 4, centre.y()}, Qt::black));
    // Outside the rounded corner the window shows; just inside the edge the card is black.
    const QPoint corner = view->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(colourAt(shot, corner, windowColour));
    EXPECT_TRUE(colourAt(shot, corner + QPoint(view->width() / 2, 1), Qt::black));

    // 2 s at 2x lasts 1 s on the edit's timeline.
    EXPECT_EQ(view->transportBar()->totalLabel()->text(), "0:01");
    EXPECT_EQ(view->transportBar()->elapsedLabel()->text(), "0:00");
}

TEST_F(PlayerViewTest, TransportBarScrubsPlaysAndStartsOverAtTheEnd) {
    player->replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 1, true));
    showAndWaitForFrame();
    TransportBar* bar = view->transportBar();
    ScrubSlider* slider = bar->positionSlider();
    EXPECT_EQ(bar->totalLabel()->text(), "0:04");

    // A click on the track jumps there.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(mpvDouble(*player, "time-pos") - 3.0) < 0.15; }, 5000));
    EXPECT_NEAR(player->currentTime().seconds(), 3.0, 0.15);
    EXPECT_EQ(bar->elapsedLabel()->text(), formatPlaybackTime(player->currentTime().seconds()));
    EXPECT_EQ(player->rate(), 0);

    TransportButton* play = bar->playButton();
    EXPECT_EQ(play->accessibleName(), "Play");
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(player->rate(), 1);
    EXPECT_TRUE(play->isPlaying());
    EXPECT_EQ(play->accessibleName(), "Pause");

    // Played to the end, the player stops; play then starts from the beginning.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->rate() == 0; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !play->isPlaying(); }, 1000));
    EXPECT_EQ(player->currentTime(), player->itemDuration());
    EXPECT_EQ(slider->value(), slider->maximum());
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(player->rate(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvDouble(*player, "time-pos") > 0.1; }, 5000));
    EXPECT_LT(player->currentTime().seconds(), 2.0);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(player->rate(), 0);
}

} // namespace

namespace {

// Moving the view to another window replaces its GL context and so mpv's render context.
TEST_F(PlayerViewTest, KeepsShowingThePictureAfterMovingToAnotherWindow) {
    player->replaceCurrentItem(itemFor(playerFixture("halves.mp4"), 1, true));
    showAndWaitForFrame();
    ASSERT_EQ(seekAndWait(*player, 1.2), true);

    QWidget other;
    QPalette palette = other.palette();
    palette.setColor(QPalette::Window, windowColour);
    other.setPalette(palette);
    other.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&other);
    layout->addWidget(view);
    other.resize(600, 420);
    QSignalSpy frames(view->surface(), &VideoSurface::frameShown);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ASSERT_TRUE(frames.wait(5000) || !frames.isEmpty());
    QTest::qWait(100);

    const QImage shot = other.screen()->grabWindow(0).toImage();
    const QRect surface(view->surface()->mapToGlobal(QPoint(0, 0)), view->surface()->size());
    EXPECT_TRUE(colourAt(shot, {surface.center().x(), surface.top() + surface.height() / 4}, orange));
    EXPECT_TRUE(colourAt(shot, {surface.center().x(), surface.top() + surface.height() * 3 / 4}, blue));
    // The same place, and nothing reported as a failure.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(mpvDouble(*player, "time-pos") - 1.2) < 0.001; }, 5000));
    EXPECT_EQ(player->itemStatus(), Player::ItemStatus::ReadyToPlay);
    view->setParent(window.get());
}

} // namespace

namespace {

// Removing the item leaves no picture behind, and the transport bar offers nothing to play.
TEST_F(PlayerViewTest, GoesBlackWithoutAnItem) {
    player->replaceCurrentItem(itemFor(playerFixture("halves.mp4"), 1, true));
    showAndWaitForFrame();
    const QRect surface(view->surface()->mapToGlobal(QPoint(0, 0)), view->surface()->size());
    const QPoint upper(surface.center().x(), surface.top() + surface.height() / 4);
    ASSERT_TRUE(colourAt(screenshot(), upper, orange));
    EXPECT_TRUE(view->transportBar()->playButton()->isEnabled());

    player->replaceCurrentItem(std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(screenshot().pixelColor(upper), Qt::black); }, 2000));
    EXPECT_FALSE(view->transportBar()->playButton()->isEnabled());
}

// A view that is not on screen has no render context; opening and seeking still finish, without a
// picture, and the picture comes at the same place once the view is shown.
TEST_F(PlayerViewTest, PlaysWithoutAPictureWhileNotOnScreen) {
    player->replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 2, true));
    EXPECT_EQ(seekAndWait(*player, 0.75), true);
    EXPECT_NEAR(mpvDouble(*player, "time-pos"), 1.5, 0.01);

    // Without sound there is nothing to play without a picture: the seek still ends, as a failure.
    player->replaceCurrentItem(itemFor(playerFixture("halves.mp4"), 1, true));
    EXPECT_TRUE(seekAndWait(*player, 0.5).has_value());

    player->replaceCurrentItem(itemFor(playerFixture("halves.mp4"), 1, true));
    auto seeked = std::make_shared<std::optional<bool>>();
    player->seek(CMTime::fromSeconds(1.2, 600), [seeked](bool finished) { *seeked = finished; });
    showAndWaitForFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seeked->has_value(); }, 5000));
    EXPECT_NEAR(mpvDouble(*player, "time-pos"), 1.2, 0.01);
    const QRect surface(view->surface()->mapToGlobal(QPoint(0, 0)), view->surface()->size());
    EXPECT_TRUE(colourAt(screenshot(), {surface.center().x(), surface.top() + surface.height() / 4}, orange));
    EXPECT_EQ(player->itemStatus(), Player::ItemStatus::ReadyToPlay);
}

} // namespace
