#include "AudioRetimer.h"

#include "FFmpegPtr.h"
#include "MediaError.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

constexpr int blockFrames = 8192;
// Blocks waiting per channel: enough to keep a stretcher busy, little enough to keep memory flat.
constexpr std::size_t maxQueuedBlocks = 8;

// Stretches one channel on a thread of its own. Channels never wait for each other: the caller hands
// each its blocks and takes whatever output is ready, so a channel that falls behind for a moment
// (its core was busy encoding) catches up without stalling the rest.
class ChannelStretcher {
public:
    ChannelStretcher(int sampleRate, double ratio) {
        using RB = RubberBand::RubberBandStretcher;
        const RB::Options options = RB::OptionProcessRealTime | RB::OptionEngineFaster;
        m_stretcher = std::make_unique<RB>(std::size_t(sampleRate), 1, options, ratio, 1.0);
        m_stretcher->setMaxProcessSize(blockFrames);
        m_toDiscard = int(m_stretcher->getStartDelay());
        // Silence ahead of the first sample, whose output is then dropped with the start delay, lets
        // the first real sample come out on time.
        m_inbox.emplace_back(m_stretcher->getPreferredStartPad(), 0.0f);
        m_thread = std::thread([this] { run(); });
    }

    ~ChannelStretcher() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Queues a block, waiting while too many are queued already.
    void push(const float* samples, int frames) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_inbox.size() < maxQueuedBlocks || m_error; });
        rethrowLocked();
        m_inbox.emplace_back(samples, samples + frames);
        m_changed.notify_all();
    }

    // Marks the end of the input and waits until every sample has been stretched. The end travels as
    // an empty block of its own, so every channel ends the same way however the threads were timed.
    void finish() {
        std::unique_lock lock(m_mutex);
        m_inbox.emplace_back();
        m_final = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_done || m_error; });
        rethrowLocked();
    }

    // Moves the output produced so far to the end of `out`.
    void take(std::vector<float>& out) {
        std::lock_guard lock(m_mutex);
        rethrowLocked();
        out.insert(out.end(), m_outbox.begin(), m_outbox.end());
        m_outbox.clear();
    }

private:
    void rethrowLocked() {
        if (m_error)
            std::rethrow_exception(m_error);
    }

    void run() {
        try {
            for (;;) {
                std::vector<float> block;
                bool last = false;
                {
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [&] { return m_stopping || !m_inbox.empty(); });
                    if (m_stopping)
                        return;
                    if (m_inbox.empty())
                        continue;
                    block = std::move(m_inbox.front());
                    m_inbox.pop_front();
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

    void stretch(const std::vector<float>& block, bool last) {
        std::size_t offset = 0;
        do {
            const std::size_t n = std::min(block.size() - offset, std::size_t(blockFrames));
            const float* p = block.data() + offset;
            m_stretcher->process(&p, n, last && offset + n >= block.size());
            retrieve();
            offset += n;
        } while (offset < block.size());
    }

    void retrieve() {
        for (int avail = m_stretcher->available(); avail > 0; avail = m_stretcher->available()) {
            m_scratch.resize(std::size_t(avail));
            float* p = m_scratch.data();
            const int got = int(m_stretcher->retrieve(&p, std::size_t(avail)));
            const int skip = std::min(got, m_toDiscard);
            m_toDiscard -= skip;
            std::lock_guard lock(m_mutex);
            m_outbox.insert(m_outbox.end(), m_scratch.begin() + skip, m_scratch.begin() + got);
        }
    }

    std::unique_ptr<RubberBand::RubberBandStretcher> m_stretcher;
    int m_toDiscard = 0;
    std::vector<float> m_scratch;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<float>> m_inbox;
    std::vector<float> m_outbox;
    bool m_final = false;
    bool m_done = false;
    bool m_stopping = false;
    std::exception_ptr m_error;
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
    Stretch(int sampleRate, int channels, double ratio) {
        // One mono stretcher per channel gives the same samples as one stretcher that keeps its
        // channels apart, and lets the channels use every core.
        for (int c = 0; c < channels; ++c)
            m_channels.push_back(std::make_unique<ChannelStretcher>(sampleRate, ratio));
        m_gathered.resize(std::size_t(channels));
    }

    void process(const float* const* planes, int frames, bool final, Planes& out) override {
        out.resize(m_channels.size());
        // Small decoder frames are gathered into larger blocks: fewer hand-overs between threads.
        for (std::size_t c = 0; c < m_channels.size() && frames > 0; ++c)
            m_gathered[c].insert(m_gathered[c].end(), planes[c], planes[c] + frames);
        if (final || m_gathered.front().size() >= std::size_t(blockFrames)) {
            for (std::size_t c = 0; c < m_channels.size(); ++c) {
                if (!m_gathered[c].empty())
                    m_channels[c]->push(m_gathered[c].data(), int(m_gathered[c].size()));
                m_gathered[c].clear();
            }
        }
        for (std::size_t c = 0; c < m_channels.size(); ++c) {
            if (final)
                m_channels[c]->finish();
            m_channels[c]->take(out[c]);
        }
    }

private:
    std::vector<std::unique_ptr<ChannelStretcher>> m_channels;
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
