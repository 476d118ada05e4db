#include "VideoExporter.h"

#include "EditedVideo.h"
#include "ScratchFile.h"
#include "StrelError.h"
#include "captions/CaptionSaving.h"
#include "media/framework/Asset.h"
#include "media/framework/ExportSession.h"
#include "media/framework/MediaError.h"
#include "media/framework/Worker.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

constexpr auto progressInterval = std::chrono::milliseconds(150);

// Whether two durations differ by less than a quarter of a second, compared exactly: the edit's
// length is an exact fraction of the source's, and so is what the file says.
bool withinAQuarterSecond(const CMTime& a, const CMTime& b) {
    if (!a.isNumeric() || !b.isNumeric())
        return false;
    const WideInt difference = WideInt(a.value) * b.timescale - WideInt(b.value) * a.timescale;
    return 4 * (difference < 0 ? -difference : difference) < WideInt(a.timescale) * b.timescale;
}

struct Plan {
    QString destination;
    FileType fileType;
};

// The checks made before anything is written.
Plan planExport(const QUrl& destination, bool replacing) {
    const QString path = destination.toLocalFile();
    const QString extension = QFileInfo(path).suffix().toLower();
    const FileType fileType = extension == QLatin1String("mov") ? FileType::QuickTimeMovie : FileType::MPEG4;
    if (extension != QLatin1String("mp4") && extension != QLatin1String("mov"))
        throw StrelError(StrelError::saveExtension());
    if (QFileInfo::exists(path) && !replacing)
        throw StrelError(StrelError::destinationExists());
    return Plan{path, fileType};
}

} // namespace

void VideoExporter::validate(const AssetInfo& written, const Composition& composition) {
    const auto& tracks = composition.tracks();
    const bool needsAudio = std::any_of(tracks.begin(), tracks.end(), [](const CompositionTrack& t) {
        return t.mediaType == MediaType::Audio && !t.isEmpty();
    });
    const bool hasVideo = !written.tracksWithMediaType(MediaType::Video).empty();
    const bool hasAudio = !written.tracksWithMediaType(MediaType::Audio).empty();
    // A copy that lost its sound is lost data too, however right its length.
    if (!hasVideo || (needsAudio && !hasAudio) ||
        !withinAQuarterSecond(written.duration, composition.duration()))
        throw StrelError(StrelError::validationFailed());
}

namespace {

// Runs the clean-up of every exit once the export has begun.
struct Cleanup {
    std::unique_ptr<ScratchFile>& scratch;
    std::unique_ptr<captions::CaptionSaving>& captions;
    std::shared_ptr<ExportSession>& session;
    std::unique_ptr<QTimer>& monitor;

    ~Cleanup() {
        monitor.reset();
        scratch.reset();  // removes the file unless it was placed
        captions.reset(); // and theirs
        session.reset();
    }
};

} // namespace

VideoExporter::VideoExporter() = default;
VideoExporter::~VideoExporter() = default;

QCoro::Task<void> VideoExporter::exportVideo(std::shared_ptr<const EditedVideo> edit, QUrl destination,
                                             bool replacing, std::function<void(double)> progress) {
    auto exporting = exportVideo(std::move(edit), std::move(destination), replacing, std::move(progress), {});
    co_await std::move(exporting);
}

QCoro::Task<std::vector<CaptionOutcome>> VideoExporter::exportVideo(std::shared_ptr<const EditedVideo> edit,
                                                                    QUrl destination, bool replacing,
                                                                    std::function<void(double)> progress,
                                                                    std::vector<CaptionFile> captions) {
    m_cancel = CancelToken();
    const CancelToken cancel = m_cancel;
    const Plan plan = planExport(destination, replacing);

    std::unique_ptr<QTimer> monitor;
    std::unique_ptr<ScratchFile> scratch;
    std::unique_ptr<captions::CaptionSaving> captionSaving;
    std::shared_ptr<ExportSession> session;
    Cleanup cleanup{scratch, captionSaving, session, monitor};

    const ExportPreset preset =
        edit->usesHEVC() ? ExportPreset::HEVCHighestQuality : ExportPreset::HighestQuality;
    session = ExportSession::create(edit->composition(), preset);
    if (!session)
        throw StrelError(StrelError::cannotExport());
    const std::vector<FileType> types = session->supportedFileTypes();
    if (std::find(types.begin(), types.end(), plan.fileType) == types.end())
        throw StrelError(StrelError::unsupportedFileType());

    session->setAudioMix(edit->audioMix());
    session->setTimeRange(CMTimeRange{CMTime::zero(), edit->composition()->duration()});
    session->setAudioTimePitchAlgorithm(edit->algorithm());
    session->setMetadata(edit->metadata());
    session->setShouldOptimizeForNetworkUse(true);
    session->setBackgroundPriority(m_backgroundPriority);

    monitor = std::make_unique<QTimer>();
    monitor->setInterval(progressInterval);
    QObject::connect(monitor.get(), &QTimer::timeout, [session, progress] {
        if (session->isExporting() && progress)
            progress(session->progress());
    });
    monitor->start();

    // The worker is given no share in the scratch files: their clean-up must not wait for the worker's.
    // The captions are read and retimed first: saved in place of the source, they replace the very
    // files they are read from.
    scratch = std::make_unique<ScratchFile>();
    captionSaving = std::make_unique<captions::CaptionSaving>(std::move(captions), plan.destination);
    auto creating = media::runOnWorker([file = scratch.get(), target = plan.destination,
                                        saving = captionSaving.get(), composition = edit->composition()] {
        file->create(target);
        saving->prepare(composition->timeMap());
    });
    co_await std::move(creating);
    auto rendering = session->exportTo(scratch->path(), plan.fileType, cancel);
    co_await std::move(rendering);
    cancel.throwIfCancelled();

    auto checking = media::runOnWorker([path = scratch->path(), composition = edit->composition()] {
        const AssetInfo written = Asset::probe(path);
        VideoExporter::validate(written, *composition);
        // Copied video is only as good as the source's: a damaged one may not decode at all, or carry
        // times that the new file cannot hold, so that its frames would go back in time.
        const AssetTrack video = written.tracksWithMediaType(MediaType::Video).front();
        if (!Asset::firstPictureDecodes(path, video) || !Asset::framesMoveForward(path, video))
            throw StrelError(StrelError::validationFailed());
    });
    try {
        co_await std::move(checking);
    } catch (...) {
        // Once the user has cancelled, whatever went wrong since is the cancel's doing or no
        // longer matters: the export reads as cancelled.
        cancel.throwIfCancelled();
        throw;
    }
    cancel.throwIfCancelled();

    monitor.reset();
    auto placing =
        media::runOnWorker([file = scratch.get(), target = plan.destination, replacing,
                            saving = captionSaving.get()] { saving->place(file->place(target, replacing)); });
    co_await std::move(placing);

    if (progress)
        progress(1.0);
    co_return captionSaving->outcomes();
}
