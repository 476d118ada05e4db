#pragma once

#include "media/framework/Composition.h"
#include "media/render/FFmpegPtr.h"
#include "media/render/InputFile.h"

#include <functional>

// The reading stage of a render: the source file opened again, the streams of the edit's video and
// audio tracks in it, and the loop that hands each of their packets to its stage.
//
// Made and run on the render's own thread; the stages it feeds take the packets on that thread.
class SourceReader {
public:
    // Takes a packet; false when the stage is stopping, which ends the reading.
    using PacketSink = std::function<bool(ff::PacketPtr)>;

    // Opens the composition's source and finds its first filled video track and audio track (if any).
    // Throws MediaError when the file cannot be read or no longer holds those tracks as they were
    // loaded: it may have been replaced since.
    SourceReader(const Composition& composition, media::Interrupter& interrupter);

    AVFormatContext* input() const { return m_input.get(); }
    const CompositionTrack& videoTrack() const { return *m_videoTrack; }
    AVStream* videoStream() const { return m_videoStream; }
    // Null for a movie without sound.
    const CompositionTrack* audioTrack() const { return m_audioTrack; }
    AVStream* audioStream() const { return m_audioStream; }

    // Reads the file to its end. Throws MediaError when it is cut short of what its index promises
    // (perhaps while it was being read), StrelError when a sample turns out to be encrypted, and
    // CancelledError once `interrupter` says stop.
    void run(const PacketSink& video, const PacketSink& audio);

private:
    media::Interrupter& m_interrupter;
    ff::InputFormatPtr m_input;
    const CompositionTrack* m_videoTrack = nullptr;
    const CompositionTrack* m_audioTrack = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
};
