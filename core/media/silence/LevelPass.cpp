#include "media/silence/LevelPass.h"

#include "StrelError.h"
#include "media/framework/MediaError.h"
#include "media/render/InputFile.h"
#include "media/render/PacketDecoding.h"
#include "media/silence/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <mutex>
#include <thread>

namespace silence {

namespace {

// Parts shorter than this are not worth a second opening of the file and decoder.
constexpr double shortestPart = 30;
constexpr int partsLimit = 4;
// Packets decoded before a part's first frame so that the decoder has what it overlaps with: AAC needs
// one, MP3's bit reservoir and Opus's pre-roll a few.
constexpr int warmUpPackets = 8;

// One part of the track, read from its own opening of the file.
struct Part {
    std::int64_t from = noFrame; // the part's first frame; noFrame: the track's first sample
    std::int64_t to = noFrame;   // its end; noFrame: wherever the sound ends
    std::int64_t seekTimestamp = AV_NOPTS_VALUE;
    int firstPacket = 0; // the index entry the part reads first
    bool isLast = true;

    LevelMeter::Levels levels;
    std::int64_t first = 0;
    std::int64_t end = 0;
};

class PartReader {
public:
    PartReader(const QString& path, const AssetTrack& track, const CancelToken& cancel,
               const std::atomic<bool>& stop)
        : m_path(path)
        , m_cancel(cancel)
        , m_stop(stop) {
        m_interrupter.cancel = &cancel;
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
        m_decoder = media::openDecoder(m_stream, 1);
        if (m_decoder->sample_rate <= 0 || m_decoder->ch_layout.nb_channels <= 0)
            throw MediaError(AVERROR_INVALIDDATA);
    }

    int sampleRate() const { return m_decoder->sample_rate; }
    AVStream* stream() const { return m_stream; }

    void read(Part& part, int windowFrames) {
        if (part.seekTimestamp != AV_NOPTS_VALUE)
            check(av_seek_frame(m_input.get(), m_stream->index, part.seekTimestamp, AVSEEK_FLAG_BACKWARD));
        LevelMeter meter(sampleRate(), m_decoder->ch_layout.nb_channels, windowFrames, part.from, part.to);
        ff::PacketPtr packet = ff::makePacket();
        ff::FramePtr frame = ff::makeFrame();
        int packets = 0;
        bool atEnd = false;
        while (!meter.reachedEnd() && !atEnd) {
            throwIfStopped();
            const int ret = av_read_frame(m_input.get(), packet.get());
            if (ret == AVERROR_EOF) {
                atEnd = true;
                decode(nullptr, meter, frame.get());
            } else if (ret < 0) {
                throwIfStopped();
                throw media::readFailure(ret, m_path);
            } else if (packet->stream_index != m_stream->index) {
                av_packet_unref(packet.get());
                continue;
            } else {
                ++packets;
                decode(packet.get(), meter, frame.get());
                av_packet_unref(packet.get());
            }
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
        if (m_cancel.isCancelled() || m_stop.load(std::memory_order_relaxed))
            throw CancelledError();
    }

    void decode(const AVPacket* packet, LevelMeter& meter, AVFrame* frame) {
        media::decodePacket(m_decoder.get(), packet, frame, [&](const AVFrame* decoded) {
            const std::int64_t ts = decoded->best_effort_timestamp;
            const std::int64_t position =
                ts == AV_NOPTS_VALUE ? noFrame
                                     : av_rescale_q(ts, m_stream->time_base, AVRational{1, sampleRate()});
            if (!meter.reachedEnd())
                meter.add(decoded, position);
        });
    }

    QString m_path;
    const CancelToken& m_cancel;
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

SoundLevels measureParts(const QString& path, const AssetTrack& track, const CancelToken& cancel,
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
    cancel.throwIfCancelled();
    if (failure)
        std::rethrow_exception(failure);

    SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = window;
    levels.track = FrameSpan{parts.front().first, parts.back().end};
    for (Part& part : parts) {
        levels.levels.insert(levels.levels.end(), part.levels.band.begin(), part.levels.band.end());
        levels.lowLevels.insert(levels.lowLevels.end(), part.levels.low.begin(), part.levels.low.end());
    }
    return levels;
}

} // namespace

SoundLevels measureLevels(const QString& path, const AssetTrack& track, const CancelToken& cancel,
                          int maxParts) {
    // The parts' decoders and reads ran on threads of the pass's own, whose memory the allocator keeps
    // in arenas of their own once they are gone; given back now, it does not add to the export's
    // (an hour's talk, pass and export: 139 MiB at the peak without this, 121 with it, the export alone 107).
    struct GiveBack {
        ~GiveBack() { ::malloc_trim(0); }
    } giveBack;
    try {
        try {
            return measureParts(path, track, cancel, maxParts);
        } catch (const MisplacedPart&) {
            return measureParts(path, track, cancel, 1);
        }
    } catch (const MediaError& error) {
        // A cancel interrupts the file's opening or a read, which then fails in the library's words.
        cancel.throwIfCancelled();
        throw media::decodingFailure(error, path);
    } catch (...) {
        cancel.throwIfCancelled();
        throw;
    }
}

} // namespace silence
