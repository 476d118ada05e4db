#pragma once

#include "media/framework/Composition.h"
#include "media/framework/MediaTypes.h"
#include "media/render/BoundedQueue.h"
#include "media/render/FFmpegPtr.h"
#include "media/stretch/AudioRetimer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MovieWriter;

// The sound stage of a render: the edit's audio track on its way from the source to the new movie,
// decoded, brought to the encoder's rate and layout, retimed (AudioRetimer), cut into encoder-sized
// blocks, and encoded as AAC at a high bit rate with the source's rate and channels.
//
// Made on the render's thread before the header is written (it adds the output stream). `take` and
// `end` run on the reading thread, `run` is the sound's own thread, and `encode` runs on the writing
// thread: the two sides share only the encoder's settings, fixed once the stage is made.
class AudioStage {
public:
    AudioStage(AVStream* input, const CompositionTrack& track, AVFormatContext* output, const TimeMap& map,
               TimePitchAlgorithm algorithm);
    ~AudioStage();

    // From the reading thread: the next packet of the source's audio stream; false once the render is
    // stopping.
    bool take(ff::PacketPtr packet) { return m_packets.push(std::move(packet)); }
    void end() { m_packets.finish(); }

    // The sound's thread: decodes and retimes until `end`, hands each block to `writer`, and tells it
    // when the sound has ended. Throws CancelledError once aborted.
    void run(MovieWriter& writer);

    // On the writing thread: encodes a block, or flushes the encoder when `frame` is null, and hands
    // each packet, already in the output stream's time base, to `write`.
    void encode(AVFrame* frame, const std::function<void(AVPacket*)>& write);

    // Stops the stage at once: `take` gives up and `run`, waiting for the stretch or for packets,
    // throws. Any thread.
    void abort();

private:
    void decode(const AVPacket* packet);
    void finish();
    void retime(const AVFrame* frame);
    void startRetiming(const AVFrame* first);
    const float* const* toEncoderFormat(const AVFrame* frame, int& frames);
    int convert(const std::uint8_t** in, int frames);
    void flushConverter();
    void throwIfAborted();
    void feed(const float* const* planes, int frames);
    int takeFrames(int available);
    void queue(const Planes& out, bool final);

    AVStream* m_input;
    AVStream* m_output = nullptr;
    CMTime m_trackEnd;
    TimeMap m_map;
    TimePitchAlgorithm m_algorithm;
    MovieWriter* m_writer = nullptr; // while `run` runs
    BoundedQueue<ff::PacketPtr> m_packets{128};

    ff::CodecContextPtr m_decoder;
    ff::CodecContextPtr m_encoder;
    ff::FramePtr m_frame = ff::makeFrame();

    // Decoded sound in another format than the encoder's goes through a converter made for that
    // format; a stream that changes format half-way gets a new one, after the old one has given back
    // the samples it held.
    ff::SwrPtr m_converter;
    struct InputFormat {
        int format = -1;
        int rate = 0;
        AVChannelLayout layout{};
    } m_converterInput;
    Planes m_converted;
    std::vector<const float*> m_convertedPlanes;

    std::mutex m_retimerMutex; // m_retimer's creation against abort() from another thread
    bool m_aborted = false;
    std::unique_ptr<AudioRetimer> m_retimer;
    Planes m_pending; // retimed, not yet a whole encoder frame
    std::int64_t m_nextPts = 0;
    std::int64_t m_framesLeft = -1; // unlimited until the track's end is known
};
