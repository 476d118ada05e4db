#include "media/silence/LevelPass.h"

#include "StrelError.h"
#include "media/framework/MediaError.h"
#include "media/render/AudioPath.h"
#include "media/render/InputFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace silence {

namespace {

constexpr std::int64_t noFrame = std::numeric_limits<std::int64_t>::max();
// Parts shorter than this are not worth a second opening of the file and decoder.
constexpr double shortestPart = 30;
constexpr int partsLimit = 4;
// Packets decoded before a part's first frame so that the decoder has what it overlaps with: AAC needs
// one, MP3's bit reservoir and Opus's pre-roll a few.
constexpr int warmUpPackets = 8;
constexpr double silentLevel = -120;

// A part whose seek landed after its first frame; the pass then reads the track in one part.
struct MisplacedPart {};

// Sums of squares over one window and channel. Eight lanes let the compiler use vector instructions,
// which a single running sum forbids; a window is short enough for single precision.
template <typename Sample, typename Scale>
double sumOfSquares(const Sample* samples, int count, int stride, Scale scale) {
    float lanes[8] = {};
    int i = 0;
    if (stride == 1) {
        for (; i + 8 <= count; i += 8) {
            for (int lane = 0; lane < 8; ++lane) {
                const float v = scale(samples[i + lane]);
                lanes[lane] += v * v;
            }
        }
    }
    float rest = 0;
    for (; i < count; ++i) {
        const float v = scale(samples[std::size_t(i) * std::size_t(stride)]);
        rest += v * v;
    }
    double sum = rest;
    for (const float lane : lanes)
        sum += lane;
    return sum;
}

// The levels of one stretch of the track, [from, to) on the movie's window grid.
class LevelMeter {
public:
    LevelMeter(int channels, int windowFrames, std::int64_t from, std::int64_t to)
        : m_sums(std::size_t(channels), 0.0)
        , m_window(windowFrames)
        , m_from(from)
        , m_to(to) {}

    std::int64_t from() const { return m_from; }
    std::int64_t next() const { return m_next; }
    bool reachedEnd() const { return m_next != noFrame && m_next >= m_to; }

    // Adds the samples of `frame`, whose first sample is frame `position` of the track (noFrame when
    // its timestamp is unknown); a part's first frames may start before the part, which cuts them off.
    void add(const AVFrame* frame, std::int64_t position) {
        if (m_from == noFrame) {
            // The track starts with its first decoded sample, where the render has it start.
            position = position == noFrame ? 0 : std::max<std::int64_t>(position, 0);
            m_from = position;
        }
        if (m_next == noFrame) {
            // A part decodes from a little before its first frame: landing after it, or nowhere known,
            // would leave a hole.
            if (position == noFrame || position > m_from)
                throw MisplacedPart();
            if (position + frame->nb_samples <= m_from)
                return;
            m_next = m_from;
        } else {
            position = m_next; // counted on from here, like the render, whatever the timestamps say
        }
        int offset = int(std::clamp<std::int64_t>(m_next - position, 0, frame->nb_samples));
        while (offset < frame->nb_samples && m_next < m_to) {
            const std::int64_t windowEnd = (floorDiv(m_next, m_window) + 1) * m_window;
            const int count =
                int(std::min({std::int64_t(frame->nb_samples - offset), windowEnd - m_next, m_to - m_next}));
            accumulate(frame, offset, count);
            offset += count;
            m_next += count;
            m_filled += count;
            if (m_next == windowEnd)
                closeWindow();
        }
    }

    std::vector<float> finish() {
        if (m_filled > 0)
            closeWindow();
        return std::move(m_levels);
    }

private:
    static std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }

    void accumulate(const AVFrame* frame, int offset, int count) {
        const int channels = frame->ch_layout.nb_channels;
        if (std::size_t(channels) > m_sums.size())
            m_sums.resize(std::size_t(channels), 0.0);
        const auto format = AVSampleFormat(frame->format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        for (int c = 0; c < channels; ++c) {
            const std::size_t start =
                planar ? std::size_t(offset) : std::size_t(offset) * std::size_t(channels) + std::size_t(c);
            const uint8_t* plane = frame->extended_data[planar ? c : 0];
            const int stride = planar ? 1 : channels;
            double sum = 0;
            switch (av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_FLT:
                sum = sumOfSquares(reinterpret_cast<const float*>(plane) + start, count, stride,
                                   [](float v) { return v; });
                break;
            case AV_SAMPLE_FMT_DBL:
                sum = sumOfSquares(reinterpret_cast<const double*>(plane) + start, count, stride,
                                   [](double v) { return float(v); });
                break;
            case AV_SAMPLE_FMT_S16:
                sum = sumOfSquares(reinterpret_cast<const std::int16_t*>(plane) + start, count, stride,
                                   [](std::int16_t v) { return float(v) * (1.0f / 32768); });
                break;
            case AV_SAMPLE_FMT_S32:
                sum = sumOfSquares(reinterpret_cast<const std::int32_t*>(plane) + start, count, stride,
                                   [](std::int32_t v) { return float(v) * (1.0f / 2147483648.0f); });
                break;
            case AV_SAMPLE_FMT_S64:
                sum = sumOfSquares(reinterpret_cast<const std::int64_t*>(plane) + start, count, stride,
                                   [](std::int64_t v) { return float(double(v) / 9223372036854775808.0); });
                break;
            case AV_SAMPLE_FMT_U8:
                sum = sumOfSquares(plane + start, count, stride,
                                   [](std::uint8_t v) { return (float(v) - 128) * (1.0f / 128); });
                break;
            default:
                throw MediaError(AVERROR_PATCHWELCOME);
            }
            m_sums[std::size_t(c)] += sum;
        }
    }

    // A pause is where every channel is quiet, so a window is as loud as its loudest channel.
    void closeWindow() {
        const double loudest = *std::max_element(m_sums.begin(), m_sums.end());
        const double meanSquare = loudest / m_filled;
        m_levels.push_back(float(std::max(silentLevel, 10 * std::log10(std::max(meanSquare, 1e-30)))));
        std::fill(m_sums.begin(), m_sums.end(), 0.0);
        m_filled = 0;
    }

    std::vector<double> m_sums;
    int m_window;
    std::int64_t m_from; // noFrame: the first decoded sample
    std::int64_t m_to;
    std::int64_t m_next = noFrame;
    int m_filled = 0;
    std::vector<float> m_levels;
};

// One part of the track, read from its own opening of the file.
struct Part {
    std::int64_t from = noFrame; // the part's first frame; noFrame: the track's first sample
    std::int64_t to = noFrame;   // its end; noFrame: wherever the sound ends
    std::int64_t seekTimestamp = AV_NOPTS_VALUE;
    int firstPacket = 0; // the index entry the part reads first
    bool isLast = true;

    std::vector<float> levels;
    std::int64_t first = 0;
    std::int64_t end = 0;
};

class PartReader {
public:
    PartReader(const QString& path, const AssetTrack& track, const std::atomic<bool>& cancel,
               const std::atomic<bool>& stop)
        : m_path(path)
        , m_cancel(cancel)
        , m_stop(stop) {
        m_interrupter.abort = &cancel;
        m_interrupter.stop = &stop;
        m_input = media::openMovieFile(path, &m_interrupter);
        m_stream = streamForTrack(m_input.get(), track);
        if (m_stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            throw MediaError(AVERROR_STREAM_NOT_FOUND);
        // The demuxer then steps over the other tracks' samples without reading them.
        for (unsigned i = 0; i < m_input->nb_streams; ++i) {
            if (m_input->streams[i] != m_stream)
                m_input->streams[i]->discard = AVDISCARD_ALL;
        }
        m_decoder = openDecoder(m_stream, 1);
        if (m_decoder->sample_rate <= 0 || m_decoder->ch_layout.nb_channels <= 0)
            throw MediaError(AVERROR_INVALIDDATA);
    }

    int sampleRate() const { return m_decoder->sample_rate; }
    AVStream* stream() const { return m_stream; }

    void read(Part& part, int windowFrames) {
        if (part.seekTimestamp != AV_NOPTS_VALUE)
            check(av_seek_frame(m_input.get(), m_stream->index, part.seekTimestamp, AVSEEK_FLAG_BACKWARD));
        LevelMeter meter(m_decoder->ch_layout.nb_channels, windowFrames, part.from, part.to);
        ff::PacketPtr packet = ff::makePacket();
        ff::FramePtr frame = ff::makeFrame();
        int packets = 0;
        bool atEnd = false;
        while (!meter.reachedEnd() && !atEnd) {
            throwIfStopped();
            const int ret = av_read_frame(m_input.get(), packet.get());
            if (ret == AVERROR_EOF) {
                atEnd = true;
                check(avcodec_send_packet(m_decoder.get(), nullptr));
            } else if (ret < 0) {
                throwIfStopped();
                throw media::readFailure(ret, m_path);
            } else if (packet->stream_index != m_stream->index) {
                av_packet_unref(packet.get());
                continue;
            } else {
                ++packets;
                const int sent = avcodec_send_packet(m_decoder.get(), packet.get());
                av_packet_unref(packet.get());
                if (sent != AVERROR_INVALIDDATA) // one damaged packet must not end the pass
                    check(sent);
            }
            receiveFrames(meter, frame.get());
        }
        if (!meter.reachedEnd()) {
            // Sound that ends a little before the track's end is the track's own business; a file whose
            // index names packets it does not hold has been cut short.
            const int expected = avformat_index_get_entries_count(m_stream) - part.firstPacket;
            if (!part.isLast || packets < expected)
                throw MediaError(AVERROR_EOF);
        }
        part.first = meter.from() == noFrame ? 0 : meter.from();
        part.end = meter.next() == noFrame ? part.first : meter.next();
        part.levels = meter.finish();
    }

private:
    void throwIfStopped() const {
        if (m_cancel.load(std::memory_order_relaxed) || m_stop.load(std::memory_order_relaxed))
            throw CancelledError();
    }

    void receiveFrames(LevelMeter& meter, AVFrame* frame) {
        for (;;) {
            const int ret = avcodec_receive_frame(m_decoder.get(), frame);
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return;
            check(ret);
            const std::int64_t ts = frame->best_effort_timestamp;
            const std::int64_t position =
                ts == AV_NOPTS_VALUE ? noFrame
                                     : av_rescale_q(ts, m_stream->time_base, AVRational{1, sampleRate()});
            if (!meter.reachedEnd())
                meter.add(frame, position);
            av_frame_unref(frame);
        }
    }

    QString m_path;
    const std::atomic<bool>& m_cancel;
    const std::atomic<bool>& m_stop;
    media::Interrupter m_interrupter;
    ff::InputFormatPtr m_input;
    AVStream* m_stream = nullptr;
    ff::CodecContextPtr m_decoder;
};

std::int64_t trackEndFrame(const AssetTrack& track, int sampleRate) {
    const CMTime end = track.timeRange.end();
    if (!end.isNumeric())
        return noFrame;
    return av_rescale(end.value, sampleRate, end.timescale);
}

// Cuts the track at index entries near equal shares of it, each cut on the window grid. Needs an index
// that covers the whole track, which a fragmented movie's may not.
std::vector<Part> planParts(AVStream* stream, int sampleRate, int windowFrames, std::int64_t trackEnd,
                            int maxParts) {
    std::vector<Part> parts(1);
    parts.front().to = trackEnd;
    const int entries = avformat_index_get_entries_count(stream);
    if (trackEnd == noFrame || entries < 2 * warmUpPackets)
        return parts;
    const auto frameAt = [&](int entry) {
        return av_rescale_q(avformat_index_get_entry(stream, entry)->timestamp, stream->time_base,
                            AVRational{1, sampleRate});
    };
    if (frameAt(entries - 1) < trackEnd * 9 / 10)
        return parts;
    const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, partsLimit);
    const int count = std::clamp(int(double(trackEnd) / sampleRate / shortestPart), 1,
                                 maxParts > 0 ? std::min(maxParts, partsLimit) : cores);
    parts.resize(std::size_t(count));
    for (int k = 1; k < count; ++k) {
        const int entry = int(std::int64_t(entries) * k / count);
        const std::int64_t cut = frameAt(entry) / windowFrames * windowFrames;
        Part& part = parts[std::size_t(k)];
        part.firstPacket = entry - warmUpPackets;
        part.seekTimestamp = avformat_index_get_entry(stream, part.firstPacket)->timestamp;
        part.from = cut;
        part.to = trackEnd;
        parts[std::size_t(k - 1)].to = cut;
        parts[std::size_t(k - 1)].isLast = false;
    }
    return parts;
}

SoundLevels measureParts(const QString& path, const AssetTrack& track, const std::atomic<bool>& cancel,
                         int maxParts) {
    std::atomic<bool> stop{false};
    PartReader firstReader(path, track, cancel, stop);
    const int rate = firstReader.sampleRate();
    const int window = std::max(1, int(std::lround(rate * levelWindow)));
    std::vector<Part> parts =
        planParts(firstReader.stream(), rate, window, trackEndFrame(track, rate), maxParts);

    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto fail = [&](std::exception_ptr error) {
        // The first failure is the one to tell; the other parts stop because of it.
        std::lock_guard lock(failureMutex);
        if (!failure)
            failure = error;
        stop.store(true);
    };
    const auto run = [&](Part& part, PartReader* opened) {
        try {
            if (opened) {
                opened->read(part, window);
            } else {
                PartReader reader(path, track, cancel, stop);
                if (reader.sampleRate() != rate)
                    throw MediaError(AVERROR_INVALIDDATA);
                reader.read(part, window);
            }
        } catch (...) {
            fail(std::current_exception());
        }
    };
    std::vector<std::thread> threads;
    try {
        for (std::size_t k = 1; k < parts.size(); ++k)
            threads.emplace_back(run, std::ref(parts[k]), nullptr);
        run(parts.front(), &firstReader);
    } catch (...) { // no thread to be had
        fail(std::current_exception());
    }
    for (std::thread& thread : threads)
        thread.join();
    if (cancel.load())
        throw CancelledError();
    if (failure)
        std::rethrow_exception(failure);

    SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = window;
    levels.track = FrameSpan{parts.front().first, parts.back().end};
    for (Part& part : parts)
        levels.levels.insert(levels.levels.end(), part.levels.begin(), part.levels.end());
    return levels;
}

} // namespace

SoundLevels measureLevels(const QString& path, const AssetTrack& track, const std::atomic<bool>& cancel,
                          int maxParts) {
    try {
        try {
            return measureParts(path, track, cancel, maxParts);
        } catch (const MisplacedPart&) {
            return measureParts(path, track, cancel, 1);
        }
    } catch (const MediaError& error) {
        // A cancel interrupts the file's opening or a read, which then fails in the library's words.
        if (cancel.load())
            throw CancelledError();
        // As in the render: decoders answer damaged data with -1 ("Operation not permitted") and a
        // configuration they do not implement with ENOSYS, and the demuxer takes a damaged size for a
        // shortage of memory. Each is the file's doing.
        if (error.code() == AVERROR(EPERM) || error.code() == AVERROR(ENOSYS))
            throw MediaError(AVERROR_INVALIDDATA);
        if (error.code() == AVERROR(ENOMEM))
            throw media::readFailure(error.code(), path);
        throw;
    } catch (...) {
        if (cancel.load())
            throw CancelledError();
        throw;
    }
}

} // namespace silence
