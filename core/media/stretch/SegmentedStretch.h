#pragma once

#include "media/framework/TimeMap.h"
#include "media/stretch/Planes.h"
#include "media/stretch/SegmentJob.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class StretchPool;

// How a track is cut into segments that are stretched side by side. Times are seconds of the track's
// own (input) audio unless said otherwise.
struct StretchPlan {
    double longestSegment = 6;
    double shortestSegment = 3;
    // Audio before each cut that the segment's stretcher hears first, so that it has settled by the
    // cut; what it makes of that audio is dropped.
    double priming = 0.5;
    // The same where the time map changes speed: that cut lies in a pause, a margin of room tone away
    // from the next word (0.15 s of the saved file: 0.15 s of the source at 1×, 0.3 s at 2×), which
    // the stretcher hears too before the word. With the margin it has heard 0.35 s and more by the
    // word at 1×, as much as after any other cut at 2×.
    double boundaryPriming = 0.2;
    // Each cut falls in the middle of the quietest short window within this distance of its nominal
    // place: between words, or between the beats of music. Where the time map changes speed (in a
    // pause) the cut falls there.
    double quietSearch = 0.5;
    double quietWindow = 0.1;
    // Output seconds over which one segment hands over to the next: the earlier segment runs on past
    // the cut and fades out while the later one fades in. Two stretchers' phases differ, and a hard
    // cut between them clicks on continuous music.
    double crossfade = 0.005;
    // A segment whose channels carry one sound (a microphone on two channels: identical, or as an AAC
    // encoder leaves them, the side 40 dB under the middle) has its middle stretched once and given to
    // every channel: the channels stay together, at about half the cost. The finer engine makes of two
    // identical channels exactly what it makes of one; of channels an encoder set apart, the middle.
    bool foldDualMono = true;
    // Rubber Band's options for the stretchers; 0 takes the shared stretch description, as every export
    // does. Measurements set others to compare.
    int engineOptions = 0;
};

// Stretches a track's audio in time with its pitch kept, through a time map, in segments that run side
// by side on a stretch pool of its own (at most one per core in the whole process), each by a
// stretcher of its own made from the shared stretch description, at the ratio of the map's span it
// lies in. Each segment's output starts where the map puts its first frame and lasts as the map says,
// so that every span of the map comes out exactly as long as the map says and starts on time; the
// track's total is the retimer's to hold (AudioRetimer).
//
// Memory stays bounded whatever the track's length: the input held is about one segment, and at most
// one segment more than the machine has cores is in flight; `process` waits while that many are.
//
// Not thread-safe: one thread feeds it and takes its output. `abort` may be called from any thread.
class SegmentedStretch {
public:
    // `expectedInputFrames` (0 when unknown) lets a short track be split evenly over the pool.
    SegmentedStretch(int sampleRate, int channels, const FrameMap& map, std::int64_t expectedInputFrames = 0,
                     const StretchPlan& plan = {});
    // The same through one fixed scale.
    SegmentedStretch(int sampleRate, int channels, TimeScale scale, std::int64_t expectedInputFrames = 0,
                     const StretchPlan& plan = {});
    ~SegmentedStretch();
    SegmentedStretch(const SegmentedStretch&) = delete;
    SegmentedStretch& operator=(const SegmentedStretch&) = delete;

    // Feeds `frames` frames and appends whatever output is ready to `out`; output that becomes ready
    // while the call waits for a segment is appended to `out` and handed to `ready` at once.
    void process(const float* const* planes, int frames, Planes& out, const OutputReady& ready = {});
    // Ends the input and appends the rest of the output.
    void finish(Planes& out, const OutputReady& ready = {});
    // Stops the segments' work; a call waiting in `process` or `finish` throws CancelledError.
    void abort();

    // Where the cuts fell so far, in output frames, and how many segments were folded (for tests and
    // measurements).
    const std::vector<std::int64_t>& seams() const { return m_seams; }
    int foldedSegments() const { return m_folded; }

private:
    // A span of the map as the track meets it, with what its stretchers need.
    struct Piece {
        std::int64_t input; // the track's input frame it begins at
        TimeScale scale;
        StretcherTraits traits;
        std::int64_t tailFrames;  // input past a cut for the crossfade, before the flush reaches it
        std::int64_t flushFrames; // silence that pushes every real frame out
    };

    const Piece& pieceAt(std::int64_t frame) const;
    std::int64_t pieceEndAfter(std::int64_t frame) const;
    std::int64_t primedFrom(std::int64_t cut) const;
    bool nextCut(std::int64_t& next) const;
    std::int64_t findCut(std::int64_t nominal) const;
    bool carriesOneSound(std::int64_t from, std::int64_t to) const;
    void launch(std::int64_t cut, std::int64_t nextCut, bool last, Planes& out, const OutputReady& ready);
    bool drainHead(Planes& out, bool wait, const OutputReady& ready = {});
    void handOut(const Planes& chunk, Planes& out);
    void dropInputBefore(std::int64_t frame);

    int m_rate;
    int m_channels;
    FrameMap m_map;
    std::vector<Piece> m_pieces;
    std::shared_ptr<SegmentShared> m_shared;

    std::int64_t m_segmentFrames;
    std::int64_t m_shortestFrames;
    std::int64_t m_primingFrames;
    std::int64_t m_boundaryPrimingFrames;
    std::int64_t m_searchFrames;
    std::int64_t m_quietFrames;
    std::int64_t m_crossfadeFrames;
    std::int64_t m_expectedInput;
    std::size_t m_maxInFlight;
    int m_options; // Rubber Band's
    bool m_foldDualMono;

    Planes m_input; // the track's input from m_inputStart on
    std::int64_t m_inputStart = 0;
    std::int64_t m_received = 0;
    std::int64_t m_cut = 0; // where the next segment to launch starts
    bool m_finished = false;

    std::deque<std::shared_ptr<SegmentJob>> m_segments; // launched, not yet wholly handed out; oldest first
    std::int64_t m_headDelivered = 0;                   // of the oldest segment's output
    Planes m_overrun;                                   // the previous segment's output past its end
    Planes m_nextOverrun;                               // the oldest segment's, gathered as it comes
    std::vector<std::int64_t> m_seams;
    int m_folded = 0;
    std::unique_ptr<StretchPool> m_pool; // last: its threads join before anything they use goes
};
