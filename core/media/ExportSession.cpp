/*
 * Builds an export only when the composition has at least one non-empty video track and the preset
 * has a video encoder. Each export copies the stored request, adds the output path and file type,
 * and renders it on a worker thread while the caller awaits.
 */
#include "ExportSession.h"

#include "Worker.h"

std::unique_ptr<ExportSession> ExportSession::create(std::shared_ptr<const Composition> composition,
                                                     ExportPreset preset) {
    const auto& tracks = composition->tracks();
    const bool hasVideo = std::any_of(tracks.begin(), tracks.end(), [](const CompositionTrack& t) {
        return t.mediaType == MediaType::Video && !t.isEmpty();
    });
    if (!hasVideo || !videoEncoderFor(preset))
        return nullptr;
    return std::unique_ptr<ExportSession>(new ExportSession(std::move(composition), preset));
}

ExportSession::ExportSession(std::shared_ptr<const Composition> composition, ExportPreset preset)
    : m_timeRange{CMTime::zero(), composition->duration()} {
    m_request.composition = std::move(composition);
    m_request.preset = preset;
}

std::vector<FileType> ExportSession::supportedFileTypes() const {
    // Audio is always encoded as AAC and video that a container cannot hold is re-encoded, so both
    // containers take every composition.
    return {FileType::MPEG4, FileType::QuickTimeMovie};
}

QCoro::Task<void> ExportSession::exportTo(QString path, FileType fileType) {
    RenderRequest request = m_request;
    request.outputPath = std::move(path);
    request.fileType = fileType;
    // The worker holds its own shared_ptr copy, so the control outlives the session if the session
    // is destroyed first.
    std::shared_ptr<RenderControl> control = m_control;
    control->exporting.store(true);
    auto work = media::runOnWorker([request = std::move(request), control] {
        struct Done {
            RenderControl& control;
            // Runs when render returns or throws, so the exporting flag is always cleared.
            ~Done() { control.exporting.store(false); }
        } done{*control};
        render(request, *control);
    });
    co_await std::move(work);
}
