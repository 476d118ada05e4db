// The player without a screen or a sound device: mpv decodes and times everything as usual.
#include "MpvNames.h"
#include "PlayerTestSupport.h"
#include "media/stretch/TimeStretch.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double frameTolerance = 0.001;

struct MappingCase {
    double speed;
    double previewSeconds;
    double sourceSeconds;
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.speed << "x: " << c.previewSeconds << " s -> " << c.sourceSeconds << " s";
}

class PlayerTimes : public ::testing::TestWithParam<MappingCase> {};

// A seek on the edit's timeline lands on the source at the time multiplied by the speed, and the
// player reports it back on the edit's timeline. The seek is made before the file has finished
// opening, as the editor does right after replacing the item.
TEST_P(PlayerTimes, MapThroughTheSpeed) {
    const MappingCase c = GetParam();
    Player player(silentHeadless());
    const PlayerItem item = itemFor(playerFixture("tone.mp4"), c.speed, true);
    player.replaceCurrentItem(item);

    ASSERT_EQ(seekAndWait(player, c.previewSeconds), true);
    EXPECT_NEAR(mpvDouble(player, MpvName::timePos), c.sourceSeconds, frameTolerance);
    EXPECT_NEAR(player.currentTime().seconds(), c.previewSeconds, frameTolerance);
    EXPECT_EQ(player.itemDuration(), item.duration());
    EXPECT_NEAR(player.itemDuration().seconds(), 4.0 / c.speed, 0.01);
    EXPECT_DOUBLE_EQ(mpvDouble(player, MpvName::speed), c.speed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayerTimes,
                         ::testing::Values(MappingCase{2, 1.5, 3.0}, MappingCase{0.5, 3.0, 1.5},
                                           MappingCase{0.25, 2.0, 0.5}, MappingCase{4, 0.5, 2.0},
                                           MappingCase{1.5, 1.0, 1.5}, MappingCase{1, 2.7, 2.7}),
                         [](const ::testing::TestParamInfo<MappingCase>& info) {
                             return "x" + std::to_string(int(info.param.speed * 100));
                         });

TEST(PlayerSeek, CompletionsComeOnceAndOnlyTheLatestSeekFinishes) {
    Player player(silentHeadless());
    std::vector<std::pair<char, bool>> calls;
    const auto record = [&calls](char name) {
        return [&calls, name](bool finished) { calls.emplace_back(name, finished); };
    };

    // Without an item nothing can be reached.
    player.seek(CMTime::fromSeconds(1, 600), record('n'));
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 1, true));
    ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::ReadyToPlay));

    // Three seeks in one turn: mpv works on them one after another or merges them.
    player.seek(CMTime::fromSeconds(1, 600), record('a'));
    player.seek(CMTime::fromSeconds(2, 600), record('b'));
    player.seek(CMTime::fromSeconds(3, 600), record('c'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 4; }, 5000));
    // No late restart of an earlier seek may be taken for the last one.
    QTest::qWait(200);
    EXPECT_EQ(calls,
              (std::vector<std::pair<char, bool>>{{'n', false}, {'a', false}, {'b', false}, {'c', true}}));
    EXPECT_NEAR(mpvDouble(player, MpvName::timePos), 3.0, frameTolerance);

    // A new file ends a seek still waiting for the old one. The item is made first: making it waits
    // for the file to be read, and the seek would end meanwhile.
    const PlayerItem halves = itemFor(playerFixture("halves.mp4"), 1, true);
    calls.clear();
    player.seek(CMTime::fromSeconds(1, 600), record('d'));
    player.replaceCurrentItem(halves);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 1; }, 5000));
    EXPECT_EQ(calls.front(), std::make_pair('d', false));
}

TEST(PlayerRate, PlaysAndStopsByItselfAtTheEndOfTheItem) {
    Player player(silentHeadless());
    QSignalSpy rates(&player, &Player::rateChanged);
    // A new item plays from its start, and its time runs without any seek.
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 4, true));
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentTime().seconds() > 0.1; }, 5000));
    EXPECT_NEAR(player.currentTime().seconds() * 4, mpvDouble(player, MpvName::timePos), 0.05);
    player.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rates.size() == 2; }, 5000));
    rates.clear();

    ASSERT_EQ(seekAndWait(player, 0.7), true);
    EXPECT_EQ(player.rate(), 0);

    player.play();
    EXPECT_EQ(player.rate(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rates.size() == 2; }, 5000));
    EXPECT_EQ(rates.at(0).at(0).toDouble(), 1);
    EXPECT_EQ(rates.at(1).at(0).toDouble(), 0);
    EXPECT_EQ(player.rate(), 0);
    // At the end the current time is the item's duration, so that play knows to start over.
    EXPECT_EQ(player.currentTime(), player.itemDuration());

    player.seekToZero();
    EXPECT_EQ(player.currentTime(), CMTime::zero());
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rates.size() == 3; }, 5000));
    EXPECT_EQ(rates.at(2).at(0).toDouble(), 1);
    player.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rates.size() == 4; }, 5000));
    EXPECT_EQ(rates.at(3).at(0).toDouble(), 0);
    EXPECT_LT(player.currentTime(), player.itemDuration());
}

struct FailureCase {
    const char* file;
    const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.file;
}

class PlayerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PlayerFailure, ReportsMpvsErrorAndRecoversWithTheNextItem) {
    Player player(silentHeadless());
    QSignalSpy statuses(&player, &Player::itemStatusChanged);
    player.replaceCurrentItem(unvettedItem(playerFixture(GetParam().file)));
    ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::Failed));
    EXPECT_EQ(player.itemError(), QString::fromUtf8(GetParam().error));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last().at(0).value<Player::ItemStatus>(), Player::ItemStatus::Failed);
    EXPECT_EQ(statuses.last().at(1).toString(), QString::fromUtf8(GetParam().error));
    // A seek into the failed item ends at once: the file it would wait for never loads.
    EXPECT_EQ(seekAndWait(player, 0.5), std::optional<bool>(false));

    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 2, false));
    ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::ReadyToPlay));
    EXPECT_TRUE(player.itemError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerFailure,
                         ::testing::Values(FailureCase{"garbage.mp4", "unrecognized file format"},
                                           FailureCase{"missing.mp4", "loading failed"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return info.index == 0 ? std::string("Garbage") : std::string("Missing");
                         });

// What mpv is told for each item; the entry id changes only when the file is opened again.
struct Playing {
    std::int64_t entry;
    double speed;
    QByteArray filters;
    QByteArray pitchCorrection;
};

Playing playing(const Player& player) {
    return {mpvInteger(player, "playlist/0/id"), mpvDouble(player, MpvName::speed),
            mpvString(player, MpvName::audioFilters), mpvString(player, MpvName::audioPitchCorrection)};
}

TEST(PlayerReplace, AnotherSpeedOfTheSameFileChangesItInPlace) {
    Player player(silentHeadless());
    QSignalSpy items(&player, &Player::currentItemChanged);
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 1, true));
    ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::ReadyToPlay));
    const Playing first = playing(player);
    const QByteArray stretch = QByteArray::fromStdString(timestretch::previewFilter());
    EXPECT_EQ(first.speed, 1);
    EXPECT_EQ(first.filters, stretch);
    EXPECT_EQ(first.pitchCorrection, "yes");

    struct Step {
        double speed;
        bool preservePitch;
        QByteArray filters;
        QByteArray pitchCorrection;
    };
    const Step steps[] = {{2, false, "", "no"}, {0.25, true, stretch, "yes"}, {4, true, stretch, "yes"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.speed);
        QSignalSpy statuses(&player, &Player::itemStatusChanged);
        const PlayerItem item = itemFor(playerFixture("tone.mp4"), step.speed, step.preservePitch);
        player.replaceCurrentItem(item);
        EXPECT_EQ(player.currentItem()->serial, item.serial);
        EXPECT_EQ(player.itemStatus(), Player::ItemStatus::ReadyToPlay);
        ASSERT_EQ(seekAndWait(player, 0.8), true);
        const Playing now = playing(player);
        EXPECT_EQ(now.entry, first.entry);
        EXPECT_EQ(now.speed, step.speed);
        EXPECT_EQ(now.filters, step.filters);
        EXPECT_EQ(now.pitchCorrection, step.pitchCorrection);
        EXPECT_NEAR(mpvDouble(player, MpvName::timePos), 0.8 * step.speed, frameTolerance);
        EXPECT_TRUE(statuses.isEmpty());
    }
    EXPECT_EQ(items.size(), 4);

    // Left alone, the new item starts at its beginning like any other.
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 2, true));
    EXPECT_EQ(player.currentTime(), CMTime::zero());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvDouble(player, MpvName::timePos) == 0; }, 5000));
    EXPECT_EQ(playing(player).entry, first.entry);

    // Another file is opened afresh.
    player.replaceCurrentItem(itemFor(playerFixture("halves.mp4"), 2, true));
    ASSERT_TRUE(waitForStatus(player, Player::ItemStatus::ReadyToPlay));
    EXPECT_NE(playing(player).entry, first.entry);
}

} // namespace

namespace {

// Counts mpv's playback restarts (one per seek carried out) from a second client of the same
// mpv, which sees every event without taking any from the player.
class RestartCounter {
public:
    explicit RestartCounter(const Player& player)
        : m_client(mpv_create_client(player.handle().get(), "restart-counter"), mpv_destroy) {}

    int count() {
        for (;;) {
            const mpv_event* event = mpv_wait_event(m_client.get(), 0);
            if (event->event_id == MPV_EVENT_NONE)
                return m_count;
            if (event->event_id == MPV_EVENT_PLAYBACK_RESTART)
                ++m_count;
        }
    }

private:
    std::unique_ptr<mpv_handle, void (*)(mpv_handle*)> m_client;
    int m_count = 0;
};

TEST(PlayerReplace, TheSameMomentAtAnotherSpeedNeedsNoSeek) {
    Player player(silentHeadless());
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 1, true));
    ASSERT_EQ(seekAndWait(player, 1.0), true);
    RestartCounter restarts(player);

    // What the editor does on a preset click: the new item, then the same moment of the source.
    const PlayerItem twice = itemFor(playerFixture("tone.mp4"), 2, true);
    player.replaceCurrentItem(twice);
    ASSERT_EQ(seekAndWait(player, 0.5), true);
    QTest::qWait(300);
    EXPECT_EQ(restarts.count(), 0);
    EXPECT_NEAR(mpvDouble(player, MpvName::timePos), 1.0, frameTolerance);
    EXPECT_NEAR(player.currentTime().seconds(), 0.5, frameTolerance);
    EXPECT_EQ(mpvDouble(player, MpvName::speed), 2);

    // Anywhere else is a real seek.
    ASSERT_EQ(seekAndWait(player, 0.7), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return restarts.count() == 1; }, 2000));
    EXPECT_NEAR(mpvDouble(player, MpvName::timePos), 1.4, frameTolerance);

    // While playing, the editor reads the time, makes the new item and seeks to the moment it read,
    // which playback has passed meanwhile: playback simply goes on at the new speed.
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvDouble(player, MpvName::timePos) > 1.6; }, 5000));
    const double read = player.currentTime().seconds() * 2;
    QTest::qWait(60);
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 1, true));
    ASSERT_EQ(seekAndWait(player, read), true);
    QTest::qWait(200);
    EXPECT_EQ(restarts.count(), 1);
    EXPECT_GT(mpvDouble(player, MpvName::timePos), read);
}

// Reading the time is not a request: a seek to a moment read earlier goes back there, however
// recently it was read.
TEST(PlayerSeek, ReadingTheTimeDoesNotChangeTheNextSeek) {
    Player player(silentHeadless());
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 1, true));
    ASSERT_EQ(seekAndWait(player, 0.5), true);
    RestartCounter restarts(player);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvDouble(player, MpvName::timePos) > 0.7; }, 5000));
    const double read = player.currentTime().seconds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvDouble(player, MpvName::timePos) > read + 0.15; }, 5000));
    // Paused, so that where the seek lands is not lost in how far playback goes on after it.
    player.pause();
    ASSERT_EQ(seekAndWait(player, read), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return restarts.count() == 1; }, 5000));
    // Back at the moment read, not where playback had gone on to.
    EXPECT_NEAR(mpvDouble(player, MpvName::timePos), read, 0.05);
}

// Captions are written on the source's timeline, as the picture is: at 2× a cue from 1.0 s to
// 1.5 s of the source shows from 0.5 s to 0.75 s of the preview, and a name with commas and
// colons loads as written. They go with the file, and none shows once they are taken away.
TEST(PlayerCaptions, FollowThePictureAtTheEditsSpeed) {
    QTemporaryDir folder;
    const QString captions = folder.filePath("tone, part 1: take 2.srt");
    QFile file(captions);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\r\n00:00:01,000 --> 00:00:01,500\r\nFirst line\r\n\r\n"
               "2\r\n00:00:02,000 --> 00:00:03,000\r\nSecond line\r\n");
    file.close();

    Player player(silentHeadless());
    player.setCaptionFile(captions);
    player.replaceCurrentItem(itemFor(playerFixture("tone.mp4"), 2, true));
    const auto shownAt = [&](double itemSeconds) {
        EXPECT_EQ(seekAndWait(player, itemSeconds), true);
        return mpvString(player, "sub-text");
    };
    EXPECT_EQ(shownAt(0.6), "First line");
    EXPECT_EQ(shownAt(0.9), "");
    EXPECT_EQ(shownAt(1.2), "Second line");

    player.setCaptionFile({});
    EXPECT_EQ(shownAt(1.2), "");
}

} // namespace
