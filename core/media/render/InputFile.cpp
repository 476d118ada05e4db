#include "media/render/InputFile.h"

#include "media/framework/MediaError.h"
#include "media/mp4/DamagedTables.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

#include <cerrno>
#include <mutex>
#include <sys/stat.h>

namespace media {

namespace {

constexpr int maxStreams = 64;
constexpr int maxFrameSide = 16384;

} // namespace

int Interrupter::callback(void* opaque) {
    const auto* self = static_cast<const Interrupter*>(opaque);
    if (self->cancel && self->cancel->isCancelled())
        return 1;
    if (self->stop && self->stop->load(std::memory_order_relaxed))
        return 1;
    return std::chrono::steady_clock::now() > self->deadline ? 1 : 0;
}

void quietLibraries() {
    // Failures reach the caller as exceptions with the library's message; the application itself
    // writes no log, so FFmpeg's own console chatter is switched off.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

ff::InputFormatPtr openMovieFile(const QString& path, Interrupter* interrupter) {
    quietLibraries();
    // Only regular files: a FIFO or a device named like a movie would block or never end.
    struct stat info {};
    const QByteArray native = path.toLocal8Bit();
    if (::stat(native.constData(), &info) != 0)
        throw MediaError::fromErrno(errno);
    if (S_ISDIR(info.st_mode))
        throw MediaError::fromErrno(EISDIR);
    if (!S_ISREG(info.st_mode))
        throw MediaError::fromErrno(EINVAL);

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        throw MediaError(AVERROR(ENOMEM));
    raw->interrupt_callback = {&Interrupter::callback, interrupter};

    ff::Dictionary options;
    options.set("protocol_whitelist", "file");
    options.set("format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2");
    options.set("max_streams", "64");
    // The mov demuxer never follows references to other files unless asked to.
    options.set("enable_drefs", "0");
    options.set("use_absolute_path", "0");

    // The "file:" prefix keeps a colon in the name from being read as another protocol.
    const QByteArray url = QByteArrayLiteral("file:") + path.toUtf8();
    const int ret = avformat_open_input(&raw, url.constData(), av_find_input_format("mov"), options.ptr());
    if (ret < 0)
        throw readFailure(ret, path); // avformat_open_input freed the context
    ff::InputFormatPtr input(raw);

    if (input->nb_streams > unsigned(maxStreams))
        throw MediaError(AVERROR_INVALIDDATA);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* par = input->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        if (par->width > maxFrameSide || par->height > maxFrameSide ||
            (par->width > 0 && par->height > 0 &&
             av_image_check_size(par->width, par->height, 0, nullptr) < 0))
            throw MediaError(AVERROR_INVALIDDATA);
    }
    return input;
}

ff::CodecContextPtr openDecoder(const AVStream* stream, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw MediaError(AVERROR_DECODER_NOT_FOUND);
    ff::CodecContextPtr ctx = ff::makeCodecContext(codec);
    check(avcodec_parameters_to_context(ctx.get(), stream->codecpar));
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    check(avcodec_open2(ctx.get(), codec, nullptr));
    return ctx;
}

MediaError readFailure(int code, const QString& path) {
    if (code == AVERROR(ENOMEM) && hasDamagedTables(path))
        return MediaError(AVERROR_INVALIDDATA);
    return MediaError(code);
}

MediaError decodingFailure(const MediaError& error, const QString& path) {
    if (error.code() == AVERROR(EPERM) || error.code() == AVERROR(ENOSYS))
        return MediaError(AVERROR_INVALIDDATA);
    if (error.code() == AVERROR(ENOMEM))
        return readFailure(error.code(), path);
    return error;
}

} // namespace media
