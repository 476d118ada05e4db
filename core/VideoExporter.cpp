#include "VideoExporter.h"

#include "EditedVideo.h"
#include "StrelError.h"
#include "media/Asset.h"
#include "media/ExportSession.h"
#include "media/MediaError.h"
#include "media/Worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto progressInterval = std::chrono::milliseconds(150);
constexpr double durationTolerance = 0.25;

struct Plan {
    QString destination;
    QString scratch;
    FileType fileType;
};

// The checks made before anything is written.
Plan planExport(const QUrl& destination, bool replacing) {
    const QString path = destination.toLocalFile();
    const QString extension = QFileInfo(path).suffix().toLower();
    const FileType fileType = extension == QLatin1String("mov") ? FileType::QuickTimeMovie : FileType::MPEG4;
    if (extension != QLatin1String("mp4") && extension != QLatin1String("mov"))
        throw StrelError(StrelError::saveExtension);
    if (QFileInfo::exists(path) && !replacing)
        throw StrelError(StrelError::destinationExists);
    return Plan{path, VideoExporter::scratchPath(path), fileType};
}

} // namespace

void VideoExporter::validate(const AssetInfo& written, const Composition& composition) {
    const auto& tracks = composition.tracks();
    const bool needsAudio = std::any_of(tracks.begin(), tracks.end(), [](const CompositionTrack& t) {
        return t.mediaType == MediaType::Audio && !t.isEmpty();
    });
    const bool hasVideo = !written.tracksWithMediaType(MediaType::Video).empty();
    const bool hasAudio = !written.tracksWithMediaType(MediaType::Audio).empty();
    const double difference = std::abs(written.duration.seconds() - composition.duration().seconds());
    // A copy that lost its sound is lost data too, however right its length.
    if (!hasVideo || (needsAudio && !hasAudio) || !(difference < durationTolerance))
        throw StrelError(StrelError::validationFailed);
}

namespace {

void throwErrno() {
    throw MediaError::fromErrno(errno);
}

void syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throwErrno();
    const int ret = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (ret != 0)
        throw MediaError::fromErrno(error);
}

// Moves the checked scratch file into place, durably: its data reaches the disk before the name
// changes, and the folder's entry after.
void placeFile(const QString& scratch, const QString& destination, bool replacing) {
    syncPath(scratch, O_RDONLY);
    const QByteArray from = QFile::encodeName(scratch);
    const QByteArray to = QFile::encodeName(destination);
    struct stat existing {};
    const bool exists = ::stat(to.constData(), &existing) == 0;
    if (exists && !replacing)
        throw StrelError(StrelError::destinationAppeared);
    if (exists) {
        // One rename swaps the files; the replaced file's permissions carry over.
        if (::chmod(from.constData(), existing.st_mode & 07777) != 0 ||
            ::rename(from.constData(), to.constData()) != 0)
            throwErrno();
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // A file that appeared since the check above is never overwritten.
        if (errno == EEXIST)
            throw StrelError(StrelError::destinationAppeared);
        if (errno != EINVAL && errno != ENOSYS)
            throwErrno();
        // File systems without the flag: a hard link fails on an existing name just the same.
        if (::link(from.constData(), to.constData()) != 0) {
            if (errno == EEXIST)
                throw StrelError(StrelError::destinationAppeared);
            throwErrno();
        }
        ::unlink(from.constData());
    }
    syncPath(QFileInfo(destination).absolutePath(), O_RDONLY | O_DIRECTORY);
}

// Runs the clean-up of every exit once the scratch name is known.
struct Cleanup {
    QString scratch;
    std::shared_ptr<ExportSession>& session;
    std::unique_ptr<QTimer>& monitor;

    ~Cleanup() {
        monitor.reset();
        QFile::remove(scratch);
        session.reset();
    }
};

} // namespace

VideoExporter::VideoExporter() = default;
VideoExporter::~VideoExporter() = default;

QString VideoExporter::scratchPath(const QString& destination) {
    const QFileInfo info(destination);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return info.dir().filePath(QStringLiteral(".kivara-") + uuid + QLatin1Char('.') + info.suffix());
}

QCoro::Task<void> VideoExporter::exportVideo(std::shared_ptr<const EditedVideo> edit, QUrl destination,
                                             bool replacing, std::function<void(double)> progress) {
    m_cancelled = false;
    const Plan plan = planExport(destination, replacing);

    std::unique_ptr<QTimer> monitor;
    Cleanup cleanup{plan.scratch, m_session, monitor};

    const ExportPreset preset =
        edit->usesHEVC() ? ExportPreset::HEVCHighestQuality : ExportPreset::HighestQuality;
    std::shared_ptr<ExportSession> session = ExportSession::create(edit->composition(), preset);
    if (!session)
        throw StrelError(StrelError::cannotExport);
    m_session = session;
    const std::vector<FileType> types = session->supportedFileTypes();
    if (std::find(types.begin(), types.end(), plan.fileType) == types.end())
        throw StrelError(StrelError::unsupportedFileType);

    session->setAudioMix(edit->audioMix());
    session->setTimeRange(CMTimeRange{CMTime::zero(), edit->composition()->duration()});
    session->setAudioTimePitchAlgorithm(edit->algorithm());
    session->setMetadata(edit->metadata());
    session->setShouldOptimizeForNetworkUse(true);

    monitor = std::make_unique<QTimer>();
    monitor->setInterval(progressInterval);
    QObject::connect(monitor.get(), &QTimer::timeout, [session, progress] {
        if (session->isExporting() && progress)
            progress(session->progress());
    });
    monitor->start();

    auto rendering = session->exportTo(plan.scratch, plan.fileType);
    co_await std::move(rendering);

    if (m_cancelled)
        throw CancelledError();

    auto checking = media::runOnWorker([scratch = plan.scratch, composition = edit->composition()] {
        VideoExporter::validate(Asset::probe(scratch), *composition);
    });
    try {
        co_await std::move(checking);
    } catch (...) {
        // Once the user has cancelled, whatever went wrong since is the cancel's doing or no
        // longer matters: the export reads as cancelled.
        if (m_cancelled)
            throw CancelledError();
        throw;
    }

    if (m_cancelled)
        throw CancelledError();

    monitor.reset();
    auto placing = media::runOnWorker([scratch = plan.scratch, target = plan.destination, replacing] {
        placeFile(scratch, target, replacing);
    });
    co_await std::move(placing);

    if (progress)
        progress(1.0);
}

void VideoExporter::cancel() {
    m_cancelled = true;
    if (m_session)
        m_session->cancelExport();
}
