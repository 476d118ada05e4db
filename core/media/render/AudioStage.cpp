#include "media/render/AudioStage.h"

#include "StrelError.h"
#include "media/framework/MediaError.h"
#include "media/render/InputFile.h"
#include "media/render/MovieWriter.h"
#include "media/render/PacketDecoding.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int aacBitRatePerChannel = 128000;
constexpr int maxAacBitRate = 512000;

int supportedRate(const AVCodec* codec, int rate) {
    if (!codec->supported_samplerates)
        return rate;
    for (const int* r = codec->supported_samplerates; *r; ++r) {
        if (*r == rate)
            return rate;
    }
    return 48000;
}

// The layouts AAC names with a channel configuration of its own. Any other layout is written with a
// program configuration element, which players read as an unknown layout and cannot route.
constexpr std::uint64_t aacLayouts[] = {
    AV_CH_LAYOUT_MONO,
    AV_CH_LAYOUT_STEREO,
    AV_CH_LAYOUT_SURROUND,
    AV_CH_LAYOUT_4POINT0,
    AV_CH_LAYOUT_5POINT0_BACK,
    AV_CH_LAYOUT_5POINT1_BACK,
    AV_CH_LAYOUT_7POINT1_WIDE_BACK,
};

// The layout the encoder writes for a source layout: the source's own when AAC names it; 5.0 and 5.1
// with side surrounds as the standard 5.0 and 5.1, whose surrounds are the same loudspeakers; a
// source that does not say which channel is which as AAC's standard layout for its channel count.
void chooseAacLayout(const AVChannelLayout& source, AVChannelLayout* out) {
    const int channels = std::max(source.nb_channels, 1);
    const auto standard = std::find_if(std::begin(aacLayouts), std::end(aacLayouts),
                                       [&](std::uint64_t mask) { return std::popcount(mask) == channels; });
    const bool hasStandard = standard != std::end(aacLayouts);
    if (source.order == AV_CHANNEL_ORDER_NATIVE) {
        const bool sideSurround =
            source.u.mask == AV_CH_LAYOUT_5POINT0 || source.u.mask == AV_CH_LAYOUT_5POINT1;
        if (!(sideSurround && hasStandard)) {
            check(av_channel_layout_copy(out, &source));
            return;
        }
    }
    if (hasStandard)
        check(av_channel_layout_from_mask(out, *standard));
    else
        av_channel_layout_default(out, std::min(channels, 8));
}

} // namespace

AudioStage::AudioStage(AVStream* input, const CompositionTrack& track, AVFormatContext* output,
                       const TimeMap& map, TimePitchAlgorithm algorithm)

    : m_input(input)
    , m_trackEnd(track.sourceRange.end())
    , m_map(map)
    , m_algorithm(algorithm) {
    m_decoder = media::openDecoder(input);

    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac)
        throw MediaError(AVERROR_ENCODER_NOT_FOUND);
    m_encoder = ff::makeCodecContext(aac);
    AVCodecContext* enc = m_encoder.get();
    // The decoder has read the codec's own configuration, which may name channels that the container
    // does not (AAC with a program configuration element).
    const AVCodecContext* dec = m_decoder.get();
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->sample_rate = supportedRate(aac, dec->sample_rate > 0 ? dec->sample_rate : 48000);
    chooseAacLayout(dec->ch_layout.nb_channels > 0 ? dec->ch_layout : input->codecpar->ch_layout,
                    &enc->ch_layout);
    enc->bit_rate = std::min(aacBitRatePerChannel * enc->ch_layout.nb_channels, maxAacBitRate);
    enc->time_base = AVRational{1, enc->sample_rate};
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(enc, aac, nullptr));

    m_output = avformat_new_stream(output, nullptr);
    if (!m_output)
        throw MediaError(AVERROR(ENOMEM));
    check(avcodec_parameters_from_context(m_output->codecpar, enc));
    m_output->time_base = enc->time_base;
    if (const AVDictionaryEntry* lang = av_dict_get(input->metadata, "language", nullptr, 0))
        av_dict_set(&m_output->metadata, "language", lang->value, 0);
}

AudioStage::~AudioStage() {
    av_channel_layout_uninit(&m_converterInput.layout);
}

void AudioStage::abort() {
    m_packets.abort();
    std::lock_guard lock(m_retimerMutex);
    m_aborted = true;
    if (m_retimer)
        m_retimer->abort();
}

void AudioStage::run(MovieWriter& writer) {
    m_writer = &writer;
    while (std::optional<ff::PacketPtr> packet = m_packets.pop())
        decode(packet->get());
    throwIfAborted();
    finish();
    writer.endAudio();
}

void AudioStage::throwIfAborted() {
    std::lock_guard lock(m_retimerMutex);
    if (m_aborted)
        throw CancelledError();
}

void AudioStage::decode(const AVPacket* packet) {
    media::decodePacket(m_decoder.get(), packet, m_frame.get(), [&](const AVFrame* frame) {
        retime(frame);
        throwIfAborted();
    });
}

void AudioStage::finish() {
    decode(nullptr);
    flushConverter();
    if (m_retimer) {
        Planes out;
        m_retimer->finish(out, [&](Planes& early) { queue(early, false); });
        queue(out, true);
    }
}

void AudioStage::retime(const AVFrame* frame) {
    if (!m_retimer)
        startRetiming(frame);
    int frames = 0;
    const float* const* planes = toEncoderFormat(frame, frames);
    feed(planes, frames);
}

// The first decoded sample fixes where the retimed sound starts.
void AudioStage::startRetiming(const AVFrame* first) {
    const AVCodecContext* enc = m_encoder.get();
    const std::int64_t ts = first->best_effort_timestamp;
    const AVRational tb = m_input->time_base;
    const ExactTime start = ts == AV_NOPTS_VALUE || ts <= 0 || tb.num <= 0 || tb.den <= 0
                                ? ExactTime{}
                                : ExactTime::of(WideInt(ts) * tb.num, tb.den);
    const FrameMap frames(m_map, enc->sample_rate, start);
    m_nextPts = frames.firstOutputFrame();
    m_pending.assign(std::size_t(enc->ch_layout.nb_channels), {});
    // Decoders pad the last frame; the track's own end says where its sound really stops.
    if (m_trackEnd.isNumeric()) {
        const ExactTime end = ExactTime::of(m_trackEnd.value, m_trackEnd.timescale);
        m_framesLeft = start < end ? std::int64_t((end - start).roundedTo(enc->sample_rate)) : 0;
    }
    auto retimer = std::make_unique<AudioRetimer>(enc->sample_rate, enc->ch_layout.nb_channels, frames,
                                                  m_algorithm, std::max<std::int64_t>(m_framesLeft, 0));
    std::lock_guard lock(m_retimerMutex);
    if (m_aborted)
        retimer->abort();
    m_retimer = std::move(retimer);
}

void AudioStage::feed(const float* const* planes, int frames) {
    Planes out;
    // What the stretch finishes while this call waits for it is encoded at once.
    m_retimer->process(planes, takeFrames(frames), out, [&](Planes& ready) { queue(ready, false); });
    queue(out, false);
}

// How many of `available` decoded frames still belong to the track.
int AudioStage::takeFrames(int available) {
    if (m_framesLeft < 0)
        return available;
    const int n = int(std::min<std::int64_t>(available, m_framesLeft));
    m_framesLeft -= n;
    return n;
}

// The frame's samples in the encoder's format: the frame's own planes when it has that format already,
// else converted ones (valid until the next call).
const float* const* AudioStage::toEncoderFormat(const AVFrame* frame, int& frames) {
    const AVCodecContext* enc = m_encoder.get();
    const bool matches = frame->format == AV_SAMPLE_FMT_FLTP && frame->sample_rate == enc->sample_rate &&
                         av_channel_layout_compare(&frame->ch_layout, &enc->ch_layout) == 0;
    const bool sameInput = m_converter && frame->format == m_converterInput.format &&
                           frame->sample_rate == m_converterInput.rate &&
                           av_channel_layout_compare(&frame->ch_layout, &m_converterInput.layout) == 0;
    if (!sameInput)
        flushConverter(); // what it still holds comes before this frame
    if (matches) {
        frames = frame->nb_samples;
        return reinterpret_cast<const float* const*>(frame->extended_data);
    }
    if (!m_converter) {
        SwrContext* raw = nullptr;
        // Channels in no stated order are taken in the encoder's order, as they are: nothing is mixed.
        const bool unnamed = frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC &&
                             frame->ch_layout.nb_channels == enc->ch_layout.nb_channels;
        const AVChannelLayout* from = unnamed ? &enc->ch_layout : &frame->ch_layout;
        // FFmpeg 5.1 declares the layouts non-const but only reads them.
        check(swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&enc->ch_layout), AV_SAMPLE_FMT_FLTP,
                                  enc->sample_rate, const_cast<AVChannelLayout*>(from),
                                  AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr));
        m_converter.reset(raw);
        check(swr_init(m_converter.get()));
        m_converterInput.format = frame->format;
        m_converterInput.rate = frame->sample_rate;
        check(av_channel_layout_copy(&m_converterInput.layout, &frame->ch_layout));
    }
    frames = convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    return m_convertedPlanes.data();
}

// Runs `frames` input frames (none to drain) through the converter into m_converted; returns how many
// came out.
int AudioStage::convert(const std::uint8_t** in, int frames) {
    const int channels = m_encoder->ch_layout.nb_channels;
    const int room = std::max(swr_get_out_samples(m_converter.get(), frames), 0);
    m_converted.assign(std::size_t(channels), std::vector<float>(std::size_t(room)));
    std::vector<std::uint8_t*> dst;
    m_convertedPlanes.clear();
    for (auto& plane : m_converted) {
        dst.push_back(reinterpret_cast<std::uint8_t*>(plane.data()));
        m_convertedPlanes.push_back(plane.data());
    }
    return check(swr_convert(m_converter.get(), dst.data(), room, in, frames));
}

// Hands on what the converter still holds (the tail its filter keeps back) and lets it go.
void AudioStage::flushConverter() {
    if (!m_converter)
        return;
    for (;;) {
        const int got = convert(nullptr, 0);
        if (got <= 0)
            break;
        feed(m_convertedPlanes.data(), got);
    }
    m_converter.reset();
    av_channel_layout_uninit(&m_converterInput.layout);
    m_converterInput = {};
}

void AudioStage::queue(const Planes& out, bool final) {
    const AVCodecContext* enc = m_encoder.get();
    const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
    for (std::size_t c = 0; c < m_pending.size(); ++c)
        m_pending[c].insert(m_pending[c].end(), out[c].begin(), out[c].end());
    std::size_t offset = 0;
    const std::size_t available = m_pending.front().size();
    while (available - offset >= std::size_t(frameSize) || (final && offset < available)) {
        const int n = int(std::min<std::size_t>(std::size_t(frameSize), available - offset));
        ff::FramePtr frame = ff::makeFrame();
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->nb_samples = n;
        frame->sample_rate = enc->sample_rate;
        check(av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout));
        check(av_frame_get_buffer(frame.get(), 0));
        for (std::size_t c = 0; c < m_pending.size(); ++c)
            std::memcpy(frame->extended_data[c], m_pending[c].data() + offset,
                        std::size_t(n) * sizeof(float));
        frame->pts = m_nextPts;
        m_nextPts += n;
        offset += std::size_t(n);
        if (!m_writer->pushAudioFrame(std::move(frame)))
            return;
    }
    for (auto& plane : m_pending)
        plane.erase(plane.begin(), plane.begin() + std::ptrdiff_t(offset));
}

void AudioStage::encode(AVFrame* frame, const std::function<void(AVPacket*)>& write) {
    check(avcodec_send_frame(m_encoder.get(), frame));
    ff::PacketPtr packet = ff::makePacket();
    for (;;) {
        const int ret = avcodec_receive_packet(m_encoder.get(), packet.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return;
        check(ret);
        av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_output->time_base);
        packet->stream_index = m_output->index;
        write(packet.get());
    }
}
