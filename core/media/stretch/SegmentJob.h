#pragma once

#include "media/stretch/Planes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>

// What a Rubber Band stretcher of the shared description does at one ratio, read off a probe, as the
// segments of a stretch need it to place their output.
struct StretcherTraits {
    double ratio = 1;
    int startPad = 0;     // the lead-in it prefers before the first frame that counts
    int startDelay = 0;   // output frames before the first one that belongs to the input
    int analysisStep = 1; // input frames between two of its analysis frames (1 when it does not say)

    static StretcherTraits of(int sampleRate, int channels, double ratio, int options);
};

// The state a stretch's segment jobs share with the stretch that waits for them.
struct SegmentShared {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> aborted{false};
};

// One segment's work: a stretcher of its own hears the segment's input (its priming first) and hands
// its output over in chunks as it comes. Made by the stretch, run once on a pool thread, read by the
// stretch under SegmentShared::mutex.
struct SegmentJob {
    // Set before the job starts.
    Planes input;           // from the first frame the stretcher hears; one plane when folded
    StretcherTraits traits; // of the stretcher, at the segment's ratio
    int sampleRate = 0;
    int options = 0;               // Rubber Band's
    std::int64_t silenceAhead = 0; // silent frames fed before `input`, where the track has none
    std::int64_t discard = 0;      // output frames made of the priming, dropped after the start delay
    std::int64_t keep = 0;         // output frames the segment delivers
    std::int64_t start = 0;        // the track's output frame of the first one delivered
    std::int64_t end = 0;          // where the next segment takes over; the rest is the overrun
    std::int64_t flushFrames = 0;  // silence fed after `input` to push every real frame out
    bool last = false; // the track's last segment: what its stretcher falls short of is not made up
    // The channels carry one sound (dual mono): `input` is their middle, stretched once, and every
    // channel gets it.
    bool folded = false;

    // Filled by the job, under SegmentShared::mutex.
    std::deque<Planes> chunks;
    bool done = false;
    std::exception_ptr error;

    // Runs the job; never throws (a failure is kept in `error`).
    void run(SegmentShared& shared);
};
