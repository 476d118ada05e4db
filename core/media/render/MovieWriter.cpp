#include "media/render/MovieWriter.h"

#include "media/framework/MediaError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool keysNeedMetadataTags(const std::vector<MetadataItem>& metadata) {
    // Reverse-DNS keys such as com.apple.quicktime.location.ISO6709 only survive as 'mdta' keys.
    return std::any_of(metadata.begin(), metadata.end(),
                       [](const MetadataItem& m) { return m.key.contains(QLatin1Char('.')); });
}

bool isContainerBookkeeping(const QString& key) {
    return key == QLatin1String("major_brand") || key == QLatin1String("minor_version") ||
           key == QLatin1String("compatible_brands") || key == QLatin1String("encoder");
}

} // namespace

MovieWriter::MovieWriter(const QString& path, FileType fileType, media::Interrupter& interrupter)
    : m_path(path)
    , m_fileType(fileType) {
    AVFormatContext* raw = nullptr;
    const char* muxer = fileType == FileType::QuickTimeMovie ? "mov" : "mp4";
    check(avformat_alloc_output_context2(&raw, nullptr, muxer, nullptr));
    m_output.reset(raw);
    m_output->interrupt_callback = {&media::Interrupter::callback, &interrupter};
    m_output->protocol_whitelist = av_strdup("file");
    if (!m_output->protocol_whitelist)
        throw MediaError(AVERROR(ENOMEM));
}

MovieWriter::~MovieWriter() {
    // The muxer's own handle goes first.
    m_output.reset();
    if (m_file >= 0)
        ::close(m_file);
}

void MovieWriter::writeHeader(const std::vector<MetadataItem>& metadata, bool faststart) {
    for (const MetadataItem& item : metadata) {
        if (!isContainerBookkeeping(item.key))
            av_dict_set(&m_output->metadata, item.key.toUtf8().constData(), item.value.toUtf8().constData(),
                        0);
    }
    // FFmpeg's file protocol opens for writing with O_CREAT: given the name, it would make the file
    // again after the process has removed it on its way out. So the file is opened here, never
    // created, and the muxer is given this descriptor's own link, through which it also reads the
    // file back to move the index to the front.
    m_file = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
    if (m_file < 0)
        throw MediaError::fromErrno(errno);
    const QByteArray url = "file:/proc/self/fd/" + QByteArray::number(m_file);
    m_output->url = av_strdup(url.constData());
    if (!m_output->url)
        throw MediaError(AVERROR(ENOMEM));
    ff::Dictionary options;
    options.set("protocol_whitelist", "file");
    check(avio_open2(&m_output->pb, m_output->url, AVIO_FLAG_WRITE, &m_output->interrupt_callback,
                     options.ptr()));
    ff::Dictionary muxOptions;
    QByteArray flags;
    if (faststart)
        flags += "+faststart";
    if (keysNeedMetadataTags(metadata))
        flags += "+use_metadata_tags";
    if (!flags.isEmpty())
        muxOptions.set("movflags", flags.constData());
    // Each track's edit list states its length in the movie's timescale, a thousandth of a second by
    // default: a sound track of 3.33333 s would be cut to 3.333 s, 16 samples short at 48 kHz. In the
    // sound's own rate every length a track can have is exact.
    for (unsigned i = 0; i < m_output->nb_streams; ++i) {
        const AVCodecParameters* par = m_output->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0)
            muxOptions.set("movie_timescale", QByteArray::number(par->sample_rate).constData());
    }
    check(avformat_write_header(m_output.get(), muxOptions.ptr()));
}

bool MovieWriter::pushVideoPacket(ff::PacketPtr packet) {
    return m_queue.push(Item{Item::Kind::VideoPacket, std::move(packet), nullptr});
}

void MovieWriter::endVideo() {
    m_queue.push(Item{Item::Kind::VideoEnd, nullptr, nullptr});
}

bool MovieWriter::pushAudioFrame(ff::FramePtr frame) {
    return m_queue.push(Item{Item::Kind::AudioFrame, nullptr, std::move(frame)});
}

void MovieWriter::endAudio() {
    m_queue.push(Item{Item::Kind::AudioEnd, nullptr, nullptr});
}

void MovieWriter::run(const AudioEncoder& encodeAudio, double totalSeconds, std::atomic<double>& progress) {
    double videoSeconds = 0;
    double audioSeconds = 0;
    const auto writeAudio = [&](AVPacket* packet) { writePacket(packet, audioSeconds); };
    int open = encodeAudio ? 2 : 1;
    while (open > 0) {
        std::optional<Item> item = m_queue.pop();
        if (!item)
            return;
        switch (item->kind) {
        case Item::Kind::VideoPacket:
            writePacket(item->packet.get(), videoSeconds);
            break;
        case Item::Kind::AudioFrame:
            encodeAudio(item->frame.get(), writeAudio);
            break;
        case Item::Kind::AudioEnd:
            encodeAudio(nullptr, writeAudio);
            audioSeconds = totalSeconds;
            --open;
            break;
        case Item::Kind::VideoEnd:
            videoSeconds = totalSeconds;
            --open;
            break;
        }
        const double done = encodeAudio ? std::min(videoSeconds, audioSeconds) : videoSeconds;
        // The last step, closing the file, reports 1 on its own.
        progress.store(std::clamp(done / totalSeconds, 0.0, 0.99));
    }
}

void MovieWriter::writePacket(AVPacket* packet, double& streamSeconds) {
    const AVRational base = m_output->streams[packet->stream_index]->time_base;
    if (packet->dts != AV_NOPTS_VALUE)
        streamSeconds = std::max(streamSeconds, double(packet->dts) * av_q2d(base));
    // The muxer refuses a packet whose times go back (or one shown before it is decoded) as an invalid
    // argument. Every time it is given is a source's time mapped in order, so such times are the
    // source's own: a damaged file's data, and said so.
    const int ret = av_interleaved_write_frame(m_output.get(), packet);
    check(ret == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : ret);
}

void MovieWriter::finish() {
    check(av_write_trailer(m_output.get()));
    check(avio_closep(&m_output->pb));
}
