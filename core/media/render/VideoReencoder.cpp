#include "media/render/VideoReencoder.h"

#include "StrelError.h"
#include "media/framework/MediaError.h"
#include "media/render/InputFile.h"
#include "media/render/MovieWriter.h"
#include "media/render/Renderer.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>

namespace {

// The source's own format where the encoder takes it, else the nearest it takes; the encoder's
// first choice while the source's is unknown.
AVPixelFormat choosePixelFormat(const AVCodec* codec, AVPixelFormat source) {
    if (!codec->pix_fmts)
        return source;
    if (source == AV_PIX_FMT_NONE)
        return codec->pix_fmts[0];
    for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p) {
        if (*p == source)
            return source;
    }
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr);
}

} // namespace

const AVCodec* videoEncoderFor(ExportPreset preset) {
    switch (preset) {
    case ExportPreset::HighestQuality:
        return avcodec_find_encoder_by_name("libx264");
    case ExportPreset::HEVCHighestQuality:
        return avcodec_find_encoder_by_name("libx265");
    }
    return nullptr;
}

VideoReencoder::VideoReencoder(AVFormatContext* input, AVStream* in, AVStream* out,
                               const AVOutputFormat* container, const Settings& settings, MovieWriter& writer)
    : m_in(in)
    , m_out(out)
    , m_container(container)
    , m_settings(settings)
    , m_retiming(in->time_base, settings.map)
    , m_writer(writer) {
    // The decoder's pixel format and colour description are needed before the header is written.
    check(avformat_find_stream_info(input, nullptr));
    // Every frame a codec holds costs memory in proportion to its size: x264 keeps about 2 MB per
    // megapixel for each frame of its lookahead and 10 MB for each frame it encodes at once, x265
    // several times that. With their defaults a 4K re-encode peaks well above a gigabyte, so pictures
    // larger than 1440p get a 10-frame lookahead, at most two frames encoded at once (one for x265)
    // and two decoding threads. At constant quality the result looks the same.
    const bool large = std::int64_t(in->codecpar->width) * in->codecpar->height > 2560 * 1440;
    m_decoder = media::openDecoder(in, large ? 2 : 0);

    const AVCodec* codec = videoEncoderFor(m_settings.preset);
    if (!codec)
        throw MediaError(AVERROR_ENCODER_NOT_FOUND);
    m_encoder = ff::makeCodecContext(codec);
    AVCodecContext* enc = m_encoder.get();
    // Whatever the file says is checked before it reaches the encoder or libswscale.
    const media::PictureFormat picture = media::announcedPicture(m_decoder.get());
    const AVRational frameRate = media::checkedFrameRate(in->avg_frame_rate);
    enc->width = picture.width;
    enc->height = picture.height;
    enc->sample_aspect_ratio = picture.sampleAspectRatio;
    enc->pix_fmt = choosePixelFormat(codec, picture.pixelFormat);
    // Subsampled chroma needs whole chroma samples: x264 and x265 refuse an odd width (or, for
    // 4:2:0, height), as screen recordings of odd-sized windows have. The converter scales the
    // picture to the nearest size they take.
    if (const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(enc->pix_fmt)) {
        enc->width = std::max(enc->width & ~((1 << desc->log2_chroma_w) - 1), 1 << desc->log2_chroma_w);
        enc->height = std::max(enc->height & ~((1 << desc->log2_chroma_h) - 1), 1 << desc->log2_chroma_h);
    }
    enc->color_range = picture.range;
    enc->color_primaries = picture.primaries;
    enc->color_trc = picture.transfer;
    enc->colorspace = picture.space;
    enc->chroma_sample_location = picture.chromaLocation;
    enc->thread_count = large ? 2 : 0;
    if (m_settings.keepEveryFrame) {
        enc->time_base = m_retiming.baseOr(AVRational{1, 90000});
        if (frameRate.num > 0) {
            enc->framerate =
                av_mul_q(frameRate, AVRational{int(m_settings.pace.den), int(m_settings.pace.num)});
            m_out->avg_frame_rate = enc->framerate;
        }
    } else {
        // Above the rate limit only the frames that fall on the source's own rate are kept. That is
        // its steady rate: the average of a variable rate would leave gaps that were never there.
        const CMTime steady = m_settings.steadyFrameDuration;
        const AVRational steadyRate =
            steady.isNumeric() && steady.value > 0 && steady.value <= INT32_MAX
                ? media::checkedFrameRate(AVRational{steady.timescale, int(steady.value)})
                : AVRational{0, 1};
        m_outputFrameRate = steadyRate.num > 0  ? steadyRate
                            : frameRate.num > 0 ? frameRate
                                                : av_d2q(m_settings.nominalFrameRate, 1001000);
        enc->time_base = av_inv_q(m_outputFrameRate);
        enc->framerate = m_outputFrameRate;
    }
    if (m_container->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ff::Dictionary options;
    if (m_settings.preset == ExportPreset::HEVCHighestQuality) {
        options.set("preset", "medium");
        options.set("crf", "18");
        options.set("x265-params",
                    large ? "log-level=error:frame-threads=1:rc-lookahead=10" : "log-level=error");
    } else {
        options.set("preset", "medium");
        options.set("crf", "16");
        if (large)
            options.set("x264-params", "rc-lookahead=10");
    }
    check(avcodec_open2(enc, codec, options.ptr()));
    check(avcodec_parameters_from_context(m_out->codecpar, enc));
    if (m_settings.preset == ExportPreset::HEVCHighestQuality)
        m_out->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    m_out->time_base = enc->time_base;
    if (!m_settings.keepEveryFrame)
        m_out->avg_frame_rate = m_outputFrameRate;
    m_converter = std::make_unique<media::FrameConverter>(enc->width, enc->height, enc->pix_fmt);
}

VideoReencoder::~VideoReencoder() = default;

void VideoReencoder::run() {
    ff::FramePtr frame = ff::makeFrame();
    while (std::optional<ff::PacketPtr> packet = m_packets.pop()) {
        check(avcodec_send_packet(m_decoder.get(), packet->get()));
        receiveFrames(frame.get());
    }
    if (m_aborted.load())
        throw CancelledError();
    check(avcodec_send_packet(m_decoder.get(), nullptr));
    receiveFrames(frame.get());
    encode(nullptr);
    m_writer.endVideo();
}

void VideoReencoder::receiveFrames(AVFrame* frame) {
    for (;;) {
        const int ret = avcodec_receive_frame(m_decoder.get(), frame);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return;
        check(ret);
        const std::int64_t ts = frame->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE && placeFrame(frame, ts)) {
            frame->pict_type = AV_PICTURE_TYPE_NONE;
            encode(m_converter->convert(frame));
        }
        av_frame_unref(frame);
    }
}

// Gives the frame its retimed timestamp; false when the frame is dropped to hold the rate.
bool VideoReencoder::placeFrame(AVFrame* frame, std::int64_t ts) {
    // Only the edit's range of the track is shown; the last frame in it lasts up to its end.
    if (ts >= m_settings.trackEnd)
        return false;
    if (frame->pkt_duration > 0)
        frame->pkt_duration =
            std::int64_t(std::min<WideInt>(frame->pkt_duration, WideInt(m_settings.trackEnd) - ts));
    const AVRational source = m_in->time_base;
    if (m_settings.keepEveryFrame) {
        frame->pts = m_retiming.map(ts, m_encoder->time_base);
        if (m_lastPts != AV_NOPTS_VALUE && frame->pts <= m_lastPts)
            return false;
        m_lastPts = frame->pts;
        if (frame->pkt_duration > 0)
            m_frameDurations[frame->pts] =
                m_retiming.mapDuration(ts, frame->pkt_duration, m_encoder->time_base);
        return true;
    }
    // Each output slot shows the source frame that is on screen at that moment of the retimed
    // timeline; frames that no slot falls on are dropped.
    const double scale = double(m_settings.pace.num) / double(m_settings.pace.den);
    const double fps = av_q2d(m_outputFrameRate);
    const double shownFrom = double(ts) * av_q2d(source) * scale;
    const double shownFor =
        (frame->pkt_duration > 0 ? double(frame->pkt_duration) * av_q2d(source) : 1.0 / fps) * scale;
    const auto slot = std::int64_t(std::ceil(shownFrom * fps - 1e-6));
    if (m_lastPts != AV_NOPTS_VALUE && slot <= m_lastPts)
        return false;
    if (double(slot) / fps >= shownFrom + shownFor - 1e-9)
        return false;
    m_lastPts = slot;
    frame->pts = slot;
    m_frameDurations[slot] = 1;
    return true;
}

void VideoReencoder::encode(AVFrame* frame) {
    check(avcodec_send_frame(m_encoder.get(), frame));
    for (;;) {
        ff::PacketPtr packet = ff::makePacket();
        const int ret = avcodec_receive_packet(m_encoder.get(), packet.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return;
        check(ret);
        // The encoder leaves durations out; without one the last frame would last no time at all.
        if (const auto it = m_frameDurations.find(packet->pts); it != m_frameDurations.end()) {
            if (packet->duration <= 0)
                packet->duration = it->second;
            m_frameDurations.erase(it);
        }
        av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_out->time_base);
        packet->stream_index = m_out->index;
        if (!m_writer.pushVideoPacket(std::move(packet)))
            return;
    }
}
