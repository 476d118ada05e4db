#pragma once

#include "media/framework/Composition.h"
#include "media/framework/MediaTypes.h"

#include <functional>
#include <memory>
#include <vector>

// Retimes planar float audio by the composition's time scale: Spectral keeps the pitch (the shared
// stretch description, in segments stretched side by side on the stretch pool, each stretcher holding
// all channels together so that they keep their balance); Varispeed resamples, so the pitch follows the
// speed. In total it yields exactly round(input frames × scale) frames, starting on time: the
// stretchers' start-up delay is compensated.
//
// Not thread-safe: one thread feeds it and takes its output. `abort` may be called from any thread.
class AudioRetimer {
public:
    using Planes = std::vector<std::vector<float>>; // one vector per channel

    // `expectedInputFrames` (0 when unknown) helps a short track spread over the stretch pool.
    AudioRetimer(int sampleRate, int channels, TimeScale scale, TimePitchAlgorithm algorithm,
                 std::int64_t expectedInputFrames = 0);
    ~AudioRetimer();
    AudioRetimer(const AudioRetimer&) = delete;
    AudioRetimer& operator=(const AudioRetimer&) = delete;

    // Receives retimed audio that became ready while a call waited for the stretch, ahead of what
    // the call appends to its `out`, so that it can be encoded while the rest is being stretched.
    using EarlyOutput = std::function<void(Planes&)>;

    // Feeds `frames` frames and appends whatever retimed audio is ready to `out`.
    void process(const float* const* planes, int frames, Planes& out, const EarlyOutput& early = {});
    // Drains the rest; after this the total output is exactly the expected length.
    void finish(Planes& out, const EarlyOutput& early = {});

    // Stops the stretching: a call waiting for it throws CancelledError. Any thread may call it.
    void abort();

private:
    class Engine;
    class Stretch;
    class Resample;

    void release(Planes& out, bool final);
    void releaseEarly(const EarlyOutput& early);

    TimeScale m_scale;
    int m_channels;
    std::unique_ptr<Engine> m_engine;
    Planes m_pending; // produced but held back so the running total never passes the exact length
    std::int64_t m_inputFrames = 0;
    std::int64_t m_emittedFrames = 0;
};
