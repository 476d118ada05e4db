#include "media/stretch/AudioRetimer.h"

#include "media/render/FFmpegPtr.h"
#include "media/framework/MediaError.h"
#include "media/stretch/SegmentedStretch.h"

#include <algorithm>
#include <cmath>

class AudioRetimer::Engine {
public:
    virtual ~Engine() = default;
    // Appends produced frames to `out`; `frames` may be 0 with `final` set to drain. `onOutput` is
    // called whenever output was appended to `out` while the call waited.
    virtual void process(const float* const* planes, int frames, bool final, Planes& out,
                         const std::function<void()>& onOutput) = 0;
    virtual void abort() {}
};

class AudioRetimer::Stretch : public AudioRetimer::Engine {
public:
    Stretch(int sampleRate, int channels, TimeScale scale, std::int64_t expectedInputFrames)
        : m_stretch(sampleRate, channels, scale, expectedInputFrames) {}

    void process(const float* const* planes, int frames, bool final, Planes& out,
                 const std::function<void()>& onOutput) override {
        if (frames > 0)
            m_stretch.process(planes, frames, out, onOutput);
        if (final)
            m_stretch.finish(out, onOutput);
    }

    void abort() override { m_stretch.abort(); }

private:
    SegmentedStretch m_stretch;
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

    void process(const float* const* planes, int frames, bool final, Planes& out,
                 const std::function<void()>& /*onOutput*/) override {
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

AudioRetimer::AudioRetimer(int sampleRate, int channels, TimeScale scale, TimePitchAlgorithm algorithm,
                           std::int64_t expectedInputFrames)
    : m_scale(scale)
    , m_channels(channels)
    , m_pending(std::size_t(channels)) {
    switch (algorithm) {
    case TimePitchAlgorithm::Spectral:
        m_engine = std::make_unique<Stretch>(sampleRate, channels, scale, expectedInputFrames);
        break;
    case TimePitchAlgorithm::Varispeed:
        m_engine = std::make_unique<Resample>(sampleRate, channels, scale);
        break;
    }
}

AudioRetimer::~AudioRetimer() = default;

void AudioRetimer::abort() {
    m_engine->abort();
}

void AudioRetimer::process(const float* const* planes, int frames, Planes& out, const EarlyOutput& early) {
    m_inputFrames += frames;
    m_engine->process(planes, frames, false, m_pending, [&] { releaseEarly(early); });
    release(out, false);
}

void AudioRetimer::finish(Planes& out, const EarlyOutput& early) {
    m_engine->process(nullptr, 0, true, m_pending, [&] { releaseEarly(early); });
    release(out, true);
}

void AudioRetimer::releaseEarly(const EarlyOutput& early) {
    if (!early)
        return;
    Planes ready;
    release(ready, false);
    if (!ready.front().empty())
        early(ready);
}

void AudioRetimer::release(Planes& out, bool final) {
    const std::int64_t allowed = m_scale.frames(m_inputFrames) - m_emittedFrames;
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
