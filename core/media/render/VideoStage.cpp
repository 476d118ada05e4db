#include "media/render/VideoStage.h"

#include "media/framework/MediaError.h"
#include "media/render/MovieWriter.h"
#include "media/render/Renderer.h"
#include "media/render/SourceReader.h"

extern "C" {
#include <libavutil/timecode.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double maxRetimedFrameRate = 120.0;

void copyStreamSideData(const AVStream* from, AVStream* to, AVPacketSideDataType type) {
    size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(from, type, &size);
    if (!data || size == 0)
        return;
    std::uint8_t* copy = av_stream_new_side_data(to, type, size);
    if (!copy)
        throw MediaError(AVERROR(ENOMEM));
    std::memcpy(copy, data, size);
}

// Whether the muxer writes this video codec into the file type. Its codec table lists more than it
// writes: VP9 and AV1 go only into MPEG-4 files, and VP8 into neither.
bool containerTakes(FileType fileType, AVCodecID codec) {
    const AVOutputFormat* format =
        av_guess_format(fileType == FileType::QuickTimeMovie ? "mov" : "mp4", nullptr, nullptr);
    if (!format || avformat_query_codec(format, codec, FF_COMPLIANCE_NORMAL) != 1)
        return false;
    switch (codec) {
    case AV_CODEC_ID_VP8:
        return false;
    case AV_CODEC_ID_VP9:
    case AV_CODEC_ID_AV1:
        return fileType == FileType::MPEG4;
    default:
        return true;
    }
}

// The H.264 sample entries of AVC-Intra ('ai12' and its kin).
bool isAvcIntra(unsigned tag) {
    static constexpr const char* avcIntraTags[] = {"ai5p", "ai5q", "ai52", "ai53", "ai55", "ai56", "ai1p",
                                                   "ai1q", "ai12", "ai13", "ai15", "ai16", "AVin"};
    return std::any_of(std::begin(avcIntraTags), std::end(avcIntraTags),
                       [tag](const char* t) { return tag == MKTAG(t[0], t[1], t[2], t[3]); });
}

void writeDisplayMatrix(const CGAffineTransform& t, AVStream* to) {
    if (t == CGAffineTransform::identity())
        return;
    auto* matrix =
        reinterpret_cast<std::int32_t*>(av_stream_new_side_data(to, AV_PKT_DATA_DISPLAYMATRIX, 36));
    if (!matrix)
        throw MediaError(AVERROR(ENOMEM));
    const auto fixed16 = [](double v) { return std::int32_t(std::lround(v * 65536.0)); };
    matrix[0] = fixed16(t.a);
    matrix[1] = fixed16(t.b);
    matrix[2] = 0;
    matrix[3] = fixed16(t.c);
    matrix[4] = fixed16(t.d);
    matrix[5] = 0;
    matrix[6] = fixed16(t.tx);
    matrix[7] = fixed16(t.ty);
    matrix[8] = 1 << 30;
}

} // namespace

VideoStage::VideoStage(const SourceReader& source, MovieWriter& writer, ExportPreset preset,
                       const TimeMap& map, TimeScale pace)
    : m_writer(writer)
    , m_in(source.videoStream())
    , m_pace(pace)
    , m_retiming(source.videoStream()->time_base, map) {
    AVStream* in = source.videoStream();
    const CompositionTrack& track = source.videoTrack();
    const CMTime end = track.sourceRange.end();
    if (end.isNumeric()) {
        // The rescale answers INT64_MIN when a damaged file's end overflows: that end is no end.
        const std::int64_t rescaled =
            av_rescale_q_rnd(end.value, AVRational{1, end.timescale}, in->time_base, AV_ROUND_UP);
        m_trackEnd = rescaled == AV_NOPTS_VALUE ? INT64_MAX : rescaled;
    }
    const double fps = track.source.nominalFrameRate;
    // The fastest span sets the highest rate the frames come at.
    double fastest = 0;
    for (const TimeMap::Span& span : map.spans())
        fastest = std::max(fastest, double(span.scale.den) / double(span.scale.num));
    const double retimedFps = fps * fastest;
    const bool withinRate = retimedFps <= maxRetimedFrameRate + 1e-6;
    const bool copies = containerTakes(writer.fileType(), in->codecpar->codec_id) && withinRate;

    AVFormatContext* output = writer.output();
    m_out = avformat_new_stream(output, nullptr);
    if (!m_out)
        throw MediaError(AVERROR(ENOMEM));
    if (copies) {
        setUpCopy(source.input(), in);
    } else {
        const VideoReencoder::Settings settings{
            preset, map, pace, withinRate || fps <= 0, m_trackEnd, fps, track.source.steadyFrameDuration};
        m_reencoder =
            std::make_unique<VideoReencoder>(source.input(), in, m_out, output->oformat, settings, writer);
    }
    keepH264ParameterSets();
    writeDisplayMatrix(track.preferredTransform, m_out);
    copyStreamSideData(in, m_out, AV_PKT_DATA_MASTERING_DISPLAY_METADATA);
    copyStreamSideData(in, m_out, AV_PKT_DATA_CONTENT_LIGHT_LEVEL);
    // A Dolby Vision configuration describes the copied bitstream only.
    if (copies)
        copyStreamSideData(in, m_out, AV_PKT_DATA_DOVI_CONF);
    if (const AVDictionaryEntry* lang = av_dict_get(in->metadata, "language", nullptr, 0))
        av_dict_set(&m_out->metadata, "language", lang->value, 0);
    carryTimecode(source.input());
}

VideoStage::~VideoStage() = default;

void VideoStage::setUpCopy(AVFormatContext* input, const AVStream* in) {
    // The muxer writes VP9's configuration box from the profile and pixel format, which the demuxer
    // leaves unknown; decoding the first frames tells them.
    if (in->codecpar->codec_id == AV_CODEC_ID_VP9 && in->codecpar->format == AV_PIX_FMT_NONE)
        check(avformat_find_stream_info(input, nullptr));
    check(avcodec_parameters_copy(m_out->codecpar, in->codecpar));
    // Keep the source's sample entry ('hvc1' stays 'hvc1') when the container knows it.
    const unsigned tag = in->codecpar->codec_tag;
    const AVCodecTag* const* tags = m_writer.output()->oformat->codec_tag;
    m_out->codecpar->codec_tag = (tags && av_codec_get_id(tags, tag) == in->codecpar->codec_id) ? tag : 0;
    m_out->time_base = m_retiming.baseOr(in->time_base);
    if (in->avg_frame_rate.num > 0)
        m_out->avg_frame_rate = av_mul_q(in->avg_frame_rate, AVRational{int(m_pace.den), int(m_pace.num)});
}

// An AVC-Intra sample entry carries no parameter sets: readers fall back on AVC-Intra's standard ones
// for the picture size, and a stream with its own decodes no more. The QuickTime muxer gives one to
// H.264 in AVC-Intra's picture formats (4:2:2 10-bit at 720p and 1080p, 4:2:0 10-bit at 960x720 and
// 1440x1080, at their usual rates), whatever it is told, unless asked for less than its normal
// compliance; and some cameras tag any such H.264 so. It is written as 'avc1', which keeps them.
void VideoStage::keepH264ParameterSets() {
    if (m_writer.fileType() != FileType::QuickTimeMovie || m_out->codecpar->codec_id != AV_CODEC_ID_H264)
        return;
    const unsigned tag = m_out->codecpar->codec_tag;
    if (tag == 0 || isAvcIntra(tag))
        m_out->codecpar->codec_tag = MKTAG('a', 'v', 'c', '1');
    m_writer.output()->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
}

// The start timecode that cameras record in a timecode track becomes the new movie's: the muxer writes
// a timecode track of its own from the video stream's tag, counting at the new frame rate. Drop-frame
// counting exists only at NTSC rates; at any other retimed rate the same start is written as a plain
// count.
void VideoStage::carryTimecode(const AVFormatContext* input) {
    const AVDictionaryEntry* timecode = av_dict_get(m_in->metadata, "timecode", nullptr, 0);
    for (unsigned i = 0; !timecode && i < input->nb_streams; ++i)
        timecode = av_dict_get(input->streams[i]->metadata, "timecode", nullptr, 0);
    if (!timecode)
        return;
    std::string start = timecode->value;
    AVTimecode counted{};
    if (m_out->avg_frame_rate.num > 0 &&
        av_timecode_init_from_string(&counted, m_out->avg_frame_rate, start.c_str(), nullptr) < 0)
        std::replace_if(
            start.begin(), start.end(), [](char c) { return c == ';' || c == '.'; }, ':');
    av_dict_set(&m_out->metadata, "timecode", start.c_str(), 0);
}

bool VideoStage::take(ff::PacketPtr packet) {
    return m_reencoder ? m_reencoder->take(std::move(packet)) : copy(std::move(packet));
}

void VideoStage::end() {
    if (m_reencoder)
        m_reencoder->end();
    else
        m_writer.endVideo();
}

void VideoStage::runEncoder() {
    if (m_reencoder)
        m_reencoder->run();
}

void VideoStage::abort() {
    if (m_reencoder)
        m_reencoder->abort();
}

bool VideoStage::copy(ff::PacketPtr packet) {
    // The copy ends with the edit's range. Packets are cut in decode order, so a reference frame that
    // is shown after the end but decoded before it stays with the frames that need it.
    const std::int64_t decodedAt = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (decodedAt != AV_NOPTS_VALUE && decodedAt >= m_trackEnd)
        return true;
    if (packet->pts != AV_NOPTS_VALUE && packet->pts < m_trackEnd && packet->duration > 0)
        packet->duration =
            std::int64_t(std::min<WideInt>(packet->duration, WideInt(m_trackEnd) - packet->pts));
    const AVRational base = m_retiming.baseOr(m_out->time_base);
    const std::int64_t ts = packet->pts;
    packet->pts = m_retiming.map(packet->pts, base);
    packet->dts = m_retiming.map(packet->dts, base);
    packet->duration = packet->duration > 0 ? m_retiming.mapDuration(ts, packet->duration, base) : 0;
    av_packet_rescale_ts(packet.get(), base, m_out->time_base);
    packet->stream_index = m_out->index;
    packet->pos = -1;
    return m_writer.pushVideoPacket(std::move(packet));
}
