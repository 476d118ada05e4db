#pragma once

#include "media/framework/Composition.h"
#include "media/render/FFmpegPtr.h"
#include "media/render/StreamRetiming.h"
#include "media/render/VideoReencoder.h"

#include <memory>

class MovieWriter;
class SourceReader;

// The video stage of a render: the edit's one video track, from source packets to packets of the new
// movie. Copied packet by packet with exactly retimed timestamps when the codec fits the container
// and the retimed rate stays at or under 120 frames per second, so that no quality is lost;
// otherwise decoded and encoded again by a VideoReencoder. Either way the new stream carries the
// source's display matrix, HDR descriptions, language and start timecode.
//
// Made on the render's thread before the header is written; `take` and `end` run on the reading
// thread; a re-encode also needs `runEncoder` on a thread of its own.
class VideoStage {
public:
    // `map` says where every frame goes; `pace` is the scale of the chosen speed, which the new
    // stream's nominal frame rate follows.
    VideoStage(const SourceReader& source, MovieWriter& writer, ExportPreset preset, const TimeMap& map,
               TimeScale pace);
    ~VideoStage();

    // Whether the stage needs a thread of its own for `runEncoder`.
    bool reencodes() const { return m_reencoder != nullptr; }

    // From the reading thread: the next packet of the source's video stream; false once the render is
    // stopping.
    bool take(ff::PacketPtr packet);
    // From the reading thread: the source has no more.
    void end();

    // The encoding thread of a re-encode (see VideoReencoder::run).
    void runEncoder();

    // Makes `take` and `runEncoder` give up at once. Any thread.
    void abort();

private:
    void setUpCopy(AVFormatContext* input, const AVStream* in);
    void keepH264ParameterSets();
    void carryTimecode(const AVFormatContext* input);
    bool copy(ff::PacketPtr packet);

    MovieWriter& m_writer;
    const AVStream* m_in;
    AVStream* m_out = nullptr;
    TimeScale m_pace;
    StreamRetiming m_retiming;
    std::int64_t m_trackEnd = INT64_MAX; // where the edit's range of the track ends, in its time base
    std::unique_ptr<VideoReencoder> m_reencoder;
};
