#include "AudioRetimer.h"

#include "FFmpegPtr.h"
#include "MediaError.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Runs one job per channel: channel 0 on the calling thread, the others on helper threads that live
// as long as the pool. The stretcher treats channels independently, so this changes no sample.
class ChannelPool {
public:
    explicit ChannelPool(int channels) {
        for (int i = 1; i < channels; ++i)
            m_helpers.emplace_back([this, i] { helperLoop(i); });
    }

    ~ChannelPool() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_helpers)
            t.join();
    }

    void run(const std::function<void(int)>& job) {
        if (m_helpers.empty()) {
            job(0);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_job = &job;
            m_remaining = int(m_helpers.size());
            m_error = nullptr;
            ++m_round;
        }
        m_wake.notify_all();
        std::exception_ptr ownError;
        try {
            job(0);
        } catch (...) {
            ownError = std::current_exception();
        }
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_remaining == 0; });
        m_job = nullptr;
        if (ownError)
            std::rethrow_exception(ownError);
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void helperLoop(int channel) {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
                if (m_stopping)
                    return;
                seen = m_round;
                job = m_job;
            }
            std::exception_ptr error;
            try {
                (*job)(channel);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(m_mutex);
            if (error && !m_error)
                m_error = error;
            if (--m_remaining == 0)
                m_done.notify_all();
        }
    }

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_job = nullptr;
    std::uint64_t m_round = 0;
    int m_remaining = 0;
    bool m_stopping = false;
    std::exception_ptr m_error;
};

constexpr int blockFrames = 4096;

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
        : m_pool(channels) {
        using RB = RubberBand::RubberBandStretcher;
        const RB::Options options =
            RB::OptionProcessRealTime | RB::OptionEngineFaster | RB::OptionPitchHighQuality;
        for (int c = 0; c < channels; ++c) {
            auto& ch = m_channels.emplace_back();
            ch.stretcher = std::make_unique<RB>(std::size_t(sampleRate), 1, options, ratio, 1.0);
            ch.stretcher->setMaxProcessSize(blockFrames);
            ch.toDiscard = int(ch.stretcher->getStartDelay());
        }
        // Priming with silence lets the first real sample come out on time once the delay is dropped.
        const int pad = int(m_channels.front().stretcher->getPreferredStartPad());
        m_startPad = pad;
    }

    void process(const float* const* planes, int frames, bool final, Planes& out) override {
        out.resize(m_channels.size());
        m_pool.run([&](int c) { processChannel(c, planes ? planes[c] : nullptr, frames, final, out[c]); });
    }

private:
    struct Channel {
        std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
        int toDiscard = 0;
        bool primed = false;
        std::vector<float> scratch;
    };

    void processChannel(int c, const float* input, int frames, bool final, std::vector<float>& out) {
        Channel& ch = m_channels[c];
        if (!ch.primed) {
            ch.primed = true;
            std::vector<float> silence(std::size_t(std::min(m_startPad, blockFrames)), 0.0f);
            for (int left = m_startPad; left > 0; left -= blockFrames) {
                const float* p = silence.data();
                ch.stretcher->process(&p, std::size_t(std::min(left, blockFrames)), false);
                drain(ch, out);
            }
        }
        int offset = 0;
        do {
            const int n = std::min(frames - offset, blockFrames);
            const bool last = final && offset + n >= frames;
            const float* p = input ? input + offset : nullptr;
            ch.stretcher->process(&p, std::size_t(std::max(n, 0)), last);
            drain(ch, out);
            offset += n;
        } while (offset < frames);
        if (final) {
            while (ch.stretcher->available() > 0)
                drain(ch, out);
        }
    }

    void drain(Channel& ch, std::vector<float>& out) {
        for (int avail = ch.stretcher->available(); avail > 0; avail = ch.stretcher->available()) {
            ch.scratch.resize(std::size_t(avail));
            float* p = ch.scratch.data();
            const int got = int(ch.stretcher->retrieve(&p, std::size_t(avail)));
            const int skip = std::min(got, ch.toDiscard);
            ch.toDiscard -= skip;
            out.insert(out.end(), ch.scratch.begin() + skip, ch.scratch.begin() + got);
        }
    }

    ChannelPool m_pool;
    std::vector<Channel> m_channels;
    int m_startPad = 0;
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
