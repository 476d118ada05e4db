#include "media/framework/Asset.h"

#include "media/framework/MediaError.h"
#include "media/framework/Worker.h"
#include "media/mp4/MovBoxes.h"
#include "media/render/FFmpegPtr.h"
#include "media/render/InputFile.h"
#include "media/render/PacketDecoding.h"

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <deque>

namespace {

using namespace std::chrono_literals;

// Reading an index takes milliseconds; a file that keeps the reader busy this long is not a movie.
constexpr auto probeDeadline = 60s;

MediaType mediaTypeOf(const AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    switch (par->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return MediaType::Video;
    case AVMEDIA_TYPE_AUDIO:
        return MediaType::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        switch (par->codec_id) {
        case AV_CODEC_ID_EIA_608:
            return MediaType::ClosedCaption;
        case AV_CODEC_ID_MOV_TEXT:
            // Codec tags are stored with their first character in the low byte.
            return par->codec_tag == MKTAG('t', 'e', 'x', 't') ? MediaType::Text : MediaType::Subtitle;
        default:
            return MediaType::Subtitle;
        }
    case AVMEDIA_TYPE_DATA:
        if (par->codec_tag == MKTAG('t', 'm', 'c', 'd'))
            return MediaType::Timecode;
        return MediaType::Metadata;
    case AVMEDIA_TYPE_UNKNOWN:
    case AVMEDIA_TYPE_ATTACHMENT:
    case AVMEDIA_TYPE_NB:
        break;
    }
    return MediaType::Other;
}

// FFmpeg stores tags little-endian ('a' in the low byte); four-character codes read big-endian.
FourCharCode fromCodecTag(std::uint32_t tag) {
    return ((tag & 0xff) << 24) | ((tag & 0xff00) << 8) | ((tag >> 8) & 0xff00) | (tag >> 24);
}

CGAffineTransform transformOf(const AVStream* stream) {
    size_t size = 0;
    const auto* matrix = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!matrix || size < 9 * sizeof(std::int32_t))
        return CGAffineTransform::identity();
    const auto fixed16 = [](std::int32_t v) { return v / 65536.0; };
    return CGAffineTransform{fixed16(matrix[0]), fixed16(matrix[1]), fixed16(matrix[3]),
                             fixed16(matrix[4]), fixed16(matrix[6]), fixed16(matrix[7])};
}

// The media type a track's handler names where the demuxer sees only data: timed text stored as TTML
// ('stpp') or WebVTT ('wvtt') under a subtitle or text handler.
MediaType mediaTypeOfHandler(FourCharCode handler, MediaType demuxed) {
    if (demuxed != MediaType::Metadata && demuxed != MediaType::Other)
        return demuxed;
    switch (handler) {
    case fourCC("subt"):
    case fourCC("sbtl"):
        return MediaType::Subtitle;
    case fourCC("text"):
        return MediaType::Text;
    case fourCC("clcp"):
        return MediaType::ClosedCaption;
    default:
        return demuxed;
    }
}

// The track's range on the movie's timeline. Of a fragmented movie the demuxer may know only the
// fragments it has read so far, so the end comes from the boxes when they reach further.
CMTimeRange timeRangeOf(const AVStream* stream, const MovBoxes::Track* boxes, bool fragmented) {
    const AVRational tb = stream->time_base;
    std::int64_t duration = stream->duration;
    if (fragmented && boxes && tb.num == 1 && std::uint64_t(tb.den) == boxes->timescale &&
        boxes->sampleEnd <= std::uint64_t(INT64_MAX))
        duration = std::max(duration, std::int64_t(boxes->sampleEnd));
    if (tb.num <= 0 || tb.den <= 0 || duration == AV_NOPTS_VALUE || duration < 0)
        return CMTimeRange{CMTime::zero(), CMTime::zero()};
    // mov streams count in 1/timescale; keep that scale so the range is exact.
    const auto toTime = [&](std::int64_t ts) {
        if (tb.num == 1)
            return CMTime::make(ts, tb.den);
        return CMTime::make(av_rescale_q(ts, tb, AVRational{1, 1000000}), 1000000);
    };
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    return CMTimeRange{toTime(start), toTime(duration)};
}

// The length of a fragmented movie in its movie timescale: up to where its longest track's samples end.
std::uint64_t fragmentedLength(const MovBoxes& boxes) {
    if (!boxes.isFragmented || boxes.timescale == 0)
        return 0;
    std::uint64_t length = 0;
    for (const MovBoxes::Track& t : boxes.tracks) {
        if (t.timescale > 0 && t.sampleEnd < (std::uint64_t(1) << 62) / boxes.timescale)
            length = std::max(length, (t.sampleEnd * boxes.timescale + t.timescale / 2) / t.timescale);
    }
    return length;
}

// The frame duration of a video's steady rate, from the gaps between its frames in the index: the
// shortest gaps that make up a fair share of them, averaged, as the recorder's clock jitters. A rate
// within a percent of a standard one is taken to be that rate.
// (FFmpeg 5.1 reads the index through a non-const stream.)
CMTime steadyFrameDurationOf(AVStream* stream) {
    const AVRational tb = stream->time_base;
    const int count = avformat_index_get_entries_count(stream);
    if (tb.num <= 0 || tb.den <= 0 || count < 3)
        return CMTime::invalid();
    // A damaged index may hold any timestamps: gaps are taken in 128 bits, and only those a movie can
    // have (positive and within 64 bits) count.
    std::vector<std::int64_t> gaps;
    gaps.reserve(std::size_t(count));
    for (int i = 1; i < count; ++i) {
        const WideInt gap = WideInt(avformat_index_get_entry(stream, i)->timestamp) -
                            avformat_index_get_entry(stream, i - 1)->timestamp;
        if (gap > 0 && gap <= WideInt(INT64_MAX))
            gaps.push_back(std::int64_t(gap));
    }
    if (gaps.empty())
        return CMTime::invalid();
    std::vector<std::int64_t> sorted = gaps;
    const auto shortest = sorted.begin() + std::ptrdiff_t(sorted.size() / 20);
    std::nth_element(sorted.begin(), shortest, sorted.end());
    // Gaps up to half again as long are frames that followed at the steady rate, late by jitter only.
    double sum = 0;
    int steady = 0;
    for (std::int64_t gap : gaps) {
        if (2 * WideInt(gap) <= 3 * WideInt(*shortest)) {
            sum += double(gap);
            ++steady;
        }
    }
    const double seconds = sum / steady * av_q2d(tb);
    // No steady rate has frames of a second or longer; a damaged index can claim anything.
    if (!(seconds > 0 && seconds < 1))
        return CMTime::invalid();
    static constexpr std::pair<int, int> standardRates[] = {
        {24000, 1001}, {24, 1}, {25, 1},  {30000, 1001},  {30, 1},  {48, 1},  {50, 1}, {60000, 1001},
        {60, 1},       {90, 1}, {100, 1}, {120000, 1001}, {120, 1}, {144, 1}, {240, 1}};
    const auto error = [&](const std::pair<int, int>& rate) {
        return std::abs(seconds * rate.first / rate.second - 1);
    };
    const auto nearest = std::min_element(std::begin(standardRates), std::end(standardRates),
                                          [&](const auto& a, const auto& b) { return error(a) < error(b); });
    if (error(*nearest) < 0.01)
        return CMTime::make(nearest->second, nearest->first);
    if (tb.num == 1)
        return CMTime::make(std::llround(sum / steady), tb.den);
    return CMTime::fromSeconds(seconds, 1000000);
}

} // namespace

AVStream* streamForTrack(const AVFormatContext* input, const AssetTrack& track) {
    if (track.streamIndex < 0 || unsigned(track.streamIndex) >= input->nb_streams)
        throw MediaError(AVERROR_STREAM_NOT_FOUND);
    AVStream* stream = input->streams[track.streamIndex];
    const std::uint32_t tag = stream->codecpar->codec_tag;
    const std::vector<FourCharCode> formats =
        tag != 0 ? std::vector{fromCodecTag(tag)} : std::vector<FourCharCode>{};
    if (stream->id != track.trackID || mediaTypeOf(stream) != track.mediaType ||
        formats != track.formatDescriptions ||
        (stream->codecpar->codec_id != AV_CODEC_ID_NONE) != track.isDecodable ||
        (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
        throw MediaError(AVERROR_STREAM_NOT_FOUND);
    return stream;
}

std::vector<AssetTrack> AssetInfo::tracksWithMediaType(MediaType type) const {
    std::vector<AssetTrack> result;
    std::copy_if(tracks.begin(), tracks.end(), std::back_inserter(result),
                 [type](const AssetTrack& t) { return t.mediaType == type; });
    return result;
}

Asset::Asset(QString path)
    : m_path(std::move(path)) {}

QCoro::Task<std::shared_ptr<const AssetInfo>> Asset::load() {
    if (!m_info) {
        auto work =
            media::runOnWorker([path = m_path] { return std::make_shared<const AssetInfo>(probe(path)); });
        m_info = co_await std::move(work);
    }
    std::shared_ptr<const AssetInfo> info = m_info;
    co_return info;
}

bool Asset::firstPictureDecodes(const QString& path, const AssetTrack& video) {
    // Enough to pass a damaged start and reach the next key frame.
    constexpr int maxPackets = 300;
    media::Interrupter interrupter;
    interrupter.deadline = std::chrono::steady_clock::now() + probeDeadline;
    ff::InputFormatPtr input = media::openMovieFile(path, &interrupter);
    AVStream* stream = streamForTrack(input.get(), video);
    ff::CodecContextPtr decoder;
    try {
        // One thread: frame threads would each take a packet before the first picture comes out.
        decoder = media::openDecoder(stream, 1);
    } catch (const MediaError&) {
        return false;
    }
    ff::PacketPtr packet = ff::makePacket();
    ff::FramePtr frame = ff::makeFrame();
    for (int sent = 0; sent < maxPackets;) {
        if (av_read_frame(input.get(), packet.get()) < 0)
            break;
        if (packet->stream_index == stream->index) {
            ++sent;
            // A damaged packet is not the end, whatever the decoder makes of it: the next key frame
            // may still decode.
            const auto decodes = [&](const AVPacket* p) {
                bool decoded = false;
                try {
                    media::decodePacket(decoder.get(), p, frame.get(),
                                        [&](const AVFrame*) { decoded = true; });
                } catch (const MediaError&) {
                }
                return decoded;
            };
            // A decoder that reorders holds its first picture back until later ones arrive; draining
            // hands it over without decoding them.
            if (decodes(packet.get()) || decodes(nullptr))
                return true;
            avcodec_flush_buffers(decoder.get());
        }
        av_packet_unref(packet.get());
    }
    return false;
}

bool Asset::framesMoveForward(const QString& path, const AssetTrack& video) {
    // H.264 and HEVC hold back at most 16 pictures to put them in presentation order.
    constexpr std::size_t reorderDepth = 16;
    media::Interrupter interrupter;
    interrupter.deadline = std::chrono::steady_clock::now() + probeDeadline;
    ff::InputFormatPtr input = media::openMovieFile(path, &interrupter);
    const AVStream* stream = streamForTrack(input.get(), video);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (int(i) != stream->index)
            input->streams[i]->discard = AVDISCARD_ALL;
    }
    std::int64_t lastDts = AV_NOPTS_VALUE;
    std::deque<std::int64_t> recent;       // the presentation times of the last packets, decode order
    std::int64_t settled = AV_NOPTS_VALUE; // the latest presentation time that every decoder has shown
    ff::PacketPtr packet = ff::makePacket();
    for (;;) {
        const int ret = av_read_frame(input.get(), packet.get());
        if (ret == AVERROR_EOF)
            return true;
        check(ret);
        if (packet->stream_index != stream->index) {
            av_packet_unref(packet.get());
            continue;
        }
        const std::int64_t dts = packet->dts;
        const std::int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : dts;
        av_packet_unref(packet.get());
        if (dts != AV_NOPTS_VALUE) {
            if (lastDts != AV_NOPTS_VALUE && dts <= lastDts)
                return false;
            lastDts = dts;
        }
        if (pts == AV_NOPTS_VALUE)
            continue;
        // A time at or before one settled is either a repeat or a step back; so is one among the frames
        // a decoder may still hold.
        if ((settled != AV_NOPTS_VALUE && pts <= settled) ||
            std::find(recent.begin(), recent.end(), pts) != recent.end())
            return false;
        recent.push_back(pts);
        if (recent.size() > reorderDepth) {
            settled = settled == AV_NOPTS_VALUE ? recent.front() : std::max(settled, recent.front());
            recent.pop_front();
        }
    }
}

AssetInfo Asset::probe(const QString& path) {
    media::Interrupter interrupter;
    interrupter.deadline = std::chrono::steady_clock::now() + probeDeadline;
    ff::InputFormatPtr input = media::openMovieFile(path, &interrupter);
    const MovBoxes boxes = scanMovBoxes(path);

    AssetInfo info;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = input->streams[i];
        // Cover art is shown as a picture stream but is not a track of the movie.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        AssetTrack track;
        track.trackID = stream->id;
        track.streamIndex = int(i);
        const MovBoxes::Track* boxTrack = boxes.track(std::uint32_t(stream->id));
        track.mediaType = mediaTypeOfHandler(boxTrack ? boxTrack->handlerType : 0, mediaTypeOf(stream));
        track.isDecodable = stream->codecpar->codec_id != AV_CODEC_ID_NONE;
        track.preferredTransform = transformOf(stream);
        track.naturalSize = CGSize{double(stream->codecpar->width), double(stream->codecpar->height)};
        track.timeRange = timeRangeOf(stream, boxTrack, boxes.isFragmented);
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            track.nominalFrameRate = av_q2d(stream->avg_frame_rate);
        if (track.mediaType == MediaType::Video)
            track.steadyFrameDuration = steadyFrameDurationOf(stream);

        if (boxTrack) {
            track.isProtected = std::any_of(boxTrack->sampleEntries.begin(), boxTrack->sampleEntries.end(),
                                            isProtectedSampleEntry);
        }
        if (av_stream_get_side_data(stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr))
            track.isProtected = true;
        if (stream->codecpar->codec_tag != 0)
            track.formatDescriptions.push_back(fromCodecTag(stream->codecpar->codec_tag));
        info.hasProtectedContent = info.hasProtectedContent || track.isProtected;
        info.tracks.push_back(std::move(track));
    }

    // The movie header of a fragmented movie covers at most the samples it holds itself (none, or the
    // first fragment's); the fragments after it make up the rest.
    const std::uint64_t whole =
        std::max(boxes.durationIsIndefinite ? 0 : boxes.duration, fragmentedLength(boxes));
    const bool validTimescale = boxes.hasMovieHeader && boxes.timescale > 0 && boxes.timescale <= 0x7fffffffu;
    if (boxes.hasMovieHeader && boxes.durationIsIndefinite && whole == 0) {
        info.duration = CMTime::indefinite();
    } else if (validTimescale && whole <= std::uint64_t(INT64_MAX) && whole > 0) {
        info.duration = CMTime::make(std::int64_t(whole), std::int32_t(boxes.timescale));
    } else if (input->duration != AV_NOPTS_VALUE && input->duration > 0) {
        // Fragmented files may leave the movie header's duration empty; the demuxer knows better.
        info.duration = CMTime::make(input->duration, AV_TIME_BASE);
    } else if (boxes.hasMovieHeader && boxes.timescale > 0 && boxes.timescale <= 0x7fffffffu) {
        info.duration = CMTime::make(0, std::int32_t(boxes.timescale));
    }

    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(input->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        info.metadata.push_back(MetadataItem{QString::fromUtf8(entry->key), QString::fromUtf8(entry->value)});
    return info;
}
