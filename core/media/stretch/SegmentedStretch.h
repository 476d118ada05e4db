#pragma once

#include "media/framework/Composition.h"

#include <cstdint>
#include <deque>
#include <functional>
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
    // Each cut falls in the middle of the quietest short window within this distance of its nominal
    // place: between words, or between the beats of music.
    double quietSearch = 0.5;
    double quietWindow = 0.1;
    // Output seconds over which one segment hands over to the next: the earlier segment runs on past
    // the cut and fades out while the later one fades in. Two stretchers' phases differ, and a hard
    // cut between them clicks on continuous music.
    double crossfade = 0.005;
    // Rubber Band's options for the stretchers; 0 takes the shared stretch description, as every export
    // does. Measurements set others to compare.
    int engineOptions = 0;
};

// Stretches a track's audio in time with its pitch kept, by one fixed time scale, in segments that
// run side by side on a stretch pool of its own (at most one per core in the whole process), each by a
// stretcher of its own made from the shared stretch description. In total it yields exactly round(input
// frames × scale) frames, starting on time.
//
// Memory stays bounded whatever the track's length: the input held is about one segment, and at most
// one segment more than the machine has cores is in flight; `process` waits while that many are.
//
// Not thread-safe: one thread feeds it and takes its output. `abort` may be called from any thread.
class SegmentedStretch {
public:
    using Planes = std::vector<std::vector<float>>; // one vector per channel

    // `expectedInputFrames` (0 when unknown) lets a short track be split evenly over the pool.
    SegmentedStretch(int sampleRate, int channels, TimeScale scale, std::int64_t expectedInputFrames = 0,
                     const StretchPlan& plan = {});
    ~SegmentedStretch();
    SegmentedStretch(const SegmentedStretch&) = delete;
    SegmentedStretch& operator=(const SegmentedStretch&) = delete;

    // Called while `process` or `finish` waits for a segment, each time it has appended output to
    // `out`: the caller may take that output then, to encode it while the rest is being stretched,
    // rather than all at once when the call returns.
    using OnOutput = std::function<void()>;

    // Feeds `frames` frames and appends whatever output is ready to `out`.
    void process(const float* const* planes, int frames, Planes& out, const OnOutput& onOutput = {});
    // Ends the input and appends the rest of the output.
    void finish(Planes& out, const OnOutput& onOutput = {});
    // Stops the segments' work; a call waiting in `process` or `finish` throws CancelledError.
    void abort();

    // Where the cuts fell so far, in output frames (for tests and measurements).
    const std::vector<std::int64_t>& seams() const { return m_seams; }

private:
    struct Shared;
    struct Segment;

    static void runSegment(Shared& shared, Segment& segment, int sampleRate, int channels, double ratio,
                           int options);
    std::int64_t primedFrom(std::int64_t cut) const;
    bool readyForCut() const;
    std::int64_t findCut(std::int64_t nominal) const;
    void launch(std::int64_t cut, std::int64_t nextCut, bool last, Planes& out, const OnOutput& onOutput);
    bool drainHead(Planes& out, bool wait, const OnOutput& onOutput = {});
    void handOut(const Planes& chunk, Planes& out);
    void dropInputBefore(std::int64_t frame);

    int m_rate;
    int m_channels;
    TimeScale m_scale;
    double m_ratio;
    std::shared_ptr<Shared> m_shared;

    std::int64_t m_segmentFrames;
    std::int64_t m_shortestFrames;
    std::int64_t m_primingFrames;
    std::int64_t m_searchFrames;
    std::int64_t m_quietFrames;
    std::int64_t m_crossfadeFrames;
    std::int64_t m_tailFrames;
    std::int64_t m_expectedInput;
    std::size_t m_maxInFlight;
    int m_options;          // Rubber Band's
    int m_startPad = 0;     // the stretcher's preferred lead-in
    int m_startDelay = 0;   // output frames before the first one that belongs to the input
    int m_analysisStep = 1; // input frames between the stretcher's analysis frames

    Planes m_input; // the track's input from m_inputStart on
    std::int64_t m_inputStart = 0;
    std::int64_t m_received = 0;
    std::int64_t m_cut = 0; // where the next segment to launch starts
    bool m_finished = false;

    std::deque<std::shared_ptr<Segment>> m_segments; // launched, not yet wholly handed out; oldest first
    std::int64_t m_headDelivered = 0;                // of the oldest segment's output
    Planes m_overrun;                                // the previous segment's output past its end
    Planes m_nextOverrun;                            // the oldest segment's, gathered as it comes
    std::vector<std::int64_t> m_seams;
    std::unique_ptr<StretchPool> m_pool; // last: its threads join before anything they use goes
};
