/*
 * Allocates FFmpeg frames, packets and codec contexts straight into owning handles, so a failed
 * allocation throws a MediaError for ENOMEM and callers never receive a null handle.
 */
#include "media/render/FFmpegPtr.h"

#include "media/framework/MediaError.h"

namespace ff {

FramePtr makeFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame)
        throw MediaError(AVERROR(ENOMEM));
    return frame;
}

PacketPtr makePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        throw MediaError(AVERROR(ENOMEM));
    return packet;
}

// The context only gets the codec's defaults here; callers still fill and open it.
CodecContextPtr makeCodecContext(const AVCodec* codec) {
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        throw MediaError(AVERROR(ENOMEM));
    return ctx;
}

} // namespace ff
