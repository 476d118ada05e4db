#pragma once

#include "media/framework/MediaTypes.h"
#include "media/framework/TimeMap.h"
#include "media/stretch/Planes.h"

#include <cstdint>
#include <memory>

class SegmentedStretch;

// Retimes planar float audio through the edit's time map, with one of two engines: Spectral keeps the
// pitch (a SegmentedStretch: the shared stretch description, in segments stretched side by side, all
// channels together so that they keep their balance); Varispeed resamples, so the pitch follows the
// speed. Whatever the engine yields, the retimer holds the track to its exact length: in total it
// hands out exactly the frames the map makes of its input (round(input frames × scale) for a uniform
// map), starting on time. No other part of the sound
// stage trims or pads the retimed sound.
//
// Not thread-safe: one thread feeds it and takes its output. `abort` may be called from any thread.
class AudioRetimer {
public:
    // `map` says where each input frame lands, span by span. `expectedInputFrames` (0 when unknown)
    // helps a short track spread over the cores.
    AudioRetimer(int sampleRate, int channels, const FrameMap& map, TimePitchAlgorithm algorithm,
                 std::int64_t expectedInputFrames = 0);
    ~AudioRetimer();
    AudioRetimer(const AudioRetimer&) = delete;
    AudioRetimer& operator=(const AudioRetimer&) = delete;

    // Feeds `frames` frames and appends whatever retimed audio is ready to `out`; what becomes ready
    // while the call waits for the stretch goes to `ready` first.
    void process(const float* const* planes, int frames, Planes& out, const OutputReady& ready = {});
    // Drains the rest; after this the total output is exactly the expected length.
    void finish(Planes& out, const OutputReady& ready = {});

    // Stops the stretching: a call waiting for it throws CancelledError. Any thread may call it.
    void abort();

private:
    class Resampler;

    void produce(const float* const* planes, int frames, bool final, const OutputReady& ready);
    void release(Planes& out, bool final);
    void releaseEarly(const OutputReady& ready);

    FrameMap m_map;
    int m_channels;
    std::unique_ptr<SegmentedStretch> m_stretch; // Spectral
    std::unique_ptr<Resampler> m_resampler;      // Varispeed
    Planes m_pending; // produced but held back so the running total never passes the exact length
    std::int64_t m_inputFrames = 0;
    std::int64_t m_emittedFrames = 0;
};
