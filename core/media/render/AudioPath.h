#pragma once

#include "media/stretch/AudioRetimer.h"
#include "media/framework/Composition.h"
#include "media/render/FFmpegPtr.h"
#include "media/framework/MediaTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// One audio track on its way from the source to the new movie: decoded, retimed, cut into
// encoder-sized frames, and encoded as AAC at a high bit rate with the source's rate and channels.
//
// decode() and finish() run on one thread; encode() runs on the muxing thread. The two sides share
// only the encoder's settings, which are fixed once the path is made.
class AudioPath {
public:
    // Receives each frame ready for encoding; answers false when the render is stopping.
    using FrameSink = std::function<bool(ff::FramePtr)>;

    // Opens the decoder and encoder and adds the output stream to `output`.
    AudioPath(AVStream* input, const CompositionTrack& track, AVFormatContext* output, TimeScale scale,
              TimePitchAlgorithm algorithm, const std::atomic<bool>& cancel);
    ~AudioPath();

    void decode(const AVPacket* packet, const FrameSink& sink);
    // Drains the decoder and the retimer; the last frame may be short.
    void finish(const FrameSink& sink);

    // Encodes a frame, or flushes the encoder when `frame` is null, and hands each packet, already in
    // the output stream's time base, to `write`.
    void encode(AVFrame* frame, const std::function<void(AVPacket*)>& write);

    // Stops the retiming at once: a decode() or finish() waiting for it throws. Any thread may call it.
    void abort();

private:
    void receiveFrames(const FrameSink& sink);
    void retime(const AVFrame* frame, const FrameSink& sink);
    void convert(const AVFrame* frame);
    int takeFrames(int available);
    void queue(const AudioRetimer::Planes& out, bool final, const FrameSink& sink);
    void throwIfCancelled() const;

    AVStream* m_input;
    AVStream* m_output = nullptr;
    CMTime m_trackEnd;
    TimeScale m_scale;
    TimePitchAlgorithm m_algorithm;
    const std::atomic<bool>& m_cancel;

    ff::CodecContextPtr m_decoder;
    ff::CodecContextPtr m_encoder;
    ff::FramePtr m_frame = ff::makeFrame();
    ff::SwrPtr m_resampler;
    std::mutex m_retimerMutex; // m_retimer's creation against abort() from another thread
    bool m_aborted = false;
    std::unique_ptr<AudioRetimer> m_retimer;
    AudioRetimer::Planes m_pending;   // retimed, not yet a whole encoder frame
    AudioRetimer::Planes m_converted; // the last decoded frame in the encoder's format
    std::int64_t m_nextPts = 0;
    std::int64_t m_framesLeft = -1; // unlimited until the track's end is known
};

// Opens a decoder for a stream with the stream's own parameters, on `threads` threads (0: as many as
// suit the machine).
ff::CodecContextPtr openDecoder(const AVStream* stream, int threads = 0);
