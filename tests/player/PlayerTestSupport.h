#pragma once

#include "BlockingWait.h"
#include "EditedVideo.h"
#include "Player.h"
#include "VideoSource.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <QUrl>

#include <mpv/client.h>

#include <memory>
#include <optional>

inline QString playerFixture(const char* name) {
    return QStringLiteral(KIVARA_PLAYER_FIXTURES "/") + QLatin1String(name);
}

// The item the editor would make: the file loaded and checked by the core, then retimed.
inline PlayerItem itemFor(const QString& path, double speed, bool preservePitch) {
    const std::shared_ptr<VideoSource> source = blockingWait(VideoSource::load(QUrl::fromLocalFile(path)));
    return blockingWait(source->edit(Speed(speed), preservePitch))->playerItem();
}

// An item for a file the core never checked, such as one that cannot play.
inline PlayerItem unvettedItem(const QString& path) {
    PlayerItem item;
    item.composition = std::make_shared<Composition>(path);
    return item;
}

inline PlayerOptions silentHeadless() {
    PlayerOptions options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    return options;
}

// Plays without a picture and writes the sound, as raw samples in `format` ("s16", "float") with
// `channels` ("mono", "stereo") at `rate`, into `file` instead of a sound device; `untimed` plays as
// fast as mpv can.
inline PlayerOptions capturingSound(const QString& file, const char* format, const char* channels, int rate,
                                    bool untimed = false) {
    PlayerOptions options;
    options.videoOutput = "null";
    options.audioOutput = "pcm";
    options.extraOptions = {{"ao-pcm-file", QFile::encodeName(file)},
                            {"ao-pcm-waveheader", "no"},
                            {"audio-format", format},
                            {"audio-channels", channels},
                            {"audio-samplerate", QByteArray::number(rate)}};
    if (untimed)
        options.extraOptions.emplace_back("untimed", "yes");
    return options;
}

// The completion's result, or nothing when it did not come within the time.
inline std::optional<bool> seekAndWait(Player& player, double seconds) {
    auto result = std::make_shared<std::optional<bool>>();
    player.seek(CMTime::fromSeconds(seconds, 600), [result](bool finished) { *result = finished; });
    (void)QTest::qWaitFor([&] { return result->has_value(); }, 5000);
    return *result;
}

inline bool waitForStatus(Player& player, Player::ItemStatus status) {
    return QTest::qWaitFor([&] { return player.itemStatus() == status; }, 5000);
}

// mpv's own view of what plays, independent of the player's arithmetic.
inline double mpvDouble(const Player& player, const char* name) {
    double value = -1;
    mpv_get_property(player.handle().get(), name, MPV_FORMAT_DOUBLE, &value);
    return value;
}

inline std::int64_t mpvInteger(const Player& player, const char* name) {
    std::int64_t value = -1;
    mpv_get_property(player.handle().get(), name, MPV_FORMAT_INT64, &value);
    return value;
}

inline QByteArray mpvString(const Player& player, const char* name) {
    char* value = mpv_get_property_string(player.handle().get(), name);
    const QByteArray result(value ? value : "");
    mpv_free(value);
    return result;
}
