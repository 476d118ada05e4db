#pragma once

#include "media/render/FFmpegPtr.h"

// Values that a file or a decoder hands to libswscale or to an encoder, checked first. A damaged file
// can announce anything, and an unknown pixel format makes libswscale end the process (it asserts),
// while a frame of another size than its scaler expects is read out of bounds.

namespace media {

// The picture an encoder is opened with: the decoder's description of the stream, each value checked.
struct PictureFormat {
    int width = 0;
    int height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE; // AV_PIX_FMT_NONE while unknown
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace space = AVCOL_SPC_UNSPECIFIED;
    AVChromaLocation chromaLocation = AVCHROMA_LOC_UNSPECIFIED;
    AVRational sampleAspectRatio{0, 1}; // 0:1 is unknown
};

// What the opened decoder announces. Unknown colour values become unspecified, an impossible aspect
// ratio unknown, and an unknown pixel format AV_PIX_FMT_NONE. Throws MediaError (invalid data) when
// the size is unknown or larger than any movie.
PictureFormat announcedPicture(const AVCodecContext* decoder);

// A frame rate fit to be a rate or a time base: positive, or 0/1 when unknown.
AVRational checkedFrameRate(AVRational rate);

// Brings decoded frames to the one picture an encoder was opened with, whatever the decoder delivers:
// a frame that matches passes unchanged, any other is converted and scaled (a damaged stream may
// change its size or pixel format half-way). Throws MediaError when a frame's pixel format or size is
// unknown, or when libswscale cannot read its pixel format.
class FrameConverter {
public:
    FrameConverter(int width, int height, AVPixelFormat format);

    // The frame itself, or a converted copy that stays valid until the next call.
    AVFrame* convert(AVFrame* frame);

private:
    int m_width;
    int m_height;
    AVPixelFormat m_format;
    ff::SwsPtr m_scaler;
    ff::FramePtr m_converted;
};

} // namespace media
