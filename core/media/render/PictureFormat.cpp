/*
 * Makes sure sizes, pixel formats, colour values and rates from a possibly damaged file are valid
 * before an encoder or libswscale sees them, and converts frames to one fixed picture.
 * FrameConverter keeps a scaler and one output frame between calls, so converting a run of
 * same-sized frames reuses both.
 */
#include "media/render/PictureFormat.h"

#include "media/framework/MediaError.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

// The largest side any movie file may announce, as when it is opened.
constexpr int maxFrameSide = 16384;

// A format counts as known only when libavutil has a descriptor for it; any other integer gets
// none.
bool knownPixelFormat(int format) {
    return format != AV_PIX_FMT_NONE && av_pix_fmt_desc_get(AVPixelFormat(format)) != nullptr;
}

bool plausibleSize(int width, int height) {
    // Both checks must pass: the side limit, and the library's own test that a picture of this
    // size can be allocated.
    return width > 0 && height > 0 && width <= maxFrameSide && height <= maxFrameSide &&
           av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) == 0;
}

// Each colour value is kept only when libavutil has a name for it.
template <typename T>
T known(T value, const char* (*name)(T), T unspecified) {
    return name(value) ? value : unspecified;
}

} // namespace

PictureFormat announcedPicture(const AVCodecContext* decoder) {
    if (!plausibleSize(decoder->width, decoder->height))
        throw MediaError(AVERROR_INVALIDDATA);
    PictureFormat format;
    format.width = decoder->width;
    format.height = decoder->height;
    format.pixelFormat = knownPixelFormat(decoder->pix_fmt) ? decoder->pix_fmt : AV_PIX_FMT_NONE;
    format.range = known(decoder->color_range, &av_color_range_name, AVCOL_RANGE_UNSPECIFIED);
    format.primaries = known(decoder->color_primaries, &av_color_primaries_name, AVCOL_PRI_UNSPECIFIED);
    format.transfer = known(decoder->color_trc, &av_color_transfer_name, AVCOL_TRC_UNSPECIFIED);
    format.space = known(decoder->colorspace, &av_color_space_name, AVCOL_SPC_UNSPECIFIED);
    format.chromaLocation =
        known(decoder->chroma_sample_location, &av_chroma_location_name, AVCHROMA_LOC_UNSPECIFIED);
    const AVRational sar = decoder->sample_aspect_ratio;
    // A zero or negative side leaves the default 0:1 (unknown). Otherwise the ratio is put in
    // lowest terms with each term at most 65535, so 64:48 becomes 4:3.
    if (sar.num > 0 && sar.den > 0)
        av_reduce(&format.sampleAspectRatio.num, &format.sampleAspectRatio.den, sar.num, sar.den, 65535);
    return format;
}

AVRational checkedFrameRate(AVRational rate) {
    if (rate.num <= 0 || rate.den <= 0)
        return AVRational{0, 1};
    AVRational reduced{0, 1};
    // Exact reduction, so 60000/2000 becomes 30/1.
    av_reduce(&reduced.num, &reduced.den, rate.num, rate.den, INT32_MAX);
    return reduced;
}

FrameConverter::FrameConverter(int width, int height, AVPixelFormat format)
    : m_width(width)
    , m_height(height)
    , m_format(format) {}

AVFrame* FrameConverter::convert(AVFrame* frame) {
    // A frame that already matches is returned as is, without a copy.
    if (frame->format == m_format && frame->width == m_width && frame->height == m_height)
        return frame;
    if (!knownPixelFormat(frame->format) || !plausibleSize(frame->width, frame->height))
        throw MediaError(AVERROR_INVALIDDATA);
    const auto format = AVPixelFormat(frame->format);
    if (!sws_isSupportedInput(format))
        throw MediaError(AVERROR(EINVAL));
    // The cached call reuses the scaler while the input size and format stay the same. Ownership
    // passes in through release and comes back through reset.
    m_scaler.reset(sws_getCachedContext(
        m_scaler.release(), frame->width, frame->height, format, m_width, m_height, m_format,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!m_scaler)
        throw MediaError(AVERROR(EINVAL));
    // The output buffer is allocated only once, at the encoder's size and format.
    if (!m_converted) {
        m_converted = ff::makeFrame();
        m_converted->format = m_format;
        m_converted->width = m_width;
        m_converted->height = m_height;
        check(av_frame_get_buffer(m_converted.get(), 0));
    }
    // Gives the frame a new buffer if the previous result is still referenced elsewhere, instead
    // of writing over it.
    check(av_frame_make_writable(m_converted.get()));
    check(sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, m_converted->data,
                    m_converted->linesize));
    // Copies timestamps and the other properties, so the converted frame keeps the source frame's
    // time.
    check(av_frame_copy_props(m_converted.get(), frame));
    return m_converted.get();
}

} // namespace media
