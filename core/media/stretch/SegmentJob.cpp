#include "media/stretch/SegmentJob.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using RB = RubberBand::RubberBandStretcher;

// What each call hands a stretcher. The finer engine settles its output step once per call, for all the
// steps that call's input makes: the larger the call, the less evenly and the earlier it places its
// output wherever the output step is not a whole number of frames (2×: 8192-frame calls put the output
// about 1 ms early against 1024-frame ones). Rubber Band's own tool hands it 1024 frames, so a
// segment renders what that tool renders.
constexpr int feedFrames = 1024;

std::unique_ptr<RB> makeStretcher(int sampleRate, int channels, double ratio, int options) {
    auto stretcher = std::make_unique<RB>(std::size_t(sampleRate), std::size_t(channels),
                                          RB::Options(options), ratio, 1.0);
    stretcher->setMaxProcessSize(feedFrames);
    return stretcher;
}

// The input frames between two of a new stretcher's analysis frames, which Rubber Band does not report
// for the finer engine: once fed the frames it asks for first, it analyses one frame and then asks for
// one step more. 1 when it answers otherwise.
int analysisStepOf(RB& stretcher, int channels) {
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

StretcherTraits StretcherTraits::of(int sampleRate, int channels, double ratio, int options) {
    const std::unique_ptr<RB> probe = makeStretcher(sampleRate, channels, ratio, options);
    StretcherTraits traits;
    traits.ratio = ratio;
    traits.startPad = int(probe->getPreferredStartPad());
    traits.startDelay = int(probe->getStartDelay());
    traits.analysisStep = analysisStepOf(*probe, channels);
    return traits;
}

void SegmentJob::run(SegmentShared& shared) {
    try {
        const auto channels = int(input.size());
        const std::unique_ptr<RB> stretcher = makeStretcher(sampleRate, channels, traits.ratio, options);
        std::int64_t toDiscard = std::int64_t(stretcher->getStartDelay()) + discard;
        std::int64_t toKeep = keep;
        Planes scratch(static_cast<std::size_t>(channels));
        std::vector<float*> outPlanes(static_cast<std::size_t>(channels));

        const auto deliver = [&](Planes chunk) {
            std::lock_guard lock(shared.mutex);
            chunks.push_back(std::move(chunk));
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
        std::vector<const float*> planes(static_cast<std::size_t>(channels));
        for (std::size_t c = 0; c < planes.size(); ++c)
            planes[c] = input[c].data();
        const auto inputFrames = std::int64_t(input.front().size());
        if (feed(silent, false, silenceAhead, false) && feed(planes, true, inputFrames, false))
            feed(silent, false, flushFrames, true);
        input = {};
        // A stretcher that gave back less than it was fed leaves silence in its place, so that the
        // segments after it stay where the map puts them. The track's end is the retimer's to make up.
        if (toKeep > 0 && !last && !shared.aborted.load())
            deliver(Planes(std::size_t(channels), std::vector<float>(std::size_t(toKeep))));
    } catch (...) {
        std::lock_guard lock(shared.mutex);
        error = std::current_exception();
    }
    std::lock_guard lock(shared.mutex);
    done = true;
    shared.changed.notify_all();
}
