#pragma once

#include "CancelToken.h"
#include "media/framework/Composition.h"
#include "media/framework/MediaTypes.h"
#include "media/render/MovieWriter.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

enum class ExportPreset { HighestQuality, HEVCHighestQuality };

// What one render writes: the composition's tracks, retimed, into a new movie file.
struct RenderRequest {
    std::shared_ptr<const Composition> composition;
    // How the audio track is retimed. An edit names it per track in its audio mix too; an edit has at
    // most one audio track, so one value says it all.
    TimePitchAlgorithm algorithm = TimePitchAlgorithm::Spectral;
    std::vector<MetadataItem> metadata;
    ExportPreset preset = ExportPreset::HighestQuality;
    FileType fileType = FileType::MPEG4;
    bool optimizeForNetworkUse = true;
    // Renders at a lower scheduling priority than the thread that asked, so that a window stays
    // responsive while the render keeps every core busy.
    bool background = false;
    QString outputPath;
};

// Shared between a render and whoever watches it; every field may be touched from any thread.
struct RenderControl {
    CancelToken cancel;
    std::atomic<bool> exporting{false};
    std::atomic<double> progress{0.0}; // 0 to 1
};

// Writes the request's movie, blocking until it is complete. The render runs as stages, each on its
// own thread: reading the source (SourceReader, on the calling thread), the video (VideoStage: copied,
// or re-encoded on a thread of its own), the sound (AudioStage, on its own thread), and writing
// (MovieWriter, on its own thread). Throws MediaError with the library's message, or StrelError;
// once `control.cancel` is cancelled, every failure is CancelledError. May leave a partial file behind: the
// caller owns the output path and removes it.
void render(const RenderRequest& request, RenderControl& control);
