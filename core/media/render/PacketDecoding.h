#pragma once

#include "media/framework/MediaError.h"
#include "media/render/FFmpegPtr.h"

#include <utility>

namespace media {

// FFmpeg's send/receive decode loop, for every pass that decodes a track: the render's sound, the pass
// over the sound for its levels, and the asset's check of its first picture.
//
// Sends `packet` to `decoder` (null: the stream's end, which drains it) and hands every frame the
// decoder then has ready to `take`, in `frame`, unreferenced once `take` returns or throws. A packet
// the decoder refuses as damaged is skipped: one damaged packet must not end a pass over a whole
// track, and the decoder takes up again at the next one it can read. Any other failure throws
// MediaError. Returns whether the packet was taken.
template <typename Take>
bool decodePacket(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame, Take&& take) {
    const int sent = avcodec_send_packet(decoder, packet);
    if (sent != AVERROR_INVALIDDATA)
        check(sent);
    for (;;) {
        const int ret = avcodec_receive_frame(decoder, frame);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return sent >= 0;
        check(ret);
        struct Unref {
            AVFrame* frame;
            ~Unref() { av_frame_unref(frame); }
        } unref{frame};
        std::forward<Take>(take)(frame);
    }
}

} // namespace media
