#include "AudioRetimer.h"

#include "FFmpegPtr.h"
#include "MediaError.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

constexpr int blockFrames = 8192;
// Blocks waiting for the stretcher: enough to keep it busy, little enough to keep memory flat.
constexpr std::size_t maxQueuedBlocks = 8;

// Stretches all channels of a track with one Rubber Band stretcher, on a thread of its own, so that
// the decoding before it and the encoding after it run beside the stretching. One stretcher makes one
// set of timing and phase decisions for every channel; stretchers of their own would each decide
// differently and pull the channels apart, hollowing out the stereo image.
class StretchThread {
public:
    using Planes = AudioRetimer::Planes;

    StretchThread(int sampleRate, int channels, double ratio)
        : m_outbox(std::size_t(channels))
        , m_scratch(std::size_t(channels)) {
        using RB = RubberBand::RubberBandStretcher;
        // Together, the faster engine stretches the mid and side of the first two channels rather than
        // left and right, which keeps a stereo pair's balance; any further channels it would stretch on
        // their own, so more than two take the finer engine, which holds every channel together.
        RB::Options options = RB::OptionProcessRealTime | RB::OptionChannelsTogether;
        options |= channels > 2 ? RB::OptionEngineFiner : RB::OptionEngineFaster;
        m_stretcher =
            std::make_unique<RB>(std::size_t(sampleRate), std::size_t(channels), options, ratio, 1.0);
        m_stretcher->setMaxProcessSize(blockFrames);
        m_toDiscard = int(m_stretcher->getStartDelay());
        // The stretcher keeps the last of its input in its window until more comes, and its own
        // end-of-input flush leaves up to a window's worth unplayed (the last 40 ms of a track slowed
        // to 0.5×, 170 ms at 0.25×). Silence fed after the last sample pushes every real sample out;
        // what it adds beyond the exact length is cut like any other surplus.
        m_flushFrames = std::size_t(m_stretcher->getPreferredStartPad()) +
                        std::size_t(std::ceil(double(m_stretcher->getStartDelay()) / ratio)) + 2048;
        // Silence ahead of the first sample, whose output is then dropped with the start delay, lets
        // the first real sample come out on time.
        m_inbox.emplace_back(std::size_t(channels), std::vector<float>(m_stretcher->getPreferredStartPad()));
        m_thread = std::thread([this] { run(); });
    }

    ~StretchThread() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Queues a block (one vector per channel, all of one length), waiting while too many are queued.
    void push(Planes block) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_inbox.size() < maxQueuedBlocks || m_error; });
        rethrowLocked();
        m_inbox.push_back(std::move(block));
        m_changed.notify_all();
    }

    // Marks the end of the input and waits until every sample has been stretched.
    void finish() {
        std::unique_lock lock(m_mutex);
        m_final = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_done || m_error; });
        rethrowLocked();
    }

    // Moves the output produced so far to the end of `out`, channel by channel.
    void take(Planes& out) {
        std::lock_guard lock(m_mutex);
        rethrowLocked();
        for (std::size_t c = 0; c < m_outbox.size(); ++c) {
            out[c].insert(out[c].end(), m_outbox[c].begin(), m_outbox[c].end());
            m_outbox[c].clear();
        }
    }

private:
    void rethrowLocked() {
        if (m_error)
            std::rethrow_exception(m_error);
    }

    void run() {
        try {
            for (;;) {
                Planes block;
                bool last = false;
                {
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [&] { return m_stopping || m_final || !m_inbox.empty(); });
                    if (m_stopping)
                        return;
                    if (!m_inbox.empty()) {
                        block = std::move(m_inbox.front());
                        m_inbox.pop_front();
                    }
                    last = m_final && m_inbox.empty();
                    m_changed.notify_all();
                }
                stretch(block, last);
                if (last) {
                    std::lock_guard lock(m_mutex);
                    m_done = true;
                    m_changed.notify_all();
                    return;
                }
            }
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_changed.notify_all();
        }
    }

    void stretch(const Planes& block, bool last) {
        const std::size_t frames = block.empty() ? 0 : block.front().size();
        std::vector<const float*> planes(m_scratch.size());
        for (std::size_t offset = 0; offset < frames; offset += blockFrames) {
            for (std::size_t c = 0; c < planes.size(); ++c)
                planes[c] = block[c].data() + offset;
            m_stretcher->process(planes.data(), std::min(frames - offset, std::size_t(blockFrames)), false);
            retrieve();
        }
        if (last)
            flush();
    }

    void flush() {
        const std::vector<float> silence(blockFrames);
        const std::vector<const float*> planes(m_scratch.size(), silence.data());
        for (std::size_t left = m_flushFrames; left > 0;) {
            const std::size_t n = std::min(left, std::size_t(blockFrames));
            left -= n;
            m_stretcher->process(planes.data(), n, left == 0);
            retrieve();
        }
    }

    void retrieve() {
        std::vector<float*> planes(m_scratch.size());
        for (int avail = m_stretcher->available(); avail > 0; avail = m_stretcher->available()) {
            for (std::size_t c = 0; c < planes.size(); ++c) {
                m_scratch[c].resize(std::size_t(avail));
                planes[c] = m_scratch[c].data();
            }
            const int got = int(m_stretcher->retrieve(planes.data(), std::size_t(avail)));
            const int skip = std::min(got, m_toDiscard);
            m_toDiscard -= skip;
            std::lock_guard lock(m_mutex);
            for (std::size_t c = 0; c < planes.size(); ++c)
                m_outbox[c].insert(m_outbox[c].end(), m_scratch[c].begin() + skip,
                                   m_scratch[c].begin() + got);
        }
    }

    std::unique_ptr<RubberBand::RubberBandStretcher> m_stretcher;
    int m_toDiscard = 0;
    std::size_t m_flushFrames = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Planes> m_inbox;
    Planes m_outbox;
    bool m_final = false;
    bool m_done = false;
    bool m_stopping = false;
    std::exception_ptr m_error;
    Planes m_scratch;     // the stretcher thread's own
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace

class AudioRetimer::Engine {
public:
    virtual ~Engine() = default;
    // Appends produced frames to `out`; `frames` may be 0 with `final` set to drain.
    virtual void process(const float* const* planes, int frames, bool final, Planes& out) = 0;
};

class AudioRetimer::Stretch : public AudioRetimer::Engine {
public:
    Stretch(int sampleRate, int channels, double ratio)
        : m_stretcher(sampleRate, channels, ratio)
        , m_gathered(std::size_t(channels)) {}

    void process(const float* const* planes, int frames, bool final, Planes& out) override {
        out.resize(m_gathered.size());
        // Small decoder frames are gathered into larger blocks: fewer hand-overs between threads.
        for (std::size_t c = 0; c < m_gathered.size() && frames > 0; ++c)
            m_gathered[c].insert(m_gathered[c].end(), planes[c], planes[c] + frames);
        if (final || m_gathered.front().size() >= std::size_t(blockFrames)) {
            if (!m_gathered.front().empty()) {
                m_stretcher.push(std::move(m_gathered));
                m_gathered.assign(out.size(), {});
            }
        }
        if (final)
            m_stretcher.finish();
        m_stretcher.take(out);
    }

private:
    StretchThread m_stretcher;
    Planes m_gathered;
};

class AudioRetimer::Resample : public AudioRetimer::Engine {
public:
    Resample(int sampleRate, int channels, TimeScale scale)
        : m_channels(channels) {
        // Reading the input as if it were recorded at rate × speed and converting back to the
        // original rate plays it faster or slower, pitch included.
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, channels);
        SwrContext* raw = nullptr;
        const std::int64_t inRate = std::int64_t(sampleRate) * scale.den;
        const std::int64_t outRate = std::int64_t(sampleRate) * scale.num;
        if (inRate > INT32_MAX || outRate > INT32_MAX)
            throw MediaError(AVERROR(EINVAL));
        check(swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_FLTP, int(outRate), &layout,
                                  AV_SAMPLE_FMT_FLTP, int(inRate), 0, nullptr));
        m_swr.reset(raw);
        check(swr_init(m_swr.get()));
        m_ratio = double(outRate) / double(inRate);
    }

    void process(const float* const* planes, int frames, bool final, Planes& out) override {
        out.resize(std::size_t(m_channels));
        if (frames > 0)
            convert(reinterpret_cast<const std::uint8_t**>(const_cast<const float**>(planes)), frames, out);
        if (final)
            convert(nullptr, 0, out);
    }

private:
    void convert(const std::uint8_t** in, int frames, Planes& out) {
        for (;;) {
            const int room = int(double(frames) * m_ratio) + 256;
            std::vector<std::uint8_t*> dst(static_cast<std::size_t>(m_channels));
            for (int c = 0; c < m_channels; ++c) {
                out[c].resize(out[c].size() + std::size_t(room));
                dst[c] = reinterpret_cast<std::uint8_t*>(out[c].data() + out[c].size() - room);
            }
            const int got = check(swr_convert(m_swr.get(), dst.data(), room, in, frames));
            for (int c = 0; c < m_channels; ++c)
                out[c].resize(out[c].size() - std::size_t(room - got));
            // Flushing may take several calls; feeding returns everything at once.
            if (in || got == 0)
                return;
        }
    }

    int m_channels;
    ff::SwrPtr m_swr;
    double m_ratio = 1;
};

AudioRetimer::AudioRetimer(int sampleRate, int channels, TimeScale scale, TimePitchAlgorithm algorithm)
    : m_scale(scale)
    , m_channels(channels)
    , m_pending(std::size_t(channels)) {
    switch (algorithm) {
    case TimePitchAlgorithm::Spectral:
        m_engine = std::make_unique<Stretch>(sampleRate, channels, double(scale.num) / double(scale.den));
        break;
    case TimePitchAlgorithm::Varispeed:
        m_engine = std::make_unique<Resample>(sampleRate, channels, scale);
        break;
    }
}

AudioRetimer::~AudioRetimer() = default;

std::int64_t AudioRetimer::expectedFrames(std::int64_t inputFrames) const {
    // round(input × num / den), half away from zero, in integers.
    const WideInt v = WideInt(inputFrames) * m_scale.num;
    return std::int64_t((2 * v + m_scale.den) / (2 * m_scale.den));
}

void AudioRetimer::process(const float* const* planes, int frames, Planes& out) {
    m_inputFrames += frames;
    m_engine->process(planes, frames, false, m_pending);
    release(out, false);
}

void AudioRetimer::finish(Planes& out) {
    m_engine->process(nullptr, 0, true, m_pending);
    release(out, true);
}

void AudioRetimer::release(Planes& out, bool final) {
    const std::int64_t allowed = expectedFrames(m_inputFrames) - m_emittedFrames;
    std::int64_t ready = std::int64_t(m_pending.front().size());
    for (const auto& plane : m_pending)
        ready = std::min<std::int64_t>(ready, std::int64_t(plane.size()));
    const std::int64_t take = std::min(ready, allowed);
    out.resize(std::size_t(m_channels));
    for (int c = 0; c < m_channels; ++c) {
        auto& pending = m_pending[c];
        out[c].insert(out[c].end(), pending.begin(), pending.begin() + take);
        pending.erase(pending.begin(), pending.begin() + take);
        if (final) {
            // Whatever the engine still held back is silence-padded or cut to the exact length.
            out[c].resize(out[c].size() + std::size_t(allowed - take), 0.0f);
            pending.clear();
        }
    }
    m_emittedFrames += final ? allowed : take;
}
