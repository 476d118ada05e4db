#include "media/render/Renderer.h"

#include "media/render/AudioPath.h"
#include "media/render/BoundedQueue.h"
#include "media/render/FFmpegPtr.h"
#include "media/render/InputFile.h"
#include "media/framework/MediaError.h"
#include "media/render/PictureFormat.h"
#include "StrelError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/timecode.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <unordered_map>

namespace {

constexpr double maxRetimedFrameRate = 120.0;

// What travels to the muxing thread: a finished video packet, a block of retimed audio to encode, or
// the end of one of the two streams.
struct MuxItem {
    enum class Kind { VideoPacket, AudioFrame, VideoEnd, AudioEnd };
    Kind kind;
    ff::PacketPtr packet;
    ff::FramePtr frame;
};

// Remembers the first failure of any thread; later ones are consequences of the first.
class FirstFailure {
public:
    void set(std::exception_ptr error) {
        std::lock_guard lock(m_mutex);
        if (!m_error)
            m_error = error;
    }
    std::exception_ptr get() {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    std::mutex m_mutex;
    std::exception_ptr m_error;
};

const CompositionTrack* firstFilledTrack(const Composition& composition, MediaType type) {
    for (const CompositionTrack& t : composition.tracks()) {
        if (t.mediaType == type && !t.isEmpty())
            return &t;
    }
    return nullptr;
}

bool keysNeedMetadataTags(const std::vector<MetadataItem>& metadata) {
    // Reverse-DNS keys such as com.apple.quicktime.location.ISO6709 only survive as 'mdta' keys.
    return std::any_of(metadata.begin(), metadata.end(),
                       [](const MetadataItem& m) { return m.key.contains(QLatin1Char('.')); });
}

bool isContainerBookkeeping(const QString& key) {
    return key == QLatin1String("major_brand") || key == QLatin1String("minor_version") ||
           key == QLatin1String("compatible_brands") || key == QLatin1String("encoder");
}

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

// One export: the input, the output and the threads between them.
class RenderJob {
public:
    RenderJob(const RenderRequest& request, RenderControl& control)
        : m_request(request)
        , m_control(control)
        , m_scale(request.composition->timeScale()) {
        m_interrupter.abort = &m_control.cancel;
        m_interrupter.stop = &m_stop;
    }

    void run() {
        m_input = media::openMovieFile(m_request.composition->sourcePath(), &m_interrupter);
        m_videoTrack = firstFilledTrack(*m_request.composition, MediaType::Video);
        m_audioTrack = firstFilledTrack(*m_request.composition, MediaType::Audio);
        if (!m_videoTrack)
            throw MediaError(AVERROR_STREAM_NOT_FOUND);
        // The file may have been replaced since it was opened for the edit.
        m_videoIn = streamForTrack(m_input.get(), m_videoTrack->source);
        AVStream* audioIn = m_audioTrack ? streamForTrack(m_input.get(), m_audioTrack->source) : nullptr;
        m_totalSeconds = std::max(m_request.composition->duration().seconds(), 1e-3);

        createOutput();
        setUpVideo();
        if (m_audioTrack)
            m_audio = std::make_unique<AudioPath>(audioIn, *m_audioTrack, m_output.get(), m_scale,
                                                  m_request.algorithm, m_control.cancel);
        writeHeader();
        runThreads();
        finishOutput();
    }

private:
    void throwIfCancelled() const {
        if (m_control.cancel.load() || m_stop.load())
            throw CancelledError();
    }

    // ---- output -------------------------------------------------------------------------------

    void createOutput() {
        AVFormatContext* raw = nullptr;
        const char* muxer = m_request.fileType == FileType::QuickTimeMovie ? "mov" : "mp4";
        check(avformat_alloc_output_context2(&raw, nullptr, muxer, nullptr));
        m_output.reset(raw);
        m_output->interrupt_callback = {&media::Interrupter::callback, &m_interrupter};
        // The index is moved to the front by reading the file back through this URL, so both the
        // name and the protocol are pinned to the local file.
        const QByteArray url = QByteArrayLiteral("file:") + m_request.outputPath.toUtf8();
        m_output->url = av_strdup(url.constData());
        m_output->protocol_whitelist = av_strdup("file");
        if (!m_output->url || !m_output->protocol_whitelist)
            throw MediaError(AVERROR(ENOMEM));
    }

    void writeHeader() {
        const bool metadataTags = keysNeedMetadataTags(m_request.metadata);
        for (const MetadataItem& item : m_request.metadata) {
            if (!isContainerBookkeeping(item.key))
                av_dict_set(&m_output->metadata, item.key.toUtf8().constData(),
                            item.value.toUtf8().constData(), 0);
        }
        ff::Dictionary options;
        options.set("protocol_whitelist", "file");
        check(avio_open2(&m_output->pb, m_output->url, AVIO_FLAG_WRITE, &m_output->interrupt_callback,
                         options.ptr()));
        ff::Dictionary muxOptions;
        QByteArray flags;
        if (m_request.optimizeForNetworkUse)
            flags += "+faststart";
        if (metadataTags)
            flags += "+use_metadata_tags";
        if (!flags.isEmpty())
            muxOptions.set("movflags", flags.constData());
        check(avformat_write_header(m_output.get(), muxOptions.ptr()));
    }

    void finishOutput() {
        // Late write errors (a full disk, a vanished folder) surface only here.
        check(av_write_trailer(m_output.get()));
        check(avio_closep(&m_output->pb));
    }

    // ---- video --------------------------------------------------------------------------------

    void setUpVideo() {
        AVStream* in = m_videoIn;
        const CMTime end = m_videoTrack->sourceRange.end();
        if (end.isNumeric())
            m_videoEnd =
                av_rescale_q_rnd(end.value, AVRational{1, end.timescale}, in->time_base, AV_ROUND_UP);
        const double fps = m_videoTrack->source.nominalFrameRate;
        const double retimedFps = fps * double(m_scale.den) / double(m_scale.num);
        const bool fitsContainer = containerTakes(m_request.fileType, in->codecpar->codec_id);
        m_copyVideo = fitsContainer && retimedFps <= maxRetimedFrameRate + 1e-6;
        m_keepEveryFrame = retimedFps <= maxRetimedFrameRate + 1e-6 || fps <= 0;

        m_videoOut = avformat_new_stream(m_output.get(), nullptr);
        if (!m_videoOut)
            throw MediaError(AVERROR(ENOMEM));
        m_retimedBase = retimedTimeBase(in->time_base);
        if (m_copyVideo)
            setUpVideoCopy(in);
        else
            setUpVideoEncoder(in, fps);
        keepH264ParameterSets();
        writeDisplayMatrix(m_videoTrack->preferredTransform, m_videoOut);
        copyStreamSideData(in, m_videoOut, AV_PKT_DATA_MASTERING_DISPLAY_METADATA);
        copyStreamSideData(in, m_videoOut, AV_PKT_DATA_CONTENT_LIGHT_LEVEL);
        // A Dolby Vision configuration describes the copied bitstream only.
        if (m_copyVideo)
            copyStreamSideData(in, m_videoOut, AV_PKT_DATA_DOVI_CONF);
        if (const AVDictionaryEntry* lang = av_dict_get(in->metadata, "language", nullptr, 0))
            av_dict_set(&m_videoOut->metadata, "language", lang->value, 0);
        carryTimecode();
    }

    // An AVC-Intra sample entry carries no parameter sets: readers fall back on AVC-Intra's standard ones
    // for the picture size, and a stream with its own decodes no more. The QuickTime muxer gives one to
    // H.264 in AVC-Intra's picture formats (4:2:2 10-bit at 720p and 1080p, 4:2:0 10-bit at 960x720 and
    // 1440x1080, at their usual rates), whatever it is told, unless asked for less than its normal
    // compliance; and some cameras tag any such H.264 so. It is written as 'avc1', which keeps them.
    void keepH264ParameterSets() {
        if (m_request.fileType != FileType::QuickTimeMovie ||
            m_videoOut->codecpar->codec_id != AV_CODEC_ID_H264)
            return;
        const unsigned tag = m_videoOut->codecpar->codec_tag;
        if (tag == 0 || isAvcIntra(tag))
            m_videoOut->codecpar->codec_tag = MKTAG('a', 'v', 'c', '1');
        m_output->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    }

    // The start timecode that cameras record in a timecode track becomes the new movie's: the muxer
    // writes a timecode track of its own from the video stream's tag, counting at the new frame rate.
    // Drop-frame counting exists only at NTSC rates; at any other retimed rate the same start is
    // written as a plain count.
    void carryTimecode() {
        const AVDictionaryEntry* timecode = av_dict_get(m_videoIn->metadata, "timecode", nullptr, 0);
        for (unsigned i = 0; !timecode && i < m_input->nb_streams; ++i)
            timecode = av_dict_get(m_input->streams[i]->metadata, "timecode", nullptr, 0);
        if (!timecode)
            return;
        std::string start = timecode->value;
        AVTimecode counted{};
        if (m_videoOut->avg_frame_rate.num > 0 &&
            av_timecode_init_from_string(&counted, m_videoOut->avg_frame_rate, start.c_str(), nullptr) < 0)
            std::replace_if(
                start.begin(), start.end(), [](char c) { return c == ';' || c == '.'; }, ':');
        av_dict_set(&m_videoOut->metadata, "timecode", start.c_str(), 0);
    }

    // The time base in which a source timestamp, multiplied by the scale's numerator, is exact.
    AVRational retimedTimeBase(AVRational source) const {
        const std::int64_t num = std::int64_t(source.num);
        const std::int64_t den = std::int64_t(source.den) * m_scale.den;
        const std::int64_t g = std::gcd(num, den);
        if (den / g > INT32_MAX || num / g > INT32_MAX)
            return AVRational{0, 0}; // no exact base fits: fall back to rounding
        return AVRational{int(num / g), int(den / g)};
    }

    // Scales a source timestamp onto the retimed timeline, in `m_retimedBase` (or rounded into
    // `fallback` when the exact base does not fit in 32 bits).
    std::int64_t retimed(std::int64_t ts, AVRational source, AVRational fallback) const {
        if (ts == AV_NOPTS_VALUE)
            return ts;
        if (m_retimedBase.den != 0)
            return ts * m_scale.num;
        const AVRational scaled = av_mul_q(source, AVRational{int(m_scale.num), int(m_scale.den)});
        return av_rescale_q(ts, scaled, fallback);
    }

    void setUpVideoCopy(const AVStream* in) {
        // The muxer writes VP9's configuration box from the profile and pixel format, which the
        // demuxer leaves unknown; decoding the first frames tells them.
        if (in->codecpar->codec_id == AV_CODEC_ID_VP9 && in->codecpar->format == AV_PIX_FMT_NONE)
            check(avformat_find_stream_info(m_input.get(), nullptr));
        check(avcodec_parameters_copy(m_videoOut->codecpar, in->codecpar));
        // Keep the source's sample entry ('hvc1' stays 'hvc1') when the container knows it.
        const unsigned tag = in->codecpar->codec_tag;
        const AVCodecTag* const* tags = m_output->oformat->codec_tag;
        m_videoOut->codecpar->codec_tag =
            (tags && av_codec_get_id(tags, tag) == in->codecpar->codec_id) ? tag : 0;
        m_videoOut->time_base = m_retimedBase.den != 0 ? m_retimedBase : in->time_base;
        if (in->avg_frame_rate.num > 0)
            m_videoOut->avg_frame_rate =
                av_mul_q(in->avg_frame_rate, AVRational{int(m_scale.den), int(m_scale.num)});
    }

    void setUpVideoEncoder(AVStream* in, double fps) {
        // The decoder's pixel format and colour description are needed before the header is written.
        check(avformat_find_stream_info(m_input.get(), nullptr));
        // Every frame a codec holds costs memory in proportion to its size: x264 keeps about 2 MB per
        // megapixel for each frame of its lookahead and 10 MB for each frame it encodes at once, x265
        // several times that. With their defaults a 4K re-encode peaks well above a gigabyte, so pictures
        // larger than 1440p get a 10-frame lookahead, at most two frames encoded at once (one for x265)
        // and two decoding threads. At constant quality the result looks the same.
        const bool large = std::int64_t(in->codecpar->width) * in->codecpar->height > 2560 * 1440;
        m_videoDecoder = openDecoder(in, large ? 2 : 0);

        const AVCodec* codec = videoEncoderFor(m_request.preset);
        if (!codec)
            throw MediaError(AVERROR_ENCODER_NOT_FOUND);
        m_videoEncoder = ff::makeCodecContext(codec);
        AVCodecContext* enc = m_videoEncoder.get();
        // Whatever the file says is checked before it reaches the encoder or libswscale.
        const media::PictureFormat picture = media::announcedPicture(m_videoDecoder.get());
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
        if (m_keepEveryFrame) {
            enc->time_base = m_retimedBase.den != 0 ? m_retimedBase : AVRational{1, 90000};
            if (frameRate.num > 0) {
                enc->framerate = av_mul_q(frameRate, AVRational{int(m_scale.den), int(m_scale.num)});
                m_videoOut->avg_frame_rate = enc->framerate;
            }
        } else {
            // Above the rate limit only the frames that fall on the source's own rate are kept. That is
            // its steady rate: the average of a variable rate would leave gaps that were never there.
            const CMTime steady = m_videoTrack->source.steadyFrameDuration;
            const AVRational steadyRate =
                steady.isNumeric() && steady.value > 0 && steady.value <= INT32_MAX
                    ? media::checkedFrameRate(AVRational{steady.timescale, int(steady.value)})
                    : AVRational{0, 1};
            m_outputFrameRate = steadyRate.num > 0  ? steadyRate
                                : frameRate.num > 0 ? frameRate
                                                    : av_d2q(fps, 1001000);
            enc->time_base = av_inv_q(m_outputFrameRate);
            enc->framerate = m_outputFrameRate;
        }
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ff::Dictionary options;
        if (m_request.preset == ExportPreset::HEVCHighestQuality) {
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
        check(avcodec_parameters_from_context(m_videoOut->codecpar, enc));
        if (m_request.preset == ExportPreset::HEVCHighestQuality)
            m_videoOut->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
        m_videoOut->time_base = enc->time_base;
        if (!m_keepEveryFrame)
            m_videoOut->avg_frame_rate = m_outputFrameRate;
        m_converter = std::make_unique<media::FrameConverter>(enc->width, enc->height, enc->pix_fmt);
    }

    // The source's own format where the encoder takes it, else the nearest it takes; the encoder's
    // first choice while the source's is unknown.
    static AVPixelFormat choosePixelFormat(const AVCodec* codec, AVPixelFormat source) {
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

    // ---- audio --------------------------------------------------------------------------------

    // ---- threads ------------------------------------------------------------------------------

    void runThreads() {
        std::vector<std::thread> threads;
        const auto guarded = [this](auto body) {
            return [this, body] {
                try {
                    body();
                } catch (...) {
                    fail(std::current_exception());
                }
            };
        };
        threads.emplace_back(guarded([this] { muxLoop(); }));
        if (m_audioTrack)
            threads.emplace_back(guarded([this] { audioLoop(); }));
        if (!m_copyVideo)
            threads.emplace_back(guarded([this] { videoEncodeLoop(); }));
        try {
            readLoop();
        } catch (...) {
            fail(std::current_exception());
        }
        for (std::thread& t : threads)
            t.join();
        if (std::exception_ptr error = m_failure.get())
            std::rethrow_exception(error);
        throwIfCancelled();
    }

    void fail(std::exception_ptr error) {
        m_failure.set(error);
        m_stop.store(true); // stops the reader and any blocking read or write
        m_mux.abort();
        m_audioPackets.abort();
        m_videoPackets.abort();
        if (m_audio)
            m_audio->abort();
    }

    // Demuxes the source and hands each packet to its stream's path.
    void readLoop() {
        ff::PacketPtr packet = ff::makePacket();
        const int videoIndex = m_videoTrack->source.streamIndex;
        const int audioIndex = m_audioTrack ? m_audioTrack->source.streamIndex : -1;
        int videoPackets = 0;
        for (;;) {
            throwIfCancelled();
            const int ret = av_read_frame(m_input.get(), packet.get());
            if (ret == AVERROR_EOF) {
                // The index names every sample; running out before the last one means the file was
                // cut short, perhaps while it was being read.
                if (videoPackets < avformat_index_get_entries_count(m_videoIn))
                    throw MediaError(AVERROR_EOF);
                break;
            }
            check(ret);
            // The demuxer marks encrypted samples, whatever the movie's boxes seemed to say when it was
            // opened (it may have been replaced since, or be damaged so that they told less).
            if ((packet->stream_index == videoIndex || packet->stream_index == audioIndex) &&
                av_packet_get_side_data(packet.get(), AV_PKT_DATA_ENCRYPTION_INFO, nullptr))
                throw StrelError(StrelError::protectedContent);
            if (packet->stream_index == videoIndex) {
                ++videoPackets;
                if (m_copyVideo)
                    pushCopiedVideo(std::move(packet));
                else if (!m_videoPackets.push(std::move(packet)))
                    break;
            } else if (packet->stream_index == audioIndex) {
                if (!m_audioPackets.push(std::move(packet)))
                    break;
            }
            packet = ff::makePacket();
        }
        if (m_copyVideo)
            m_mux.push(MuxItem{MuxItem::Kind::VideoEnd, nullptr, nullptr});
        else
            m_videoPackets.finish();
        m_audioPackets.finish();
    }

    void pushCopiedVideo(ff::PacketPtr packet) {
        // The copy ends with the edit's range. Packets are cut in decode order, so a reference frame
        // that is shown after the end but decoded before it stays with the frames that need it.
        const std::int64_t decodedAt = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (decodedAt != AV_NOPTS_VALUE && decodedAt >= m_videoEnd)
            return;
        if (packet->pts != AV_NOPTS_VALUE && packet->pts < m_videoEnd && packet->duration > 0)
            packet->duration = std::min(packet->duration, m_videoEnd - packet->pts);
        const AVRational source = m_videoIn->time_base;
        const AVRational base = m_retimedBase.den != 0 ? m_retimedBase : m_videoOut->time_base;
        packet->pts = retimed(packet->pts, source, base);
        packet->dts = retimed(packet->dts, source, base);
        packet->duration = packet->duration > 0 ? retimed(packet->duration, source, base) : 0;
        av_packet_rescale_ts(packet.get(), base, m_videoOut->time_base);
        packet->stream_index = m_videoOut->index;
        packet->pos = -1;
        m_mux.push(MuxItem{MuxItem::Kind::VideoPacket, std::move(packet), nullptr});
    }

    void videoEncodeLoop() {
        ff::FramePtr frame = ff::makeFrame();
        while (std::optional<ff::PacketPtr> packet = m_videoPackets.pop()) {
            check(avcodec_send_packet(m_videoDecoder.get(), packet->get()));
            receiveVideoFrames(frame.get());
        }
        throwIfCancelled();
        check(avcodec_send_packet(m_videoDecoder.get(), nullptr));
        receiveVideoFrames(frame.get());
        encodeVideo(nullptr);
        m_mux.push(MuxItem{MuxItem::Kind::VideoEnd, nullptr, nullptr});
    }

    void receiveVideoFrames(AVFrame* frame) {
        for (;;) {
            const int ret = avcodec_receive_frame(m_videoDecoder.get(), frame);
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return;
            check(ret);
            const std::int64_t ts = frame->best_effort_timestamp;
            if (ts != AV_NOPTS_VALUE && placeFrame(frame, ts)) {
                frame->pict_type = AV_PICTURE_TYPE_NONE;
                encodeVideo(m_converter->convert(frame));
            }
            av_frame_unref(frame);
        }
    }

    // Gives the frame its retimed timestamp; false when the frame is dropped to hold the rate.
    bool placeFrame(AVFrame* frame, std::int64_t ts) {
        // Only the edit's range of the track is shown; the last frame in it lasts up to its end.
        if (ts >= m_videoEnd)
            return false;
        if (frame->pkt_duration > 0)
            frame->pkt_duration = std::min(frame->pkt_duration, m_videoEnd - ts);
        const AVRational source = m_videoIn->time_base;
        if (m_keepEveryFrame) {
            frame->pts = retimed(ts, source, m_videoEncoder->time_base);
            if (m_lastVideoPts != AV_NOPTS_VALUE && frame->pts <= m_lastVideoPts)
                return false;
            m_lastVideoPts = frame->pts;
            if (frame->pkt_duration > 0)
                m_frameDurations[frame->pts] =
                    retimed(frame->pkt_duration, source, m_videoEncoder->time_base);
            return true;
        }
        // Each output slot shows the source frame that is on screen at that moment of the retimed
        // timeline; frames that no slot falls on are dropped.
        const double scale = double(m_scale.num) / double(m_scale.den);
        const double fps = av_q2d(m_outputFrameRate);
        const double shownFrom = double(ts) * av_q2d(source) * scale;
        const double shownFor =
            (frame->pkt_duration > 0 ? double(frame->pkt_duration) * av_q2d(source) : 1.0 / fps) * scale;
        const auto slot = std::int64_t(std::ceil(shownFrom * fps - 1e-6));
        if (m_lastVideoPts != AV_NOPTS_VALUE && slot <= m_lastVideoPts)
            return false;
        if (double(slot) / fps >= shownFrom + shownFor - 1e-9)
            return false;
        m_lastVideoPts = slot;
        frame->pts = slot;
        m_frameDurations[slot] = 1;
        return true;
    }

    void encodeVideo(AVFrame* frame) {
        check(avcodec_send_frame(m_videoEncoder.get(), frame));
        for (;;) {
            ff::PacketPtr packet = ff::makePacket();
            const int ret = avcodec_receive_packet(m_videoEncoder.get(), packet.get());
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return;
            check(ret);
            // The encoder leaves durations out; without one the last frame would last no time at all.
            if (const auto it = m_frameDurations.find(packet->pts); it != m_frameDurations.end()) {
                if (packet->duration <= 0)
                    packet->duration = it->second;
                m_frameDurations.erase(it);
            }
            av_packet_rescale_ts(packet.get(), m_videoEncoder->time_base, m_videoOut->time_base);
            packet->stream_index = m_videoOut->index;
            if (!m_mux.push(MuxItem{MuxItem::Kind::VideoPacket, std::move(packet), nullptr}))
                return;
        }
    }

    // Decodes, retimes and cuts the audio into encoder-sized frames for the muxing thread.
    void audioLoop() {
        const AudioPath::FrameSink sink = [this](ff::FramePtr frame) {
            return m_mux.push(MuxItem{MuxItem::Kind::AudioFrame, nullptr, std::move(frame)});
        };
        while (std::optional<ff::PacketPtr> packet = m_audioPackets.pop())
            m_audio->decode(packet->get(), sink);
        throwIfCancelled();
        m_audio->finish(sink);
        m_mux.push(MuxItem{MuxItem::Kind::AudioEnd, nullptr, nullptr});
    }

    // Writes everything in arrival order; the muxer's own interleaving puts the streams in step.
    void muxLoop() {
        int open = 1 + (m_audioTrack ? 1 : 0);
        while (open > 0) {
            std::optional<MuxItem> item = m_mux.pop();
            if (!item)
                return;
            switch (item->kind) {
            case MuxItem::Kind::VideoPacket:
                writePacket(item->packet.get(), m_videoSeconds);
                break;
            case MuxItem::Kind::AudioFrame:
                encodeAudio(item->frame.get());
                break;
            case MuxItem::Kind::AudioEnd:
                encodeAudio(nullptr);
                m_audioSeconds = m_totalSeconds;
                --open;
                break;
            case MuxItem::Kind::VideoEnd:
                m_videoSeconds = m_totalSeconds;
                --open;
                break;
            }
            publishProgress();
        }
    }

    void encodeAudio(AVFrame* frame) {
        m_audio->encode(frame, [this](AVPacket* packet) { writePacket(packet, m_audioSeconds); });
    }

    void writePacket(AVPacket* packet, double& streamSeconds) {
        const AVRational base = m_output->streams[packet->stream_index]->time_base;
        if (packet->dts != AV_NOPTS_VALUE)
            streamSeconds = std::max(streamSeconds, double(packet->dts) * av_q2d(base));
        check(av_interleaved_write_frame(m_output.get(), packet));
    }

    void publishProgress() {
        const double done = m_audioTrack ? std::min(m_videoSeconds, m_audioSeconds) : m_videoSeconds;
        // The last step, closing the file, reports 1 on its own.
        m_control.progress.store(std::clamp(done / m_totalSeconds, 0.0, 0.99));
    }

    const RenderRequest& m_request;
    RenderControl& m_control;
    TimeScale m_scale;
    // Set by the first failure to stop the other threads. Apart from the caller's cancel flag, so
    // that a cancel can be told from a failure.
    std::atomic<bool> m_stop{false};
    media::Interrupter m_interrupter;
    FirstFailure m_failure;
    double m_totalSeconds = 1;

    ff::InputFormatPtr m_input;
    ff::OutputFormatPtr m_output;
    const CompositionTrack* m_videoTrack = nullptr;
    const CompositionTrack* m_audioTrack = nullptr;

    AVStream* m_videoIn = nullptr;
    AVStream* m_videoOut = nullptr;
    bool m_copyVideo = true;
    bool m_keepEveryFrame = true;
    AVRational m_retimedBase{0, 0};
    AVRational m_outputFrameRate{0, 1};
    ff::CodecContextPtr m_videoDecoder;
    ff::CodecContextPtr m_videoEncoder;
    std::unique_ptr<media::FrameConverter> m_converter;
    std::int64_t m_videoEnd = INT64_MAX; // where the edit's range of the track ends, in its time base
    std::int64_t m_lastVideoPts = AV_NOPTS_VALUE;
    std::unordered_map<std::int64_t, std::int64_t> m_frameDurations; // by pts, until the packet is out

    std::unique_ptr<AudioPath> m_audio;

    double m_videoSeconds = 0;
    double m_audioSeconds = 0;

    // Small queues keep memory flat whatever the length: the reader waits when a consumer lags.
    BoundedQueue<MuxItem> m_mux{256};
    BoundedQueue<ff::PacketPtr> m_audioPackets{128};
    BoundedQueue<ff::PacketPtr> m_videoPackets{32};
};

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

void render(const RenderRequest& request, RenderControl& control) {
    RenderJob job(request, control);
    try {
        job.run();
    } catch (const CancelledError&) {
        throw;
    } catch (const MediaError& error) {
        if (control.cancel.load())
            throw CancelledError();
        // Decoders answer damaged data with -1, the libraries' generic failure, which reads "Operation
        // not permitted", and with ENOSYS, "Function not implemented", for a codec configuration they
        // do not implement. Neither is the system's doing here: the source was open and the scratch
        // file created before the render began.
        if (error.code() == AVERROR(EPERM) || error.code() == AVERROR(ENOSYS))
            throw MediaError(AVERROR_INVALIDDATA);
        if (error.code() == AVERROR(ENOMEM))
            throw media::readFailure(error.code(), request.composition->sourcePath());
        throw;
    } catch (...) {
        // A cancel interrupts whatever read or write is under way, and the library reports that as
        // "Immediate exit requested", or as damaged data when it cut a read short. Either way the
        // caller asked to stop, and that is what happened.
        if (control.cancel.load())
            throw CancelledError();
        throw;
    }
}
