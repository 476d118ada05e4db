#include "VideoSource.h"

#include "EditedVideo.h"
#include "StrelError.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

VideoSource::VideoSource(QUrl url)
    : m_url(std::move(url))
    , m_asset(m_url.toLocalFile())
{
}

QCoro::Task<std::shared_ptr<VideoSource>> VideoSource::load(QUrl url)
{
    std::shared_ptr<VideoSource> source(new VideoSource(std::move(url)));

    const QString extension = QFileInfo(source->m_url.path()).suffix().toLower();
    if (extension != QLatin1String("mp4") && extension != QLatin1String("mov") &&
        extension != QLatin1String("m4v"))
        throw StrelError(StrelError::unsupportedExtension);

    auto loading = source->m_asset.load();
    const std::shared_ptr<const AssetInfo> info = co_await std::move(loading);
    if (info->hasProtectedContent)
        throw StrelError(StrelError::protectedContent);

    const std::vector<AssetTrack> videoTracks = info->tracksWithMediaType(MediaType::Video);
    if (videoTracks.size() != 1)
        throw StrelError(StrelError::notOneVideoTrack);
    source->m_video = videoTracks.front();

    const auto& formats = source->m_video.formatDescriptions;
    source->m_usesHEVC = std::find(formats.begin(), formats.end(), fourCC("hvc1")) != formats.end();

    source->m_audio = info->tracksWithMediaType(MediaType::Audio);
    if (source->m_audio.size() >= 2)
        throw StrelError(StrelError::multipleAudioTracks);

    const bool hasCaptions = std::any_of(info->tracks.begin(), info->tracks.end(), [](const AssetTrack& t) {
        return t.mediaType == MediaType::Subtitle || t.mediaType == MediaType::Text ||
               t.mediaType == MediaType::ClosedCaption;
    });
    if (hasCaptions)
        throw StrelError(StrelError::hasCaptions);

    source->m_hasAudio = !source->m_audio.empty();

    source->m_duration = info->duration;
    if (!source->m_duration.isNumeric() || !(source->m_duration.seconds() > 0))
        throw StrelError(StrelError::noReadableDuration);

    source->m_transform = source->m_video.preferredTransform;
    const CGSize shown = source->m_transform.applyToSize(source->m_video.naturalSize);
    source->m_displaySize = CGSize{std::abs(shown.width), std::abs(shown.height)};

    source->m_metadata = info->metadata;
    co_return source;
}

QCoro::Task<std::shared_ptr<EditedVideo>> VideoSource::edit(Speed speed, bool preservePitch) const
{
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
            throw StrelError(StrelError::cannotPrepare);
        const CMTimeRange overlap = CMTimeRange::intersection(sourceTrack.timeRange, whole);
        if (overlap.duration > CMTime::zero())
            composition->insertTimeRange(trackID, overlap, overlap.start);
        if (sourceTrack.mediaType == MediaType::Video)
            composition->setPreferredTransform(trackID, m_transform);
        if (sourceTrack.mediaType == MediaType::Audio)
            audioMix.inputParameters.push_back(AudioMixInputParameters{trackID, algorithm});
    }

    const double factor = 1.0 / speed.value();
    const Speed::Fraction exact = speed.fraction();
    composition->scaleTimeRange(whole, m_duration.multipliedBy(factor), TimeScale{exact.den, exact.num});

    co_return std::make_shared<EditedVideo>(std::move(composition), std::move(audioMix), algorithm, m_metadata,
                                            m_url, speed, m_usesHEVC);
}
