#pragma once

#include "media/framework/MediaTime.h"
#include "media/framework/PlayerItem.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class SpeedFollower;
struct mpv_event;
struct mpv_handle;

// mpv's client handle. The player and the view that renders it share it, because mpv requires the
// render context to be freed before the handle: whichever of them lets go last destroys it.
using MpvHandle = std::shared_ptr<mpv_handle>;

struct PlayerOptions {
    // "libmpv" draws into a PlayerView; "null" plays without a picture.
    QByteArray videoOutput = "libmpv";
    // Empty lets mpv pick the sound device; "null" plays silently.
    QByteArray audioOutput;
    // Further mpv options set before mpv starts, for tests and benchmarks (capturing the sound).
    std::vector<std::pair<QByteArray, QByteArray>> extraOptions;
};

// Plays one PlayerItem at a time with libmpv: the item's source file at the edit's speed, its audio
// stretched as the export stretches it. Every time taken or reported is on the edit's timeline: the
// source's time through the edit's time map (divided by the speed when the edit is uniform). Where
// the map plays pauses faster than speech, the speed follows it span by span (SpeedFollower).
//
// GUI thread only. mpv's own threads only post a wake-up to this object; mpv's events are read on
// the GUI thread and re-emitted as the signals below. Do not delete the player from a slot of its
// own signals (use deleteLater).
class Player : public QObject {
    Q_OBJECT

public:
    enum class ItemStatus { Unknown, ReadyToPlay, Failed };
    Q_ENUM(ItemStatus)

    // Sets LC_NUMERIC to "C" for the whole process, as libmpv requires: make the player after the
    // QApplication, which sets the locale from the environment. Throws std::runtime_error with
    // mpv's message when mpv cannot start.
    explicit Player(PlayerOptions options = {}, QObject* parent = nullptr);
    ~Player() override;

    const std::optional<PlayerItem>& currentItem() const { return m_item; }
    // The new item starts at time zero unless a seek follows in the same turn of the event loop.
    // An item of the file already open only changes the speed and the audio stretch of what plays:
    // the file is not read again, so a seek that follows shows the new speed at once.
    void replaceCurrentItem(std::optional<PlayerItem> item);

    ItemStatus itemStatus() const;
    // mpv's text for why the current item failed; empty unless the status is Failed.
    const QString& itemError() const { return m_file.error; }

    // Zero without an item; the item's duration once playback has reached its end.
    CMTime currentTime() const;
    // The current item's duration; invalid without an item.
    CMTime itemDuration() const;

    // Moves to exactly `time` (zero tolerance): the picture shows the first frame that starts at
    // or after it (mpv allows 5 ms). `completion` runs later on the GUI thread, once: true when
    // that frame is ready, false when a newer seek, a new item or a failure came first. A seek to
    // the frame already showing, or to the position currentTime gave less than half a second ago
    // while playback went on, finishes at once and playback simply goes on: that is what makes a
    // new speed of the same file show immediately.
    void seek(CMTime time, std::function<void(bool finished)> completion);
    // Back to the start with mpv's default precision.
    void seekToZero();

    // 0 while paused, 1 while playing. Playback pauses by itself at the end of the item.
    double rate() const;
    void setRate(double rate);
    void play() { setRate(1); }
    void pause() { setRate(0); }
    // What a play button does: pauses while playing; otherwise plays, from the start when the item
    // has reached its end.
    void togglePlayback();

    // The caption file shown over the picture, on the source's timeline as such files are written
    // (so it follows the edit's speed and its time map as the picture does); empty for none. Applies
    // from now on, to the file open too.
    void setCaptionFile(const QString& path);
    const QString& captionFile() const { return m_captionFile; }

    // For the view's render context.
    const MpvHandle& handle() const { return m_handle; }
    // How long mpv's sound takes from its stretch to the ear, as last measured while following a map
    // whose pauses play faster; 0 before.
    double outputDelay() const;
    // The view reports whether its render context exists. With mpv's render-API output a file is
    // opened with its picture only while it does, because mpv drops the video of a file opened
    // without one; a file open when the context goes is opened again, at the same place, when a new
    // one comes.
    void setVideoOutputAttached(bool attached);
    // The view reports whether a render context is on its way (the view is on screen and OpenGL
    // works). While one is coming a file waits for it; otherwise the file plays without a picture,
    // so that opening and seeking always finish, and is opened again with its picture, at the same
    // place, once a render context exists.
    void setVideoOutputAvailable(bool available);

signals:
    // New values only, including the pause at the end of the item.
    void rateChanged(double rate);
    void itemStatusChanged(Player::ItemStatus status, const QString& error);
    void currentItemChanged();
    // The current time moved: playback, a finished seek, the end of the item.
    void positionChanged();

private:
    // Where the current item's file is in its life. Written only by the transitions below.
    enum class FileStage {
        Closed,          // no item, or its file was closed
        AwaitingPicture, // a render context is on its way: the file is opened once it is there
        Opening,         // mpv opens `entryId`
        Loaded,          // mpv has read it: seeks go to mpv
        Failed,          // mpv could not open or play it
    };
    struct FileState {
        FileStage stage = FileStage::Closed;
        // mpv's playlist entry for the item, while Opening or Loaded.
        std::int64_t entryId = 0;
        // Opened without its picture, for want of a render context; while Opening or Loaded.
        bool withoutPicture = false;
        // mpv's text, while Failed.
        QString error;
    };

    struct PendingSeek {
        std::uint64_t id = 0;
        double sourceSeconds = 0;
        bool exact = true;
        std::function<void(bool)> completion;
        bool sent = false;
        bool acknowledged = false; // mpv has taken the command; the next restart is this seek's
    };

    static void onWakeup(void* context);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void onFileLoaded();
    void onFileEnded(std::int64_t entryId, int reason, int error);
    void onPlaybackRestart();
    void onSeekReply(std::uint64_t id, int error);

    void applyPlaybackSettings(const PlayerItem& item);
    void openFile();
    void startSeek(double sourceSeconds, bool exact, std::function<void(bool)> completion);
    void sendSeek();
    void finishSeek(bool finished);

    // The file's transitions; each tells listeners when the item's status changes with it.
    void enterFile(FileState next);
    void fileClosed();
    void fileAwaitingPicture();
    void fileOpening(std::int64_t entryId, bool withoutPicture);
    void fileLoaded();
    void fileFailed(const QString& error);
    // mpv has the item's file open or on its way: a new item of the same file needs no new opening.
    bool fileInMpv() const;
    // mpv's playlist entry `entryId` is the current item's file, opening or loaded.
    bool isCurrentEntry(std::int64_t entryId) const;

    void reopenAtCurrentPlace();
    void addCaptions();
    // Keeps mpv's speed on the item's time map: following what is heard while playback runs, at the
    // current place while it stands.
    void followSpeeds();

    // Whether an exact seek to `sourceSeconds` can be left out: mpv shows that frame now, or, for
    // the first seek into a new item of the same file, playback has only gone on from there.
    bool canStayAt(double sourceSeconds) const;

    MpvHandle m_handle;
    SpeedFollower* m_speeds = nullptr;
    // With mpv's render-API output, a picture needs a render context; the view reports whether one
    // exists and whether one is on its way.
    bool m_needsVideoOutput = false;
    bool m_videoOutputAttached = false;
    bool m_videoOutputAvailable = false;
    std::atomic<bool> m_drainPosted{false};

    std::optional<PlayerItem> m_item;
    std::optional<TimePitchAlgorithm> m_appliedAlgorithm;
    QString m_captionFile;
    FileState m_file;
    // The entry that mpv's latest start-file event named: later file events belong to it.
    std::int64_t m_eventEntryId = 0;

    std::optional<PendingSeek> m_seek;
    std::uint64_t m_nextSeekId = 1;
    // Where the current item is (in source seconds) until mpv has caught up with a seek or a new
    // item; mpv's own clock still shows the old place meanwhile.
    std::optional<double> m_positionOverride;
    bool m_startAtZeroPending = false;
    double m_lastRate = 0;
    // A new item of the file already playing, not yet sought into: its first seek carries over the
    // position its caller read before the change, which playback may have passed since.
    bool m_carryOverPending = false;
    std::chrono::steady_clock::time_point m_replacedAt;

    // mpv's observed properties as it last reported them (its pause also as last set here), so that
    // reading them never waits for mpv's core.
    bool m_paused = true;
    std::optional<double> m_timePos;
    bool m_eofReached = false;
};
