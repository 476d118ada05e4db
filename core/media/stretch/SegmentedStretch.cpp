#include "media/stretch/SegmentedStretch.h"

#include "StrelError.h"
#include "media/stretch/StretchPool.h"
#include "media/stretch/TimeStretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <numbers>

namespace {

using RB = RubberBand::RubberBandStretcher;

// What each call hands a stretcher. The finer engine settles its output step once per call, for all the
// steps that call's input makes: the larger the call, the less evenly and the earlier it places its
// output wherever the output step is not a whole number of frames (2×: 8192-frame calls put the output
// about 1 ms early against 1024-frame ones). Rubber Band's own tool hands it 1024 frames, so a
// segment renders what that tool renders.
constexpr int feedFrames = 1024;
// A decoded frame: what the input held may exceed its plan by.
constexpr std::int64_t decodedFrameSlack = 8192;

std::unique_ptr<RB> makeStretcher(int sampleRate, int channels, double ratio, int options) {
    auto stretcher = std::make_unique<RB>(std::size_t(sampleRate), std::size_t(channels),
                                          RB::Options(options), ratio, 1.0);
    stretcher->setMaxProcessSize(feedFrames);
    return stretcher;
}

// The input frames between two of a new stretcher's analysis frames, which Rubber Band does not report
// for the finer engine: once fed the frames it asks for first, it analyses one frame and then asks for
// one step more. 1 when it answers otherwise.
int analysisStep(RB& stretcher, int channels) {
    const std::size_t first = stretcher.getSamplesRequired();
    const std::vector<float> silence(feedFrames);
    const std::vector<const float*> in(static_cast<std::size_t>(channels), silence.data());
    for (std::size_t fed = 0; fed < first; fed += feedFrames)
        stretcher.process(in.data(), std::min<std::size_t>(feedFrames, first - fed), false);
    std::vector<std::vector<float>> out(static_cast<std::size_t>(channels));
    std::vector<float*> outPlanes;
    for (auto& plane : out) {
        plane.resize(std::size_t(std::max(stretcher.available(), 0)));
        outPlanes.push_back(plane.data());
    }
    stretcher.retrieve(outPlanes.data(), out.front().size());
    const std::size_t step = stretcher.getSamplesRequired();
    return step > 0 && step < first ? int(step) : 1;
}

} // namespace

struct SegmentedStretch::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> aborted{false};
};

// One segment's work, shared between the stretch and the pool job that runs it.
struct SegmentedStretch::Segment {
    // Set before the job starts.
    Planes input;                  // from the first frame the stretcher hears
    std::int64_t silenceAhead = 0; // silent frames fed before `input`, where the track has none
    std::int64_t discard = 0;      // output frames made of the priming, dropped after the start delay
    std::int64_t keep = 0;         // output frames the segment delivers
    std::int64_t start = 0;        // the track's output frame of the first one delivered
    std::int64_t end = 0;          // where the next segment takes over; the rest is the overrun
    std::int64_t flushFrames = 0;  // silence fed after `input` to push every real frame out

    // Filled by the job, under Shared::mutex.
    std::deque<Planes> chunks;
    bool done = false;
    std::exception_ptr error;
};

// Runs one segment through a stretcher of its own, handing its output over in chunks as it comes.
void SegmentedStretch::runSegment(Shared& shared, Segment& segment, int sampleRate, int channels,
                                  double ratio, int options) {
    try {
        const std::unique_ptr<RB> stretcher = makeStretcher(sampleRate, channels, ratio, options);
        std::int64_t toDiscard = std::int64_t(stretcher->getStartDelay()) + segment.discard;
        std::int64_t toKeep = segment.keep;
        Planes scratch(static_cast<std::size_t>(channels));
        std::vector<float*> outPlanes(static_cast<std::size_t>(channels));

        const auto deliver = [&](Planes chunk) {
            std::lock_guard lock(shared.mutex);
            segment.chunks.push_back(std::move(chunk));
            shared.changed.notify_all();
        };
        const auto retrieve = [&] {
            for (int avail = stretcher->available(); avail > 0 && toKeep > 0;
                 avail = stretcher->available()) {
                for (std::size_t c = 0; c < scratch.size(); ++c) {
                    scratch[c].resize(std::size_t(avail));
                    outPlanes[c] = scratch[c].data();
                }
                const auto got = std::int64_t(stretcher->retrieve(outPlanes.data(), std::size_t(avail)));
                const std::int64_t skip = std::min(got, toDiscard);
                toDiscard -= skip;
                const std::int64_t n = std::min(got - skip, toKeep);
                if (n <= 0)
                    continue;
                Planes chunk(static_cast<std::size_t>(channels));
                for (std::size_t c = 0; c < chunk.size(); ++c)
                    chunk[c].assign(scratch[c].begin() + skip, scratch[c].begin() + skip + n);
                toKeep -= n;
                deliver(std::move(chunk));
            }
        };
        // Feeds frames from per-channel pointers, advancing them unless they point at silence; false
        // once the segment has all it delivers.
        const auto feed = [&](const std::vector<const float*>& planes, bool advance, std::int64_t frames,
                              bool final) {
            std::vector<const float*> at = planes;
            for (std::int64_t offset = 0; offset < frames;) {
                if (shared.aborted.load() || toKeep == 0)
                    return false;
                const std::int64_t n = std::min<std::int64_t>(feedFrames, frames - offset);
                offset += n;
                stretcher->process(at.data(), std::size_t(n), final && offset == frames);
                retrieve();
                if (advance) {
                    for (const float*& p : at)
                        p += n;
                }
            }
            return toKeep > 0;
        };

        const std::vector<float> silence(feedFrames);
        const std::vector<const float*> silent(std::size_t(channels), silence.data());
        std::vector<const float*> input(static_cast<std::size_t>(channels));
        for (std::size_t c = 0; c < input.size(); ++c)
            input[c] = segment.input[c].data();
        const auto inputFrames = std::int64_t(segment.input.front().size());
        if (feed(silent, false, segment.silenceAhead, false) && feed(input, true, inputFrames, false))
            feed(silent, false, segment.flushFrames, true);
        segment.input = {};
        if (toKeep > 0 && !shared.aborted.load()) {
            // The stretcher gave back less than it was fed; the shortfall is silence.
            deliver(Planes(std::size_t(channels), std::vector<float>(std::size_t(toKeep))));
        }
    } catch (...) {
        std::lock_guard lock(shared.mutex);
        segment.error = std::current_exception();
    }
    std::lock_guard lock(shared.mutex);
    segment.done = true;
    shared.changed.notify_all();
}

SegmentedStretch::SegmentedStretch(int sampleRate, int channels, TimeScale scale,
                                   std::int64_t expectedInputFrames, const StretchPlan& plan)
    : m_rate(sampleRate)
    , m_channels(channels)
    , m_scale(scale)
    , m_ratio(double(scale.num) / double(scale.den))
    , m_shared(std::make_shared<Shared>())
    , m_expectedInput(std::max<std::int64_t>(expectedInputFrames, 0))
    , m_options(plan.engineOptions != 0 ? plan.engineOptions : timestretch::rubberBandOptions())
    , m_input(static_cast<std::size_t>(channels))
    , m_overrun(static_cast<std::size_t>(channels))
    , m_nextOverrun(static_cast<std::size_t>(channels)) {
    const auto frames = [&](double seconds) { return std::int64_t(std::llround(seconds * sampleRate)); };
    const std::unique_ptr<RB> probe = makeStretcher(sampleRate, channels, m_ratio, m_options);
    m_startPad = int(probe->getPreferredStartPad());
    m_startDelay = int(probe->getStartDelay());
    m_analysisStep = analysisStep(*probe, channels);

    const int threads = StretchPool::coreCount();
    // A slowed-down segment's output is longer than its input and is held until its turn comes.
    const std::int64_t longest =
        std::max<std::int64_t>(frames(plan.longestSegment * std::min(1.0, 2.0 / m_ratio)), 1);
    m_shortestFrames = std::clamp<std::int64_t>(frames(plan.shortestSegment), 1, longest);
    m_segmentFrames =
        m_expectedInput > 0
            ? std::clamp<std::int64_t>((m_expectedInput + threads - 1) / threads, m_shortestFrames, longest)
            : longest;
    m_primingFrames = frames(plan.priming);
    m_searchFrames = frames(plan.quietSearch);
    m_quietFrames = std::max<std::int64_t>(frames(plan.quietWindow), 1);
    m_crossfadeFrames = frames(plan.crossfade);
    // Enough input past a cut for the segment's output to run the crossfade's length past it on real
    // audio, before the silence that flushes its stretcher can reach it.
    m_tailFrames = std::int64_t(std::ceil(double(m_crossfadeFrames) / m_ratio)) + 2 * m_startPad + 4096;
    m_maxInFlight = std::size_t(threads) + 1;
    // The input held never grows past a segment and what surrounds its cut, give or take a decoded
    // frame: room for it once spares the doubling of a growing buffer (up to two minutes of it; a
    // plan of longer segments lets it grow).
    const std::int64_t held = m_segmentFrames + m_shortestFrames + m_searchFrames + m_quietFrames +
                              m_tailFrames + m_primingFrames + m_analysisStep + m_startPad +
                              decodedFrameSlack;
    for (auto& plane : m_input)
        plane.reserve(std::size_t(std::min<std::int64_t>(held, frames(120))));
    // A short track needs no more threads than it has segments.
    const std::int64_t segments =
        m_expectedInput > 0 ? (m_expectedInput + m_segmentFrames - 1) / m_segmentFrames : threads;
    m_pool = std::make_unique<StretchPool>(int(std::clamp<std::int64_t>(segments, 1, threads)));
}

SegmentedStretch::~SegmentedStretch() {
    abort(); // the jobs still queued return at once, and the pool's threads join
}

void SegmentedStretch::abort() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->aborted = true;
    }
    m_shared->changed.notify_all();
}

void SegmentedStretch::process(const float* const* planes, int frames, Planes& out,
                               const OnOutput& onOutput) {
    out.resize(std::size_t(m_channels));
    if (frames > 0) {
        for (std::size_t c = 0; c < m_input.size(); ++c)
            m_input[c].insert(m_input[c].end(), planes[c], planes[c] + frames);
        m_received += frames;
    }
    while (readyForCut()) {
        const std::int64_t next = findCut(m_cut + m_segmentFrames);
        launch(m_cut, next, false, out, onOutput);
        m_cut = next;
        dropInputBefore(primedFrom(m_cut) - m_startPad);
    }
    while (drainHead(out, false)) {
    }
}

void SegmentedStretch::finish(Planes& out, const OnOutput& onOutput) {
    out.resize(std::size_t(m_channels));
    m_finished = true;
    if (m_received > m_cut)
        launch(m_cut, m_received, true, out, onOutput);
    while (!m_segments.empty())
        drainHead(out, true, onOutput);
}

// Where the stretcher of the segment that starts at `cut` starts hearing the track, after its pad: the
// priming's length before the cut, moved back onto the analysis frames of one stretcher that hears the
// whole track from its start. A stretcher off those frames renders the same audio a little differently:
// each onset up to a fraction of a step away from where one stretcher puts it (the drum hits of a mix
// 10–50 frames late at 0.5× and 2×), each steady partial at another phase.
std::int64_t SegmentedStretch::primedFrom(std::int64_t cut) const {
    const std::int64_t from = std::max<std::int64_t>(0, cut - m_primingFrames);
    return from - from % m_analysisStep;
}

bool SegmentedStretch::readyForCut() const {
    if (m_finished)
        return false;
    const std::int64_t nominal = m_cut + m_segmentFrames;
    // A track of known length is not cut so close to its end that a stub would be left.
    if (m_expectedInput > 0 && m_received <= m_expectedInput && m_expectedInput - nominal < m_shortestFrames)
        return false;
    return m_received >= nominal + m_searchFrames + m_quietFrames + m_tailFrames;
}

// The middle of the quietest short window near `nominal`: a seam there is least likely to be heard.
std::int64_t SegmentedStretch::findCut(std::int64_t nominal) const {
    const std::int64_t from = std::max(nominal - m_searchFrames, m_cut + m_shortestFrames / 2);
    const std::int64_t to = nominal + m_searchFrames; // last window start
    if (to <= from)
        return nominal;
    // Energy per frame over all channels, summed so that any window's energy is one subtraction.
    std::vector<double> sums(std::size_t(to + m_quietFrames - from) + 1, 0.0);
    for (std::int64_t i = from; i < to + m_quietFrames; ++i) {
        double e = 0;
        for (const auto& plane : m_input) {
            const double v = plane[std::size_t(i - m_inputStart)];
            e += v * v;
        }
        sums[std::size_t(i - from) + 1] = sums[std::size_t(i - from)] + e;
    }
    std::int64_t best = from;
    double bestEnergy = INFINITY;
    const std::int64_t step = std::max<std::int64_t>(m_quietFrames / 4, 1);
    for (std::int64_t s = from; s <= to; s += step) {
        const double e = sums[std::size_t(s - from + m_quietFrames)] - sums[std::size_t(s - from)];
        if (e < bestEnergy) {
            bestEnergy = e;
            best = s;
        }
    }
    // The middle of the window: the handover then has quiet on both sides.
    return best + m_quietFrames / 2;
}

void SegmentedStretch::launch(std::int64_t cut, std::int64_t nextCut, bool last, Planes& out,
                              const OnOutput& onOutput) {
    while (m_segments.size() >= m_maxInFlight)
        drainHead(out, true, onOutput);

    auto segment = std::make_shared<Segment>();
    // The stretcher first hears the priming, led in by its preferred pad: real audio where the track
    // has it, silence before the track's start.
    const std::int64_t primed = primedFrom(cut);
    const std::int64_t feedFrom = primed - m_startPad;
    const std::int64_t from = std::max<std::int64_t>(0, feedFrom);
    const std::int64_t to = last ? m_received : std::min(m_received, nextCut + m_tailFrames);
    segment->silenceAhead = from - feedFrom;
    segment->input.resize(std::size_t(m_channels));
    for (std::size_t c = 0; c < segment->input.size(); ++c)
        segment->input[c].assign(m_input[c].begin() + (from - m_inputStart),
                                 m_input[c].begin() + (to - m_inputStart));
    segment->start = m_scale.frames(cut);
    segment->discard = segment->start - m_scale.frames(primed);
    segment->end = m_scale.frames(nextCut);
    segment->keep = last ? segment->end - segment->start
                         : std::min(segment->end + m_crossfadeFrames, m_scale.frames(to)) - segment->start;
    segment->flushFrames = m_startPad + std::int64_t(std::ceil(double(m_startDelay) / m_ratio)) + 2048;
    if (cut > 0)
        m_seams.push_back(segment->start);

    m_segments.push_back(segment);
    m_pool->submit([shared = m_shared, segment, rate = m_rate, channels = m_channels, ratio = m_ratio,
                    options = m_options] { runSegment(*shared, *segment, rate, channels, ratio, options); });
}

// Hands out what the oldest segment has produced; true once it is wholly handed out and gone.
bool SegmentedStretch::drainHead(Planes& out, bool wait, const OnOutput& onOutput) {
    if (m_segments.empty())
        return false;
    Segment& head = *m_segments.front();
    for (;;) {
        std::deque<Planes> chunks;
        bool done = false;
        std::exception_ptr error;
        {
            std::unique_lock lock(m_shared->mutex);
            if (wait)
                m_shared->changed.wait(
                    lock, [&] { return head.done || !head.chunks.empty() || m_shared->aborted.load(); });
            if (m_shared->aborted.load())
                throw CancelledError();
            chunks.swap(head.chunks);
            done = head.done;
            error = head.error;
        }
        if (error)
            std::rethrow_exception(error);
        for (const Planes& chunk : chunks)
            handOut(chunk, out);
        if (wait && !chunks.empty() && onOutput)
            onOutput();
        if (done) {
            m_segments.pop_front();
            m_headDelivered = 0;
            m_overrun.swap(m_nextOverrun);
            for (auto& plane : m_nextOverrun)
                plane.clear();
            return true;
        }
        if (!wait)
            return false;
    }
}

// Appends the oldest segment's next output: its first frames crossfaded with the previous segment's
// overrun, its own frames as they are, and what runs past its end kept as the next overrun.
void SegmentedStretch::handOut(const Planes& chunk, Planes& out) {
    const Segment& head = *m_segments.front();
    const std::int64_t own = head.end - head.start;
    const auto n = std::int64_t(chunk.front().size());
    for (std::size_t c = 0; c < chunk.size(); ++c) {
        const std::vector<float>& fadingOut = m_overrun[c];
        const auto fade = std::int64_t(fadingOut.size());
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t p = m_headDelivered + i;
            float v = chunk[c][std::size_t(i)];
            if (p >= own) {
                m_nextOverrun[c].push_back(v);
                continue;
            }
            if (p < fade) {
                const double s = std::sin(std::numbers::pi / 2 * (double(p) + 0.5) / double(fade));
                v = float(double(fadingOut[std::size_t(p)]) * (1 - s * s) + double(v) * s * s);
            }
            out[c].push_back(v);
        }
    }
    m_headDelivered += n;
}

void SegmentedStretch::dropInputBefore(std::int64_t frame) {
    const std::int64_t drop = frame - m_inputStart;
    if (drop <= 0)
        return;
    for (auto& plane : m_input)
        plane.erase(plane.begin(), plane.begin() + drop);
    m_inputStart = frame;
}
