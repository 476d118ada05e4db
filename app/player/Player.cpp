#include "Player.h"

#include "CaptionFormats.h"
#include "MpvNames.h"
#include "Speed.h"
#include "SpeedFollower.h"
#include "media/stretch/TimeStretch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <mpv/client.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

void check(int status, const char* what) {
    if (status < 0)
        throw std::runtime_error(std::string("mpv: ") + what + ": " + mpv_error_string(status));
}

MpvHandle createHandle(const PlayerOptions& options) {
    mpv_handle* raw = mpv_create();
    if (!raw)
        throw std::runtime_error("mpv could not be created");
    MpvHandle handle(raw, mpv_terminate_destroy);

    namespace N = MpvName;
    const std::pair<const char*, const char*> fixed[] = {
        {N::idle, N::yes},
        // At the end of the item mpv pauses on the last frame instead of closing the file.
        {N::keepOpen, N::yes},
        {N::pause, N::yes},
        {N::inputDefaultBindings, N::no},
        {N::inputVoKeyboard, N::no},
        {N::onScreenController, N::no},
        {N::youtubeDl, N::no},
        // The preview shows what the export writes: no side files and no subtitles but the captions
        // it is given (setCaptionFile).
        {N::subtitleAuto, N::no},
        {N::audioFileAuto, N::no},
        {N::coverArtAuto, N::no},
        {N::subtitleTrack, N::no},
        // Only the movie demuxer reads the file, as when it was checked; a file that turns out to
        // be a playlist or refers to other files is never followed.
        {N::demuxer, N::lavf},
        {N::demuxerLavfFormat, N::movDemuxer},
        {N::accessReferences, N::no},
        // Decoding stays in software, so the render context need not probe GPU decoders.
        {N::hardwareDecodingInterop, N::no},
        {N::audioClientName, "Kivara"},
    };
    for (const auto& [name, value] : fixed)
        check(mpv_set_option_string(raw, name, value), name);
    check(mpv_set_option_string(raw, N::videoOutput, options.videoOutput.constData()), N::videoOutput);
    if (!options.audioOutput.isEmpty())
        check(mpv_set_option_string(raw, N::audioOutput, options.audioOutput.constData()), N::audioOutput);
    for (const auto& [name, value] : options.extraOptions)
        check(mpv_set_option_string(raw, name.constData(), value.constData()), name.constData());
    check(mpv_initialize(raw), "initialize");
    return handle;
}

// Completions run from the event loop, never inside the call that ends them, and still run when
// the player is gone by then.
void complete(std::function<void(bool)> completion, bool finished) {
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), finished] { completion(finished); }, Qt::QueuedConnection);
}

} // namespace

Player::Player(PlayerOptions options, QObject* parent)
    : QObject(parent) {
    // libmpv parses and prints numbers with the C locale and refuses to start under another one.
    std::setlocale(LC_NUMERIC, "C");
    m_handle = createHandle(options);
    m_speeds = new SpeedFollower(m_handle, this);
    m_needsVideoOutput = options.videoOutput == MpvName::renderApiOutput;

    mpv_handle* h = m_handle.get();
    mpv_observe_property(h, 0, MpvName::pause, MPV_FORMAT_FLAG);
    mpv_observe_property(h, 0, MpvName::timePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, 0, MpvName::eofReached, MPV_FORMAT_FLAG);
    // Captions are added once the file is open and before its tracks are chosen.
    mpv_hook_add(h, 0, MpvName::preloadedHook, 0);
    mpv_set_wakeup_callback(h, &Player::onWakeup, this);
}

Player::~Player() {
    mpv_handle* h = m_handle.get();
    // mpv calls the wake-up callback under a lock that this takes: none runs after it returns.
    mpv_set_wakeup_callback(h, nullptr, nullptr);
    finishSeek(false);
    // The view may keep the handle a little longer; nothing should be heard meanwhile.
    const char* args[] = {MpvName::stop, nullptr};
    mpv_command(h, args);
}

void Player::onWakeup(void* context) {
    // Runs on one of mpv's threads: only post.
    auto* self = static_cast<Player*>(context);
    if (!self->m_drainPosted.exchange(true))
        QMetaObject::invokeMethod(self, &Player::drainEvents, Qt::QueuedConnection);
}

void Player::drainEvents() {
    // Cleared first, so that a wake-up during the drain posts another one.
    m_drainPosted = false;
    for (;;) {
        const mpv_event* event = mpv_wait_event(m_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

// Each case copies what it needs before emitting: a slot that runs a nested event loop may drain
// again, which frees the event.
void Player::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        const QByteArray name(property->name);
        const bool flag = property->format == MPV_FORMAT_FLAG && *static_cast<const int*>(property->data);
        if (name == MpvName::pause) {
            if (property->format != MPV_FORMAT_FLAG)
                break;
            m_paused = flag;
            const double rate = flag ? 0 : 1;
            if (rate != m_lastRate) {
                m_lastRate = rate;
                followSpeeds();
                emit rateChanged(rate);
            }
            break;
        }
        if (name == MpvName::timePos) {
            const bool known = property->format == MPV_FORMAT_DOUBLE &&
                               std::isfinite(*static_cast<const double*>(property->data));
            m_timePos = known ? std::optional(*static_cast<const double*>(property->data)) : std::nullopt;
        } else if (name == MpvName::eofReached) {
            m_eofReached = flag;
        }
        emit positionChanged();
        break;
    }
    case MPV_EVENT_START_FILE:
        m_eventEntryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (isCurrentEntry(m_eventEntryId))
            onFileLoaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        onFileEnded(end->playlist_entry_id, end->reason, end->error);
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (isCurrentEntry(m_eventEntryId))
            onPlaybackRestart();
        break;
    case MPV_EVENT_COMMAND_REPLY:
        onSeekReply(event.reply_userdata, event.error);
        break;
    case MPV_EVENT_HOOK: {
        const auto* hook = static_cast<const mpv_event_hook*>(event.data);
        if (!m_captionFile.isEmpty() && isCurrentEntry(m_eventEntryId))
            addCaptions();
        mpv_hook_continue(m_handle.get(), hook->id);
        break;
    }
    default:
        break;
    }
}

void Player::onFileLoaded() {
    fileLoaded();
    if (m_seek && !m_seek->sent)
        sendSeek();
}

void Player::onFileEnded(std::int64_t entryId, int reason, int error) {
    if (!isCurrentEntry(entryId))
        return;
    m_positionOverride.reset();
    finishSeek(false);
    if (reason == MPV_END_FILE_REASON_ERROR)
        fileFailed(QString::fromUtf8(mpv_error_string(error)));
    else
        fileClosed();
    emit positionChanged();
}

void Player::onPlaybackRestart() {
    // A restart that comes before mpv has taken the latest seek ends an earlier seek or the
    // opening of the file, not this one.
    if (!m_seek || !m_seek->acknowledged)
        return;
    // mpv may report the new time after the restart; till then it is the seek's target.
    m_timePos = m_seek->sourceSeconds;
    m_positionOverride.reset();
    finishSeek(true);
    followSpeeds();
    emit positionChanged();
}

void Player::onSeekReply(std::uint64_t id, int error) {
    if (!m_seek || m_seek->id != id)
        return;
    if (error >= 0) {
        m_seek->acknowledged = true;
        return;
    }
    m_positionOverride.reset();
    finishSeek(false);
    emit positionChanged();
}

void Player::replaceCurrentItem(std::optional<PlayerItem> item) {
    const bool sameFile = item && m_item && fileInMpv() && item->sourcePath() == m_item->sourcePath();
    // A seek into the previous item no longer applies.
    finishSeek(false);
    m_item = std::move(item);
    m_positionOverride.reset();
    m_startAtZeroPending = false;
    m_carryOverPending = sameFile;
    m_replacedAt = std::chrono::steady_clock::now();

    if (!m_item) {
        m_speeds->setMap(std::nullopt);
        if (m_file.stage == FileStage::Opening || m_file.stage == FileStage::Loaded) {
            const char* args[] = {MpvName::stop, nullptr};
            mpv_command(m_handle.get(), args);
        }
        fileClosed();
    } else {
        applyPlaybackSettings(*m_item);
        if (sameFile) {
            // mpv's clock shows the old place until the new item's first seek is done.
            m_positionOverride = 0;
            // Starting at zero is deferred to the next turn of the event loop: the usual caller
            // seeks right away, and one seek shows the new speed sooner than two.
            m_startAtZeroPending = true;
            QMetaObject::invokeMethod(
                this,
                [this, serial = m_item->serial] {
                    if (m_startAtZeroPending && m_item && m_item->serial == serial)
                        startSeek(0, true, {});
                },
                Qt::QueuedConnection);
        } else {
            openFile();
        }
    }
    emit currentItemChanged();
    emit positionChanged();
}

void Player::applyPlaybackSettings(const PlayerItem& item) {
    mpv_handle* h = m_handle.get();
    // Rubber Band reads this much further into the source than the sound it hands on, as measured on
    // a talk with ticks in its pauses (tests/player/PreviewSilencesTest): its start pad of 2048 frames
    // and mpv's block of as many, at 48 kHz. A new speed applies from there.
    constexpr double stretchLookahead = 4096.0 / 48000;
    m_speeds->setMap(item.composition->timeMap(),
                     item.audioTimePitchAlgorithm == TimePitchAlgorithm::Spectral ? stretchLookahead : 0);
    if (m_appliedAlgorithm == item.audioTimePitchAlgorithm)
        return; // a new filter chain would interrupt the sound
    switch (item.audioTimePitchAlgorithm) {
    case TimePitchAlgorithm::Spectral: {
        // The export's own stretch, as the core describes it, so that the preview sounds as the saved
        // file will. Rubber Band takes the speed from mpv and keeps the pitch over the whole speed
        // range, where mpv's built-in stretcher would mute.
        static const std::string stretch = timestretch::previewFilter();
        mpv_set_property_string(h, MpvName::audioPitchCorrection, MpvName::yes);
        mpv_set_property_string(h, MpvName::audioFilters, stretch.c_str());
        break;
    }
    case TimePitchAlgorithm::Varispeed:
        // Without pitch correction mpv resamples, so the pitch follows the speed.
        mpv_set_property_string(h, MpvName::audioFilters, "");
        mpv_set_property_string(h, MpvName::audioPitchCorrection, MpvName::no);
        break;
    }
    m_appliedAlgorithm = item.audioTimePitchAlgorithm;
}

void Player::openFile() {
    const bool withoutPicture = m_needsVideoOutput && !m_videoOutputAttached;
    // A render context on its way is worth waiting for: opening twice would cost more.
    if (withoutPicture && m_videoOutputAvailable) {
        fileAwaitingPicture();
        return;
    }
    const QByteArray path = QFile::encodeName(QFileInfo(m_item->sourcePath()).absoluteFilePath());
    const char* args[] = {MpvName::loadfile, path.constData(), MpvName::replace,
                          withoutPicture ? MpvName::withoutVideo : nullptr, nullptr};
    mpv_node result{};
    const int status = mpv_command_ret(m_handle.get(), args, &result);
    if (status < 0) {
        m_positionOverride.reset();
        finishSeek(false);
        fileFailed(QString::fromUtf8(mpv_error_string(status)));
        return;
    }
    std::int64_t entryId = 0;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (qstrcmp(map->keys[i], MpvName::playlistEntryId) == 0 &&
                map->values[i].format == MPV_FORMAT_INT64)
                entryId = map->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    fileOpening(entryId, withoutPicture);
}

void Player::setCaptionFile(const QString& path) {
    if (path == m_captionFile)
        return;
    m_captionFile = path;
    // The file is opened again to take them, or leave them, as any file opened from now on does.
    if (m_item && fileInMpv())
        reopenAtCurrentPlace();
}

void Player::addCaptions() {
    // Only the movie demuxer may read what is opened (see createHandle): for this one file, the
    // demuxer of its own format reads it instead, named by its extension.
    const std::optional<captions::CaptionFormat> caption =
        captions::formatOfExtension(QFileInfo(m_captionFile).suffix());
    if (!caption)
        return;
    const char* format = nullptr;
    switch (*caption) {
    case captions::CaptionFormat::SubRip:
        format = MpvName::srtDemuxer;
        break;
    case captions::CaptionFormat::WebVTT:
        format = MpvName::webvttDemuxer;
        break;
    case captions::CaptionFormat::SubStationAlpha:
        format = MpvName::assDemuxer;
        break;
    }
    mpv_handle* h = m_handle.get();
    const QByteArray path = QFile::encodeName(m_captionFile);
    mpv_set_property_string(h, MpvName::demuxerLavfFormat, format);
    const char* args[] = {MpvName::subAdd, path.constData(), MpvName::select, nullptr};
    mpv_command(h, args);
    mpv_set_property_string(h, MpvName::demuxerLavfFormat, MpvName::movDemuxer);
}

void Player::setVideoOutputAttached(bool attached) {
    m_videoOutputAttached = attached;
    if (!m_needsVideoOutput || !m_item)
        return;
    switch (m_file.stage) {
    case FileStage::AwaitingPicture:
        if (attached)
            openFile();
        break;
    case FileStage::Opening:
    case FileStage::Loaded:
        // mpv drops the open file's video with the render context, and the whole file when it has
        // no sound; a file opened without its picture gets it only by being opened again.
        if (attached == m_file.withoutPicture)
            reopenAtCurrentPlace();
        break;
    case FileStage::Closed:
    case FileStage::Failed:
        break;
    }
}

void Player::setVideoOutputAvailable(bool available) {
    m_videoOutputAvailable = available;
    if (!available && m_file.stage == FileStage::AwaitingPicture && m_item)
        openFile();
}

void Player::reopenAtCurrentPlace() {
    // A seek still on its way is simply made again once the file is open.
    if (!m_seek) {
        const double here = m_item->sourceSeconds(currentTime());
        m_seek = PendingSeek{m_nextSeekId++, here, true, {}};
        m_positionOverride = here;
    }
    m_seek->sent = false;
    m_seek->acknowledged = false;
    const char* args[] = {MpvName::stop, nullptr};
    mpv_command(m_handle.get(), args);
    openFile();
}

CMTime Player::currentTime() const {
    if (!m_item)
        return CMTime::zero();
    if (m_positionOverride)
        return m_item->itemTime(*m_positionOverride);
    const bool loaded = m_file.stage == FileStage::Loaded;
    if (loaded && m_eofReached)
        return itemDuration();
    if (!loaded || !m_timePos)
        return CMTime::zero();
    return std::min(m_item->itemTime(*m_timePos), itemDuration());
}

CMTime Player::itemDuration() const {
    return m_item ? m_item->duration() : CMTime::invalid();
}

void Player::seek(CMTime time, std::function<void(bool finished)> completion) {
    if (!m_item || !time.isNumeric()) {
        complete(std::move(completion), false);
        return;
    }
    startSeek(m_item->sourceSeconds(time), true, std::move(completion));
}

void Player::seekToZero() {
    if (m_item)
        startSeek(0, false, {});
}

void Player::togglePlayback() {
    if (rate() != 0) {
        pause();
        return;
    }
    if (m_item && currentTime() >= itemDuration())
        seekToZero();
    play();
}

void Player::startSeek(double sourceSeconds, bool exact, std::function<void(bool)> completion) {
    m_startAtZeroPending = false;
    // A file that failed to open never loads: the seek ends now rather than wait for it.
    if (m_file.stage == FileStage::Failed) {
        finishSeek(false);
        complete(std::move(completion), false);
        return;
    }
    const bool mpvSettled = !(m_seek && m_seek->sent);
    finishSeek(false);
    const double target = std::max(sourceSeconds, 0.0);
    const bool loaded = m_file.stage == FileStage::Loaded;
    const bool stay = exact && mpvSettled && loaded && canStayAt(target);
    m_carryOverPending = false;
    if (stay) {
        // mpv would decode from the last key frame and stall the sound only to show the frame it
        // shows now. A new speed of the same file simply plays on from here instead.
        m_positionOverride.reset();
        followSpeeds();
        complete(std::move(completion), true);
        emit positionChanged();
        return;
    }
    m_seek = PendingSeek{m_nextSeekId++, target, exact, std::move(completion)};
    m_positionOverride = target;
    // mpv stretches the sound from the target on at the speed it finds when it gets there.
    m_speeds->standAt(target);
    // A file still opening takes the seek once it is loaded.
    if (loaded)
        sendSeek();
    emit positionChanged();
}

void Player::sendSeek() {
    // mpv reports the command's reply and the seek's restart in the order they happen, so the
    // reply tells which restart is this seek's.
    const QByteArray target = QByteArray::number(m_seek->sourceSeconds, 'f', 6);
    const char* args[] = {MpvName::seek, target.constData(),
                          m_seek->exact ? MpvName::absoluteExact : MpvName::absolute, nullptr};
    if (mpv_command_async(m_handle.get(), m_seek->id, args) < 0) {
        m_positionOverride.reset();
        finishSeek(false);
        return;
    }
    m_seek->sent = true;
}

void Player::finishSeek(bool finished) {
    if (!m_seek)
        return;
    std::function<void(bool)> completion = std::move(m_seek->completion);
    m_seek.reset();
    complete(std::move(completion), finished);
}

double Player::rate() const {
    return m_paused ? 0 : 1;
}

void Player::setRate(double rate) {
    int paused = rate == 0 ? 1 : 0;
    // Setting a property is synchronous: once it returns, mpv is paused or playing as asked, and
    // its report of the change follows.
    if (mpv_set_property(m_handle.get(), MpvName::pause, MPV_FORMAT_FLAG, &paused) >= 0)
        m_paused = paused != 0;
}

Player::ItemStatus Player::itemStatus() const {
    switch (m_file.stage) {
    case FileStage::Closed:
    case FileStage::AwaitingPicture:
    case FileStage::Opening:
        return ItemStatus::Unknown;
    case FileStage::Loaded:
        return ItemStatus::ReadyToPlay;
    case FileStage::Failed:
        return ItemStatus::Failed;
    }
    return ItemStatus::Unknown;
}

bool Player::fileInMpv() const {
    switch (m_file.stage) {
    case FileStage::AwaitingPicture:
    case FileStage::Opening:
    case FileStage::Loaded:
        return true;
    case FileStage::Closed:
    case FileStage::Failed:
        return false;
    }
    return false;
}

bool Player::isCurrentEntry(std::int64_t entryId) const {
    return (m_file.stage == FileStage::Opening || m_file.stage == FileStage::Loaded) &&
           entryId == m_file.entryId;
}

void Player::enterFile(FileState next) {
    const ItemStatus before = itemStatus();
    const QString error = m_file.error;
    m_file = std::move(next);
    if (itemStatus() != before || m_file.error != error)
        emit itemStatusChanged(itemStatus(), m_file.error);
}

void Player::fileClosed() {
    enterFile({});
}

void Player::fileAwaitingPicture() {
    enterFile({FileStage::AwaitingPicture, 0, false, {}});
}

void Player::fileOpening(std::int64_t entryId, bool withoutPicture) {
    enterFile({FileStage::Opening, entryId, withoutPicture, {}});
}

void Player::fileLoaded() {
    FileState loaded = m_file;
    loaded.stage = FileStage::Loaded;
    enterFile(std::move(loaded));
}

void Player::fileFailed(const QString& error) {
    enterFile({FileStage::Failed, 0, false, error});
}

void Player::followSpeeds() {
    if (!m_item)
        return;
    if (rate() != 0 && !m_seek)
        m_speeds->follow();
    else if (!m_seek)
        m_speeds->standAt(m_item->sourceSeconds(currentTime()));
}

double Player::outputDelay() const {
    return m_speeds->outputDelay();
}

bool Player::canStayAt(double sourceSeconds) const {
    // mpv's exact seek shows the first frame that starts at most 5 ms before its target.
    constexpr double frameSlack = 0.005;
    // A caller that read the position, made a new item and seeks to the same moment of the source
    // does so within this time; playback went on meanwhile.
    constexpr double readingLag = 0.5;
    // The fastest mpv ever plays: the fastest speed, which pauses played faster never pass either.
    constexpr double highestSpeed = Speed::maximum;
    if (!m_timePos || m_eofReached)
        return false;
    const double position = *m_timePos;
    if (std::abs(position - sourceSeconds) < frameSlack)
        return true;
    if (!m_carryOverPending || rate() == 0)
        return false;
    const double sinceReplaced =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_replacedAt).count();
    // Source seconds that playback covers in the lag, at the faster of the two speeds mpv may have
    // played at meanwhile (the new one is set already; the previous is at most the highest).
    const double covered = readingLag * highestSpeed;
    return sinceReplaced < readingLag && sourceSeconds <= position + frameSlack &&
           position - sourceSeconds < covered;
}
