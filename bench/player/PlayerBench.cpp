// kivara-bench-player VIDEO: how long a speed change takes to show in the preview.
//
// The editor answers a preset click by replacing the player's item with the new edit and seeking
// to the same moment of the source. This measures, in the real view (OpenGL through libmpv's
// render API), the time from replaceCurrentItem to:
//   - the seek's completion, and
//   - the picture at the new speed: playing, the first frame drawn after the completion;
//     paused, the frame the seek draws (none when the seek did not move).
// Same-file replacements change the speed in place; for comparison, the same clip under another
// name is opened afresh. Run it in an X server (xvfb-run works).
#include "BlockingWait.h"
#include "EditedVideo.h"
#include "Percentile.h"
#include "Player.h"
#include "PlayerView.h"
#include "VideoSource.h"
#include "VideoSurface.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double presets[] = {0.25, 0.5, 1, 1.5, 2, 4};
constexpr int rounds = 36;

struct Sample {
    double seekMs = 0;
    double pictureMs = 0;
};

std::vector<PlayerItem> itemsFor(const QString& path) {
    const std::shared_ptr<VideoSource> source = blockingWait(VideoSource::load(QUrl::fromLocalFile(path)));
    std::vector<PlayerItem> items;
    for (double speed : presets)
        items.push_back(blockingWait(source->edit(Speed(speed), true))->playerItem());
    return items;
}

class Bench {
public:
    Bench(Player& player, VideoSurface& surface)
        : m_player(player) {
        QObject::connect(&surface, &VideoSurface::frameShown, [this] { m_frames.push_back(Clock::now()); });
    }

    // One preset click: the new item, then a seek to the same moment of the source, clamped to
    // just before the end as the editor does.
    Sample change(const PlayerItem& next, bool playing) {
        // Keep away from the end, outside the measurement, so that playback never stops.
        if (m_player.currentTime().seconds() * m_player.currentItem()->rate() > 6) {
            bool back = false;
            m_player.seek(CMTime::zero(), [&back](bool) { back = true; });
            (void)QTest::qWaitFor([&] { return back; }, 10000);
            QTest::qWait(150);
        }
        const double sourceSeconds = m_player.currentTime().seconds() * m_player.currentItem()->rate();
        const double end = std::max(next.duration().seconds() - 0.05, 0.0);
        const CMTime target = CMTime::fromSeconds(std::min(end, sourceSeconds / next.rate()), 600);

        std::optional<Clock::time_point> done;
        m_frames.clear();
        const Clock::time_point start = Clock::now();
        m_player.replaceCurrentItem(next);
        m_player.seek(target, [&done](bool) { done = Clock::now(); });
        (void)QTest::qWaitFor([&] { return done.has_value(); }, 10000);
        const auto drawnAfterDone = [&] {
            return std::find_if(m_frames.begin(), m_frames.end(),
                                [&](Clock::time_point t) { return t > *done; });
        };
        Clock::time_point shown = *done;
        if (playing) {
            // A frame drawn before the completion may still be an old one: take the first after it.
            (void)QTest::qWaitFor([&] { return drawnAfterDone() != m_frames.end(); }, 10000);
            shown = *drawnAfterDone();
        } else {
            // Paused, a seek that moved draws its one frame around the completion; one that did not
            // move leaves the right frame on screen.
            QTest::qWait(40);
            if (!m_frames.empty())
                shown = std::max(shown, *std::max_element(m_frames.begin(), m_frames.end()));
        }
        const auto ms = [start](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(t - start).count();
        };
        // Let the new speed play for a moment, as a user watches it.
        QTest::qWait(playing ? 150 : 30);
        return {ms(*done), ms(shown)};
    }

private:
    Player& m_player;
    std::vector<Clock::time_point> m_frames;
};

void report(const char* name, const std::vector<Sample>& samples) {
    std::vector<double> seek;
    std::vector<double> picture;
    for (const Sample& s : samples) {
        seek.push_back(s.seekMs);
        picture.push_back(s.pictureMs);
    }
    std::printf("%-18s  seek done: median %6.1f  p90 %6.1f  max %6.1f   picture: median %6.1f  p90 %6.1f  "
                "max %6.1f  (ms, n=%zu)\n",
                name, percentile(seek, 0.5), percentile(seek, 0.9), percentile(seek, 1),
                percentile(picture, 0.5), percentile(picture, 0.9), percentile(picture, 1), samples.size());
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivara-bench-player VIDEO\n");
        return 2;
    }
    const QString video = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.mp4"));
    if (!dir.isValid() || !QFile::copy(video, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }

    PlayerOptions options;
    options.audioOutput = "null";
    Player player(options);
    PlayerView view;
    view.setPlayer(&player);
    view.resize(772, 460);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    const std::vector<PlayerItem> items = itemsFor(video);
    const std::vector<PlayerItem> copies = itemsFor(copy);
    player.replaceCurrentItem(items[2]);
    if (!QTest::qWaitFor([&] { return player.itemStatus() == Player::ItemStatus::ReadyToPlay; }, 10000))
        return 1;

    Bench bench(player, *view.surface());
    for (bool playing : {false, true}) {
        if (playing)
            player.play();
        else
            player.pause();
        std::vector<Sample> inPlace;
        std::vector<Sample> reopened;
        std::vector<double> pictureBySpeed[std::size(presets)];
        for (int round = 0; round < rounds; ++round) {
            // Every preset after every other one, as clicks would come.
            const std::size_t index = std::size_t(round * 5 + 1) % std::size(presets);
            inPlace.push_back(bench.change(items[index], playing));
            pictureBySpeed[index].push_back(inPlace.back().pictureMs);
            // Another file name forces a new open; then back to the original, also a new open.
            reopened.push_back(bench.change(copies[index], playing));
            bench.change(items[index], playing);
        }
        report(playing ? "in place, playing" : "in place, paused", inPlace);
        report(playing ? "reopened, playing" : "reopened, paused", reopened);
        if (playing) {
            // Playing, the next frame is due one frame interval of the new speed later, and at 4x
            // the machine must decode and draw four times the clip's frame rate.
            std::printf("in place, playing, picture median by new speed:");
            for (std::size_t i = 0; i < std::size(presets); ++i)
                std::printf("  %gx %.1f", presets[i], percentile(pictureBySpeed[i], 0.5));
            std::printf(" (ms)\n");
        }
    }
    return 0;
}
