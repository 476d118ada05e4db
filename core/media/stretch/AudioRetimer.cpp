#include "media/stretch/AudioRetimer.h"

#include "media/framework/MediaError.h"
#include "media/render/FFmpegPtr.h"
#include "media/stretch/SegmentedStretch.h"

#include <algorithm>
#include <cmath>

// Reading the input as if it were recorded at rate × speed and converting back to the original rate
// plays it faster or slower, pitch included. Each piece of the time map is converted at its own
// ratio by a converter of its own, which is drained where the piece ends and its output cut or padded
// to the piece's exact length: the joins fall in pauses, where the few samples the converter's filter
// fades at its end go unheard.
class AudioRetimer::Resampler {
public:
    Resampler(int sampleRate, int channels, std::vector<FrameMap::Piece> pieces)
        : m_sampleRate(sampleRate)
        , m_channels(channels)
        , m_pieces(std::move(pieces)) {
        begin(0);
    }

    // Appends what `frames` frames become to `out`; `final` drains the converter.
    void process(const float* const* planes, int frames, bool final, Planes& out) {
        out.resize(std::size_t(m_channels));
        int done = 0;
        while (done < frames) {
            const std::int64_t pieceEnd =
                m_piece + 1 < m_pieces.size() ? m_pieces[m_piece + 1].input : INT64_MAX;
            const int n = int(std::min<std::int64_t>(frames - done, pieceEnd - m_input));
            std::vector<const std::uint8_t*> at;
            for (int c = 0; c < m_channels; ++c)
                at.push_back(reinterpret_cast<const std::uint8_t*>(planes[c] + done));
            convert(at.data(), n, out);
            done += n;
            m_input += n;
            if (m_input == pieceEnd) {
                convert(nullptr, 0, out);
                // What the piece made past its exact end is still held by the retimer, which hands out
                // no frame past the map's: it is cut here, or the piece is padded to its length.
                const std::int64_t excess =
                    m_produced - (m_pieces[m_piece + 1].output - m_pieces[m_piece].output);
                for (auto& plane : out)
                    plane.resize(std::size_t(std::max<std::int64_t>(0, std::int64_t(plane.size()) - excess)),
                                 0.0f);
                begin(m_piece + 1);
            }
        }
        if (final)
            convert(nullptr, 0, out);
    }

private:
    void begin(std::size_t piece) {
        m_piece = piece;
        m_produced = 0;
        const TimeScale scale = m_pieces[piece].scale;
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, m_channels);
        SwrContext* raw = nullptr;
        std::int64_t inRate = std::int64_t(m_sampleRate) * scale.den;
        std::int64_t outRate = std::int64_t(m_sampleRate) * scale.num;
        // Only the ratio of the two rates matters; a speed typed with many decimals is a fraction
        // whose terms, times the rate, may not fit the library's integers, and then the ratio alone
        // is given.
        if (inRate > INT32_MAX || outRate > INT32_MAX) {
            inRate = scale.den;
            outRate = scale.num;
        }
        if (inRate > INT32_MAX || outRate > INT32_MAX || inRate <= 0 || outRate <= 0)
            throw MediaError(AVERROR(EINVAL));
        check(swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_FLTP, int(outRate), &layout,
                                  AV_SAMPLE_FMT_FLTP, int(inRate), 0, nullptr));
        m_swr.reset(raw);
        check(swr_init(m_swr.get()));
        m_ratio = double(outRate) / double(inRate);
    }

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
            m_produced += got;
            // Flushing may take several calls; feeding returns everything at once.
            if (in || got == 0)
                return;
        }
    }

    int m_sampleRate;
    int m_channels;
    std::vector<FrameMap::Piece> m_pieces;
    std::size_t m_piece = 0;
    std::int64_t m_input = 0;    // frames fed so far
    std::int64_t m_produced = 0; // frames the current piece's converter has made
    ff::SwrPtr m_swr;
    double m_ratio = 1;
};

AudioRetimer::AudioRetimer(int sampleRate, int channels, const FrameMap& map, TimePitchAlgorithm algorithm,
                           std::int64_t expectedInputFrames)
    : m_map(map)
    , m_channels(channels)
    , m_pending(std::size_t(channels)) {
    switch (algorithm) {
    case TimePitchAlgorithm::Spectral:
        m_stretch = std::make_unique<SegmentedStretch>(sampleRate, channels, map, expectedInputFrames);
        break;
    case TimePitchAlgorithm::Varispeed:
        m_resampler = std::make_unique<Resampler>(sampleRate, channels, map.pieces());
        break;
    }
}

AudioRetimer::~AudioRetimer() = default;

void AudioRetimer::abort() {
    if (m_stretch)
        m_stretch->abort();
}

void AudioRetimer::process(const float* const* planes, int frames, Planes& out, const OutputReady& ready) {
    m_inputFrames += frames;
    produce(planes, frames, false, ready);
    release(out, false);
}

void AudioRetimer::finish(Planes& out, const OutputReady& ready) {
    produce(nullptr, 0, true, ready);
    release(out, true);
}

void AudioRetimer::produce(const float* const* planes, int frames, bool final, const OutputReady& ready) {
    if (m_resampler) {
        m_resampler->process(planes, frames, final, m_pending);
        return;
    }
    const auto early = [&](Planes&) { releaseEarly(ready); };
    if (frames > 0)
        m_stretch->process(planes, frames, m_pending, early);
    if (final)
        m_stretch->finish(m_pending, early);
}

void AudioRetimer::releaseEarly(const OutputReady& ready) {
    if (!ready)
        return;
    Planes early;
    release(early, false);
    if (!early.front().empty())
        ready(early);
}

void AudioRetimer::release(Planes& out, bool final) {
    const std::int64_t allowed = m_map.outputFrames(m_inputFrames) - m_emittedFrames;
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
