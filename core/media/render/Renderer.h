#pragma once

#include "media/framework/AudioMix.h"
#include "media/framework/Composition.h"
#include "media/framework/MediaTypes.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

enum class ExportPreset { HighestQuality, HEVCHighestQuality };
enum class FileType { MPEG4, QuickTimeMovie };

// What one render writes: the composition's tracks, retimed, into a new movie file.
struct RenderRequest {
    std::shared_ptr<const Composition> composition;
    AudioMix audioMix;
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

// Shared between a render and whoever watches it; both fields may be touched from any thread.
struct RenderControl {
    std::atomic<bool> cancel{false};
    std::atomic<bool> exporting{false};
    std::atomic<double> progress{0.0}; // 0 to 1
};

// Writes the request's movie, blocking until it is complete. Video is copied packet by packet with
// exactly scaled timestamps when the codec fits the container and the retimed rate stays at or under
// 120 frames per second, and re-encoded otherwise; audio is decoded, retimed and encoded as AAC.
// Uses threads of its own for audio, video encoding and muxing. Throws MediaError with the library's
// message; once `control.cancel` is set, every failure is CancelledError. May leave a partial file
// behind: the caller owns the output path and removes it.
void render(const RenderRequest& request, RenderControl& control);

// The encoder an export preset re-encodes video with, or null when this system lacks it.
const struct AVCodec* videoEncoderFor(ExportPreset preset);
