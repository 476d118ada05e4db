#pragma once

#include "media/framework/Asset.h"
#include "media/silence/Pauses.h"

#include <QString>

#include <atomic>

namespace silence {

// The level windows last 10 ms: short enough to place a pause's edges within a window of a word's, long
// enough to hold a cycle of a man's voice.
constexpr double levelWindow = 0.01;

// Decodes `track`, an audio track of the movie at `path` as Asset::probe found it, once, and measures
// its levels (SoundLevels). Only the levels are kept: about 1.4 MB for an hour.
//
// Blocks; run it on a worker thread. A long track is cut into as many parts as the machine has cores
// (at most `maxParts`; 0 chooses), decoded side by side on threads of their own. `cancel` may be set
// from any thread: the pass then stops within a packet or a blocking read and throws CancelledError.
// Damaged packets are skipped, as the render skips them. Throws MediaError when the file cannot be
// read, no longer holds the track, or ends before its index says.
//
// Cost: decoding the track; the levels add little. An hour of stereo AAC takes about 2.5 s of CPU, which
// two parts spread over two cores (bench/silence).
SoundLevels measureLevels(const QString& path, const AssetTrack& track, const std::atomic<bool>& cancel,
                          int maxParts = 0);

} // namespace silence
