/*
 * Tests DropView by sending synthetic drag-enter and drop events straight to the widget and
 * recording what it hands to its onFiles callback. The fixture's drag helper delivers both events
 * for one mime payload and reports whether each was accepted and with which action. The tests
 * cover file lists, the copy-only answer, drags without local files and a view with no receiver.
 */
#include "DropView.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls, const QString& text = {}) {
    auto data = std::make_unique<QMimeData>();
    // A format is set only when given, so an empty list or string leaves it out of the payload
    // entirely.
    if (!urls.isEmpty()) {
        data->setUrls(urls);
    }
    if (!text.isEmpty()) {
        data->setText(text);
    }
    return data;
}

struct Outcome {
    bool entered;
    Qt::DropAction enterAction;
    bool dropped;
    Qt::DropAction dropAction;
};

class DropViewTest : public ::testing::Test {
protected:
    Outcome drag(const QMimeData& data,
                 Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
        QDragEnterEvent enter(QPoint(10, 10), offered, &data, Qt::LeftButton, Qt::NoModifier);
        // Both events start unaccepted, so any acceptance comes from the view.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&view, &enter);
        // The drop is sent even after a refused enter, so the tests also see the view refuse the
        // drop itself.
        QDropEvent drop(QPointF(10, 10), offered, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&view, &drop);
        return {enter.isAccepted(), enter.dropAction(), drop.isAccepted(), drop.dropAction()};
    }

    DropView view;
    // One entry per call to onFiles, in delivery order.
    QList<QList<QUrl>> received;

    void SetUp() override {
        view.onFiles = [this](const QList<QUrl>& files) { received << files; };
    }
};

const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/home/user/Videos/holiday.mov"));
const QUrl clip = QUrl::fromLocalFile(QStringLiteral("/home/user/Videos/clip.mp4"));
const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/user/Videos/"));
const QUrl webLink(QStringLiteral("https://example.org/video.mp4"));

} // namespace

TEST_F(DropViewTest, FileDropsGoToOnFilesWholeAndInOrder) {
    const Outcome one = drag(*dragOf({movie}));
    EXPECT_TRUE(one.entered);
    EXPECT_EQ(one.enterAction, Qt::CopyAction);
    EXPECT_TRUE(one.dropped);

    EXPECT_TRUE(drag(*dragOf({clip, movie})).dropped);
    EXPECT_TRUE(drag(*dragOf({folder})).dropped);
    // A link among files is left out, as the drag's file list has only files.
    EXPECT_TRUE(drag(*dragOf({webLink, movie})).dropped);

    // Four drops arrived; the mixed drag arrives as {movie} alone.
    EXPECT_EQ(received, (QList<QList<QUrl>>{{movie}, {clip, movie}, {folder}, {movie}}));
}

// The files are only read: the answer is a copy, whatever the source proposes, and a source that
// offers no copy (it would move or link the file) is refused.
TEST_F(DropViewTest, TheAnswerIsAlwaysACopy) {
    const Outcome copy = drag(*dragOf({movie}), Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(copy.enterAction, Qt::CopyAction);
    EXPECT_EQ(copy.dropAction, Qt::CopyAction);
    EXPECT_EQ(received.size(), 1);

    for (Qt::DropActions offered : {Qt::DropActions(Qt::MoveAction), Qt::DropActions(Qt::LinkAction),
                                    Qt::DropActions(Qt::MoveAction | Qt::LinkAction)}) {
        const Outcome outcome = drag(*dragOf({movie}), offered);
        EXPECT_FALSE(outcome.entered);
        EXPECT_FALSE(outcome.dropped);
    }
    EXPECT_EQ(received.size(), 1);
}

TEST_F(DropViewTest, DragsWithoutLocalFilesAreRefused) {
    const Outcome link = drag(*dragOf({webLink}, webLink.toString()));
    EXPECT_FALSE(link.entered);
    EXPECT_FALSE(link.dropped);

    // A path given only as text is not a file URL, so it is refused like the web link.
    const Outcome text = drag(*dragOf({}, QStringLiteral("/home/user/Videos/holiday.mov")));
    EXPECT_FALSE(text.entered);
    EXPECT_FALSE(text.dropped);

    EXPECT_TRUE(received.isEmpty());
}

TEST_F(DropViewTest, FilesAreAcceptedWithoutAReceiver) {
    view.onFiles = nullptr;
    // A cleared callback must still leave the view accepting drops.
    EXPECT_TRUE(drag(*dragOf({movie})).dropped);
    EXPECT_TRUE(view.acceptDrops());
}
