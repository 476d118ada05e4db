/*
 * Opens a local video file and checks it in a fixed order: the extension, then the facts of its
 * tracks and duration, then a trial decode of its first picture on a worker. The constructor is
 * private, so a source comes out of load() only after validate() has filled every field the later
 * calls read. Each edit copies the video track and any audio track into a new Composition and
 * scales it by the speed's fraction turned over, or retimes it through a silence plan.
 * findPauses() measures the sound's levels on a worker.
 */
#include "VideoSource.h"

#include "EditedVideo.h"
#include "StrelError.h"
#include "media/framework/Worker.h"
#include "media/silence/LevelPass.h"
#include "media/silence/Pauses.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// m_asset is built from m_url, so m_url must be declared before it, as it is in the header.
VideoSource::VideoSource(QUrl url)
    : m_url(std::move(url))
    , m_asset(m_url.toLocalFile()) {}

// Coroutine bodies here stay thin glue around plain functions: GCC 12 mishandles temporaries that
// live across a suspension or a co_return, so the real work never happens inside the coroutine.
QCoro::Task<std::shared_ptr<VideoSource>> VideoSource::load(QUrl url) {
    // The constructor is private, so std::make_shared cannot reach it and the object is made with
    // new.
    std::shared_ptr<VideoSource> source(new VideoSource(std::move(url)));
    // The extension check reads only the url, so a wrongly named file is refused before any of it
    // is read.
    source->checkExtension();
    auto loading = source->m_asset.load();
    const std::shared_ptr<const AssetInfo> info = co_await std::move(loading);
    source->validate(*info);
    // Last, as the dearest check: a video whose first picture cannot be decoded can be neither
    // previewed nor saved, and is refused now rather than after a whole export.
    auto decoding = media::runOnWorker([path = source->m_asset.path(), video = source->m_video] {
        return Asset::firstPictureDecodes(path, video);
    });
    const bool decodes = co_await std::move(decoding);
    if (!decodes)
        throw StrelError(StrelError::cannotPrepare());
    co_return source;
}

void VideoSource::checkExtension() const {
    // The suffix is lowercased, so "clip.MOV" passes; a name with no suffix gives an empty string
    // and is refused.
    const QString extension = QFileInfo(m_url.path()).suffix().toLower();
    if (extension != QLatin1String("mp4") && extension != QLatin1String("mov") &&
        extension != QLatin1String("m4v"))
        throw StrelError(StrelError::unsupportedExtension());
}

void VideoSource::validate(const AssetInfo& info) {
    if (info.hasProtectedContent)
        throw StrelError(StrelError::protectedContent());

    // The checks run in this order, so a file that breaks several rules reports the first one it
    // reaches.
    const std::vector<AssetTrack> videoTracks = info.tracksWithMediaType(MediaType::Video);
    if (videoTracks.size() != 1)
        throw StrelError(StrelError::notOneVideoTrack());
    m_video = videoTracks.front();

    const auto& formats = m_video.formatDescriptions;
    // HEVC is recognised by an "hvc1" entry among the video track's format descriptions.
    m_usesHEVC = std::find(formats.begin(), formats.end(), fourCC("hvc1")) != formats.end();

    m_audio = info.tracksWithMediaType(MediaType::Audio);
    // Two or more audio tracks are refused, so m_audio holds zero or one track from here on.
    if (m_audio.size() >= 2)
        throw StrelError(StrelError::multipleAudioTracks());

    const bool hasCaptions = std::any_of(info.tracks.begin(), info.tracks.end(), [](const AssetTrack& t) {
        return t.mediaType == MediaType::Subtitle || t.mediaType == MediaType::Text ||
               t.mediaType == MediaType::ClosedCaption;
    });
    if (hasCaptions)
        throw StrelError(StrelError::hasCaptions());

    m_hasAudio = !m_audio.empty();

    m_duration = info.duration;
    // Refuses a duration that is not numeric, zero or negative.
    if (!m_duration.isNumeric() || !(m_duration.seconds() > 0))
        throw StrelError(StrelError::noReadableDuration());

    m_transform = m_video.preferredTransform;
    const CGSize shown = m_transform.applyToSize(m_video.naturalSize);
    // A rotating transform can swap width and height and make either one negative; the absolute
    // values give the size as shown, e.g. a quarter turn of 1920×1080 gives 1080×1920.
    m_displaySize = CGSize{std::abs(shown.width), std::abs(shown.height)};

    m_metadata = info.metadata;
}

QCoro::Task<std::shared_ptr<EditedVideo>> VideoSource::edit(Speed speed, bool preservePitch) const {
    // Both overloads build the edit at once in makeEdit; the null pointer means no silence plan.
    std::shared_ptr<EditedVideo> edited = makeEdit(speed, preservePitch, nullptr);
    co_return edited;
}

QCoro::Task<std::shared_ptr<EditedVideo>> VideoSource::edit(Speed speed, bool preservePitch,
                                                            SilenceSpeedup silences) const {
    std::shared_ptr<EditedVideo> edited = makeEdit(speed, preservePitch, &silences);
    co_return edited;
}

QCoro::Task<std::shared_ptr<const silence::Pauses>> VideoSource::findPauses(CancelToken cancel) const {
    std::shared_ptr<const silence::Pauses> pauses;
    // Without sound there is nothing to measure: the null result says so, and no worker is
    // started.
    if (m_audio.empty())
        co_return pauses;
    // Only the first audio track is measured, which validate() leaves as the only one.
    auto finding = media::runOnWorker([path = m_asset.path(), track = m_audio.front(), cancel] {
        return std::make_shared<const silence::Pauses>(
            silence::findPauses(silence::measureLevels(path, track, cancel)));
    });
    pauses = co_await std::move(finding);
    co_return pauses;
}

double VideoSource::frameRate() const {
    const CMTime steady = m_video.steadyFrameDuration;
    if (steady.isNumeric() && steady.value > 0)
        return double(steady.timescale) / double(steady.value);
    return m_video.nominalFrameRate;
}

std::shared_ptr<EditedVideo> VideoSource::makeEdit(Speed speed, bool preservePitch,
                                                   const SilenceSpeedup* silences) const {
    // The natural size is the displayed size, because the source's transform is set again on the
    // video track below.
    auto composition = std::make_shared<Composition>(m_asset.path());
    composition->setNaturalSize(m_displaySize);

    const TimePitchAlgorithm algorithm =
        preservePitch ? TimePitchAlgorithm::Spectral : TimePitchAlgorithm::Varispeed;

    std::vector<AssetTrack> carried{m_video};
    carried.insert(carried.end(), m_audio.begin(), m_audio.end());

    AudioMix audioMix;
    const CMTimeRange whole{CMTime::zero(), m_duration};
    for (const AssetTrack& sourceTrack : carried) {
        const int trackID = composition->addTrack(sourceTrack);
        if (trackID == 0)
            throw StrelError(StrelError::cannotPrepare());
        // Only the part of the track inside [0, duration] is copied, at its own start time, so a
        // track that begins late keeps its offset.
        const CMTimeRange overlap = CMTimeRange::intersection(sourceTrack.timeRange, whole);
        if (overlap.duration > CMTime::zero())
            composition->insertTimeRange(trackID, overlap, overlap.start);
        if (sourceTrack.mediaType == MediaType::Video)
            composition->setPreferredTransform(trackID, m_transform);
        if (sourceTrack.mediaType == MediaType::Audio)
            audioMix.inputParameters.push_back(AudioMixInputParameters{trackID, algorithm});
    }

    // The speed's one exact fraction, turned over: every length of the edit comes from it.
    const Speed::Fraction exact = speed.fraction();
    // The pace is the speed's fraction turned over: a speed of 3/2 gives 2/3, so a 90 s source
    // lasts 60 s.
    const TimeScale pace{exact.den, exact.num};
    SilenceResult result;
    if (silences) {
        SilenceSpeedup request = *silences;
        if (m_audio.empty())
            request.pauses = nullptr;
        SilencePlan plan = planSilences(speed, request, frameRate());
        result = plan.result;
        composition->retime(whole, std::move(plan.map), pace);
        // saved is the length the speed alone would give less the retimed length, e.g. 60 s − 52 s
        // = 8 s.
        result.saved = pace.scaled(m_duration) - composition->duration();
    } else {
        // Without silences the whole range is scaled by the pace, and result keeps its default
        // value.
        composition->scaleTimeRange(whole, pace);
    }

    return std::make_shared<EditedVideo>(std::move(composition), std::move(audioMix), algorithm, m_metadata,
                                         m_url, speed, m_usesHEVC, result);
}
