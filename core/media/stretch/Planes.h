#pragma once

#include <functional>
#include <vector>

// Planar float audio: one vector of samples per channel, all of the same length.
using Planes = std::vector<std::vector<float>>;

// Called while a call that retimes audio waits for the stretch, each time retimed audio has become
// ready: the caller may take it from the planes it is handed (and encode it while the rest is being
// stretched) rather than when the call returns.
using OutputReady = std::function<void(Planes& ready)>;
