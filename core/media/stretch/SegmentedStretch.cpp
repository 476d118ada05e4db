#include "media/stretch/SegmentedStretch.h"

#include "Cores.h"
#include "StrelError.h"
#include "media/stretch/StretchPool.h"
#include "media/stretch/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A decoded frame: what the input held may exceed its plan by.
constexpr std::int64_t decodedFrameSlack = 8192;
// How far under the middle the side of channels that carry one sound stays, as energy: 40 dB over a
// segment, and 20 dB in every 100 ms of it. FFmpeg's AAC encoder leaves a microphone recorded on two
// channels 46–54 dB apart over a talk at 96–160 kbit/s (70 dB at 256), some 100 ms as little as 23 dB
// apart; a stereo recording of a talk or a band is 11–13 dB apart, some 100 ms not at all.
constexpr double oneSoundSide = 1e-4;
constexpr double oneSoundSideInAWindow = 1e-2;
// Windows this far under the segment's mean level (30 dB) are judged against that floor: in a pause an
// encoder's noise is no sound of its own.
constexpr double quietFloor = 1e-3;

double ratioOf(TimeScale scale) {
    return double(scale.num) / double(scale.den);
}

} // namespace

SegmentedStretch::SegmentedStretch(int sampleRate, int channels, TimeScale scale,
                                   std::int64_t expectedInputFrames, const StretchPlan& plan)
    : SegmentedStretch(sampleRate, channels, FrameMap(TimeMap(scale), sampleRate, {}), expectedInputFrames,
                       plan) {}

SegmentedStretch::SegmentedStretch(int sampleRate, int channels, const FrameMap& map,
                                   std::int64_t expectedInputFrames, const StretchPlan& plan)
    : m_rate(sampleRate)
    , m_channels(channels)
    , m_map(map)
    , m_shared(std::make_shared<SegmentShared>())
    , m_expectedInput(std::max<std::int64_t>(expectedInputFrames, 0))
    , m_options(plan.engineOptions != 0 ? plan.engineOptions : timestretch::rubberBandOptions())
    , m_foldDualMono(plan.foldDualMono && channels > 1)
    , m_input(static_cast<std::size_t>(channels))
    , m_overrun(static_cast<std::size_t>(channels))
    , m_nextOverrun(static_cast<std::size_t>(channels)) {
    const auto frames = [&](double seconds) { return std::int64_t(std::llround(seconds * sampleRate)); };
    m_crossfadeFrames = frames(plan.crossfade);
    // One probe per ratio the map plays at: a map of pauses and speech has two.
    double slowest = 0;
    for (const FrameMap::Piece& p : map.pieces()) {
        const auto same = std::find_if(m_pieces.begin(), m_pieces.end(),
                                       [&](const Piece& known) { return known.scale == p.scale; });
        const StretcherTraits traits =
            same != m_pieces.end() ? same->traits
                                   : StretcherTraits::of(sampleRate, channels, ratioOf(p.scale), m_options);
        // Enough input past a cut for the segment's output to run the crossfade's length past it on
        // real audio, before the silence that flushes its stretcher can reach it.
        const std::int64_t tail =
            std::int64_t(std::ceil(double(m_crossfadeFrames) / traits.ratio)) + 2 * traits.startPad + 4096;
        const std::int64_t flush =
            traits.startPad + std::int64_t(std::ceil(double(traits.startDelay) / traits.ratio)) + 2048;
        m_pieces.push_back(Piece{p.input, p.scale, traits, tail, flush});
        slowest = std::max(slowest, traits.ratio);
    }

    const int threads = usableCores();
    // A slowed-down segment's output is longer than its input and is held until its turn comes.
    const std::int64_t longest =
        std::max<std::int64_t>(frames(plan.longestSegment * std::min(1.0, 2.0 / slowest)), 1);
    m_shortestFrames = std::clamp<std::int64_t>(frames(plan.shortestSegment), 1, longest);
    m_segmentFrames =
        m_expectedInput > 0
            ? std::clamp<std::int64_t>((m_expectedInput + threads - 1) / threads, m_shortestFrames, longest)
            : longest;
    m_primingFrames = frames(plan.priming);
    m_boundaryPrimingFrames = std::min(frames(plan.boundaryPriming), m_primingFrames);
    m_searchFrames = frames(plan.quietSearch);
    m_quietFrames = std::max<std::int64_t>(frames(plan.quietWindow), 1);
    m_maxInFlight = std::size_t(threads) + 1;
    // The input held never grows past a segment and what surrounds its cut, give or take a decoded
    // frame: room for it once spares the doubling of a growing buffer (up to two minutes of it; a
    // plan of longer segments lets it grow).
    std::int64_t around = 0;
    for (const Piece& p : m_pieces)
        around = std::max(around, p.tailFrames + p.traits.analysisStep + p.traits.startPad);
    const std::int64_t held = m_segmentFrames + m_shortestFrames + m_searchFrames + m_quietFrames + around +
                              m_primingFrames + decodedFrameSlack;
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
                               const OutputReady& ready) {
    out.resize(std::size_t(m_channels));
    if (frames > 0) {
        for (std::size_t c = 0; c < m_input.size(); ++c)
            m_input[c].insert(m_input[c].end(), planes[c], planes[c] + frames);
        m_received += frames;
    }
    std::int64_t next = 0;
    while (nextCut(next)) {
        launch(m_cut, next, false, out, ready);
        m_cut = next;
        dropInputBefore(primedFrom(m_cut) - pieceAt(m_cut).traits.startPad);
    }
    while (drainHead(out, false)) {
    }
}

void SegmentedStretch::finish(Planes& out, const OutputReady& ready) {
    out.resize(std::size_t(m_channels));
    m_finished = true;
    if (m_received > m_cut)
        launch(m_cut, m_received, true, out, ready);
    while (!m_segments.empty())
        drainHead(out, true, ready);
}

const SegmentedStretch::Piece& SegmentedStretch::pieceAt(std::int64_t frame) const {
    const auto after = std::upper_bound(m_pieces.begin() + 1, m_pieces.end(), frame,
                                        [](std::int64_t f, const Piece& p) { return f < p.input; });
    return *(after - 1);
}

std::int64_t SegmentedStretch::pieceEndAfter(std::int64_t frame) const {
    const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), frame,
                                        [](std::int64_t f, const Piece& p) { return f < p.input; });
    return after == m_pieces.end() ? INT64_MAX : after->input;
}

// Where the stretcher of the segment that starts at `cut` starts hearing the track, after its pad: the
// priming's length before the cut (the shorter one where the map changes speed), moved back onto the
// analysis frames of one stretcher that hears the span the cut lies in from its start. A stretcher off
// those frames renders the same audio a little differently: each onset up to a fraction of a step away
// from where one stretcher puts it (the drum hits of a mix 10–50 frames late at 0.5× and 2×), each
// steady partial at another phase.
std::int64_t SegmentedStretch::primedFrom(std::int64_t cut) const {
    const Piece& piece = pieceAt(cut);
    const std::int64_t priming = cut == piece.input && cut > 0 ? m_boundaryPrimingFrames : m_primingFrames;
    const std::int64_t from = std::max<std::int64_t>(0, cut - priming);
    const std::int64_t step = piece.traits.analysisStep;
    return from - (((from - piece.input) % step) + step) % step;
}

// Whether the next segment can be launched now, and where it ends. A span of the map ends where its
// segment does; inside a span, cuts come every segment's length at quiet places.
bool SegmentedStretch::nextCut(std::int64_t& next) const {
    if (m_finished)
        return false;
    const Piece& piece = pieceAt(m_cut);
    const std::int64_t boundary = pieceEndAfter(m_cut);
    const std::int64_t nominal = m_cut + m_segmentFrames;
    if (boundary != INT64_MAX && boundary <= nominal + m_shortestFrames) {
        next = boundary;
        return m_received >= boundary + piece.tailFrames;
    }
    // A track of known length is not cut so close to its end that a stub would be left.
    if (m_expectedInput > 0 && m_received <= m_expectedInput && m_expectedInput - nominal < m_shortestFrames)
        return false;
    if (m_received < nominal + m_searchFrames + m_quietFrames + piece.tailFrames)
        return false;
    next = findCut(nominal);
    return true;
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

// Whether the channels of [from, to) carry one sound: a side (each channel less their middle) 40 dB under
// the middle over the whole, and 20 dB under it in every 100 ms (where a window is 30 dB under the
// segment's mean, under that floor), so that no moment of real stereo is folded away.
bool SegmentedStretch::carriesOneSound(std::int64_t from, std::int64_t to) const {
    std::vector<std::pair<double, double>> windows; // middle and side energy
    double middleTotal = 0;
    for (std::int64_t w = from; w < to; w += m_quietFrames) {
        double middle = 0;
        double side = 0;
        for (std::int64_t i = w; i < std::min(to, w + m_quietFrames); ++i) {
            const auto at = std::size_t(i - m_inputStart);
            double mean = 0;
            for (const auto& plane : m_input)
                mean += plane[at];
            mean /= double(m_channels);
            middle += mean * mean;
            for (const auto& plane : m_input)
                side += (plane[at] - mean) * (plane[at] - mean);
        }
        side /= double(m_channels);
        windows.emplace_back(middle, side);
        middleTotal += middle;
    }
    if (windows.empty())
        return false;
    double sideTotal = 0;
    for (const auto& w : windows)
        sideTotal += w.second;
    const double floor = quietFloor * middleTotal / double(windows.size());
    return sideTotal <= oneSoundSide * middleTotal &&
           std::all_of(windows.begin(), windows.end(), [&](const std::pair<double, double>& w) {
               return w.second <= oneSoundSideInAWindow * std::max(w.first, floor);
           });
}

void SegmentedStretch::launch(std::int64_t cut, std::int64_t nextCut, bool last, Planes& out,
                              const OutputReady& ready) {
    while (m_segments.size() >= m_maxInFlight)
        drainHead(out, true, ready);

    const Piece& piece = pieceAt(cut);
    auto segment = std::make_shared<SegmentJob>();
    // The stretcher first hears the priming, led in by its preferred pad: real audio where the track
    // has it, silence before the track's start.
    const std::int64_t primed = primedFrom(cut);
    const std::int64_t feedFrom = primed - piece.traits.startPad;
    const std::int64_t from = std::max<std::int64_t>(0, feedFrom);
    const std::int64_t to = last ? m_received : std::min(m_received, nextCut + piece.tailFrames);
    segment->silenceAhead = from - feedFrom;
    segment->folded = m_foldDualMono && carriesOneSound(from, to);
    if (segment->folded) {
        std::vector<float> middle(std::size_t(to - from));
        for (const auto& plane : m_input) {
            for (std::size_t i = 0; i < middle.size(); ++i)
                middle[i] += plane[std::size_t(from - m_inputStart) + i];
        }
        for (float& v : middle)
            v /= float(m_channels);
        segment->input.push_back(std::move(middle));
        segment->traits = StretcherTraits::of(m_rate, 1, piece.traits.ratio, m_options);
        ++m_folded;
    } else {
        for (const auto& plane : m_input)
            segment->input.emplace_back(plane.begin() + (from - m_inputStart),
                                        plane.begin() + (to - m_inputStart));
        segment->traits = piece.traits;
    }
    segment->sampleRate = m_rate;
    segment->options = m_options;
    // Placed where the map puts it; its stretcher, at its span's own scale, makes of the priming and
    // of the input past the cut what that scale makes of them.
    segment->start = m_map.outputFrames(cut);
    segment->end = m_map.outputFrames(nextCut);
    segment->discard = piece.scale.frames(cut) - piece.scale.frames(primed);
    segment->keep = last ? segment->end - segment->start
                         : std::min(segment->end + m_crossfadeFrames,
                                    segment->start + piece.scale.frames(to) - piece.scale.frames(cut)) -
                               segment->start;
    segment->flushFrames = piece.flushFrames;
    segment->last = last;
    if (cut > 0)
        m_seams.push_back(segment->start);

    m_segments.push_back(segment);
    m_pool->submit([shared = m_shared, segment] { segment->run(*shared); });
}

// Hands out what the oldest segment has produced; true once it is wholly handed out and gone.
bool SegmentedStretch::drainHead(Planes& out, bool wait, const OutputReady& ready) {
    if (m_segments.empty())
        return false;
    SegmentJob& head = *m_segments.front();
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
        if (wait && !chunks.empty() && ready)
            ready(out);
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
// overrun, its own frames as they are, and what runs past its end kept as the next overrun. A folded
// segment's one plane goes to every channel.
void SegmentedStretch::handOut(const Planes& chunk, Planes& out) {
    const SegmentJob& head = *m_segments.front();
    const std::int64_t own = head.end - head.start;
    const auto n = std::int64_t(chunk.front().size());
    for (std::size_t c = 0; c < out.size(); ++c) {
        const std::vector<float>& produced = chunk[head.folded ? 0 : c];
        const std::vector<float>& fadingOut = m_overrun[c];
        const auto fade = std::int64_t(fadingOut.size());
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t p = m_headDelivered + i;
            float v = produced[std::size_t(i)];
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
