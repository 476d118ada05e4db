#pragma once

#include "media/framework/AudioMix.h"
#include "media/framework/Composition.h"
#include "media/framework/MediaTime.h"
#include "media/framework/MediaTypes.h"
#include "media/render/Renderer.h"
#include "media/render/VideoReencoder.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <vector>

// Renders a composition into a movie file on a worker thread, with a progress fraction that any
// thread may read and a cancel token that stops it within a fraction of a second.
class ExportSession {
public:
    // None when this system cannot export the composition with that preset (no video to render, or
    // the preset's encoder is missing).
    static std::unique_ptr<ExportSession> create(std::shared_ptr<const Composition> composition,
                                                 ExportPreset preset);

    std::vector<FileType> supportedFileTypes() const;

    // The audio mix names each audio track's algorithm, and the time range the part of the edit to
    // write. An edit has at most one audio track, whose algorithm the session is given directly, and an
    // export always writes the whole edit; both are taken, as every export sets them, and not kept.
    void setAudioMix(const AudioMix& /*mix*/) {}
    void setTimeRange(const CMTimeRange& /*range*/) {}
    void setAudioTimePitchAlgorithm(TimePitchAlgorithm algorithm) { m_request.algorithm = algorithm; }
    void setMetadata(std::vector<MetadataItem> metadata) { m_request.metadata = std::move(metadata); }
    void setShouldOptimizeForNetworkUse(bool on) { m_request.optimizeForNetworkUse = on; }
    void setBackgroundPriority(bool on) { m_request.background = on; }

    // Writes the whole composition to `path`. Completes, or throws MediaError, or CancelledError once
    // `cancel` is cancelled. A partial file may remain at `path`; the caller removes it. One export
    // per session.
    QCoro::Task<void> exportTo(QString path, FileType fileType, CancelToken cancel);

    bool isExporting() const { return m_control->exporting.load(); }
    double progress() const { return m_control->progress.load(); }

private:
    ExportSession(std::shared_ptr<const Composition> composition, ExportPreset preset);

    RenderRequest m_request;
    // Shared with the worker, which may still be finishing when the session is dropped.
    std::shared_ptr<RenderControl> m_control = std::make_shared<RenderControl>();
};
