#include "media/render/SourceReader.h"

#include "StrelError.h"
#include "media/framework/Asset.h"
#include "media/framework/MediaError.h"

namespace {

const CompositionTrack* firstFilledTrack(const Composition& composition, MediaType type) {
    for (const CompositionTrack& t : composition.tracks()) {
        if (t.mediaType == type && !t.isEmpty())
            return &t;
    }
    return nullptr;
}

bool stopping(const media::Interrupter& interrupter) {
    return (interrupter.cancel && interrupter.cancel->isCancelled()) ||
           (interrupter.stop && interrupter.stop->load());
}

} // namespace

SourceReader::SourceReader(const Composition& composition, media::Interrupter& interrupter)
    : m_interrupter(interrupter) {
    m_input = media::openMovieFile(composition.sourcePath(), &interrupter);
    m_videoTrack = firstFilledTrack(composition, MediaType::Video);
    m_audioTrack = firstFilledTrack(composition, MediaType::Audio);
    if (!m_videoTrack)
        throw MediaError(AVERROR_STREAM_NOT_FOUND);
    m_videoStream = streamForTrack(m_input.get(), m_videoTrack->source);
    if (m_audioTrack)
        m_audioStream = streamForTrack(m_input.get(), m_audioTrack->source);
}

void SourceReader::run(const PacketSink& video, const PacketSink& audio) {
    ff::PacketPtr packet = ff::makePacket();
    const int videoIndex = m_videoStream->index;
    const int audioIndex = m_audioStream ? m_audioStream->index : -1;
    int videoPackets = 0;
    for (;;) {
        if (stopping(m_interrupter))
            throw CancelledError();
        const int ret = av_read_frame(m_input.get(), packet.get());
        if (ret == AVERROR_EOF) {
            // The index names every sample; running out before the last one means the file was cut
            // short, perhaps while it was being read.
            if (videoPackets < avformat_index_get_entries_count(m_videoStream))
                throw MediaError(AVERROR_EOF);
            return;
        }
        check(ret);
        // The demuxer marks encrypted samples, whatever the movie's boxes seemed to say when it was
        // opened (it may have been replaced since, or be damaged so that they told less).
        if ((packet->stream_index == videoIndex || packet->stream_index == audioIndex) &&
            av_packet_get_side_data(packet.get(), AV_PKT_DATA_ENCRYPTION_INFO, nullptr))
            throw StrelError(StrelError::protectedContent());
        if (packet->stream_index == videoIndex) {
            ++videoPackets;
            if (!video(std::move(packet)))
                return;
        } else if (packet->stream_index == audioIndex) {
            if (!audio(std::move(packet)))
                return;
        }
        packet = ff::makePacket();
    }
}
