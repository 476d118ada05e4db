#pragma once

#include "media/framework/Composition.h"
#include "media/render/BoundedQueue.h"
#include "media/render/FFmpegPtr.h"
#include "media/render/PictureFormat.h"
#include "media/render/StreamRetiming.h"

#include <atomic>
#include <memory>
#include <unordered_map>

class MovieWriter;
enum class ExportPreset;

// The video stage's other way, for video that cannot be copied: decoded, given its retimed times,
// and encoded again (H.264, or HEVC for the HEVC preset) with the source's picture format, colours
// and bit depth. Above the frame-rate limit only the frames that fall on the source's own steady rate
// are kept.
//
// Made on the render's thread, while the output's header is not yet written; `take` and `end` run on
// the reading thread; `run` is the encoding thread of its own, which hands packets to the writer.
class VideoReencoder {
public:
    struct Settings {
        ExportPreset preset;
        TimeMap map;
        TimeScale pace;          // the chosen speed's, which the nominal frame rate follows
        bool keepEveryFrame;     // false (only for a uniform map): only frames on the steady rate are kept
        std::int64_t trackEnd;   // where the edit's range of the track ends, in the source's time base
        double nominalFrameRate; // of the source; 0 when unknown
        CMTime steadyFrameDuration;
    };

    // Opens the decoder and the encoder and sets `out` up for the encoded stream.
    VideoReencoder(AVFormatContext* input, AVStream* in, AVStream* out, const AVOutputFormat* container,
                   const Settings& settings, MovieWriter& writer);
    ~VideoReencoder();

    // From the reading thread: queues a packet to decode; false once the render is stopping.
    bool take(ff::PacketPtr packet) { return m_packets.push(std::move(packet)); }
    void end() { m_packets.finish(); }

    // The encoding thread: decodes and encodes until `end`, then drains both codecs and tells the
    // writer the video has ended.
    void run();

    // Makes `take` and `run` give up at once. Any thread.
    void abort() {
        m_aborted.store(true);
        m_packets.abort();
    }

private:
    void receiveFrames(AVFrame* frame);
    bool placeFrame(AVFrame* frame, std::int64_t ts);
    void encode(AVFrame* frame);

    AVStream* m_in;
    AVStream* m_out;
    const AVOutputFormat* m_container;
    Settings m_settings;
    StreamRetiming m_retiming;
    MovieWriter& m_writer;

    ff::CodecContextPtr m_decoder;
    ff::CodecContextPtr m_encoder;
    std::unique_ptr<media::FrameConverter> m_converter;
    AVRational m_outputFrameRate{0, 1}; // when only the frames on the steady rate are kept
    std::int64_t m_lastPts = AV_NOPTS_VALUE;
    std::unordered_map<std::int64_t, std::int64_t> m_frameDurations; // by pts, until the packet is out
    BoundedQueue<ff::PacketPtr> m_packets{32};
    std::atomic<bool> m_aborted{false};
};

// The encoder an export preset re-encodes video with, or null when this system lacks it.
const AVCodec* videoEncoderFor(ExportPreset preset);
