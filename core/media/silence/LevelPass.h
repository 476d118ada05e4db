#pragma once

#include "CancelToken.h"
#include "media/framework/Asset.h"
#include "media/silence/Pauses.h"

#include <QString>

namespace silence {

// The level windows last 10 ms: short enough to place a pause's edges within a window of a word's, long
// enough to hold a cycle of a man's voice. findPauses judges them three at a time.
constexpr double levelWindow = 0.01;

// Decodes `track`, an audio track of the movie at `path` as Asset::probe found it, once, and measures
// its levels (SoundLevels). Only the levels are kept: about 1.4 MB for an hour.
//
// Blocks: run it on a worker thread, never the GUI thread. Passes over the same or other files may run
// at once; each opens the file for itself. A track of a minute or more is cut into as many parts as the
// machine has cores (at most four, or `maxParts` when it is not 0), decoded side by side on threads of
// the pass's own, which it joins before it returns. `cancel` may be cancelled from any thread: the pass then
// stops within a packet or a blocking read and throws CancelledError. Damaged packets are skipped, as
// the render skips them. Throws MediaError when the file cannot be read, no longer holds the track, or
// ends before its index says.
//
// Cost: decoding the track, which is nearly all of it. An hour of stereo AAC takes 2.1–2.5 s of CPU,
// less than ffmpeg's own decoding of it, and two parts spread it over two cores (bench/silence).
SoundLevels measureLevels(const QString& path, const AssetTrack& track, const CancelToken& cancel,
                          int maxParts = 0);

} // namespace silence
