#pragma once

#include "media/framework/MediaTypes.h"
#include "media/render/BoundedQueue.h"
#include "media/render/FFmpegPtr.h"
#include "media/render/InputFile.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

enum class FileType { MPEG4, QuickTimeMovie };

// The writing stage of a render: the new movie file, its header, and the writing thread that puts
// what the other stages finish into the file and tells how far the render has come.
//
// Made, given its streams by the video and sound stages, and its header written on the render's
// thread; `run` is the writing thread; the stages hand their output over through `push*` and `end*`
// from their own threads; `finish` closes the file on the render's thread once `run` has returned.
class MovieWriter {
public:
    // Encodes a block of sound on the writing thread (null flushes the encoder) and hands each packet
    // to `write`: the sound stage's encoder lives with the writer, so that packets reach the muxer in
    // the order they are made.
    using AudioEncoder = std::function<void(AVFrame*, const std::function<void(AVPacket*)>& write)>;

    // Creates the output context for the file at `path`, which must exist (the scratch file made for
    // the render); nothing is written until `writeHeader`.
    MovieWriter(const QString& path, FileType fileType, media::Interrupter& interrupter);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    AVFormatContext* output() const { return m_output.get(); }
    FileType fileType() const { return m_fileType; }

    // Opens the file and writes the header with the movie's metadata; `faststart` puts the index
    // ahead of the media data when the file is closed. A file whose name has gone meanwhile is not
    // made again: the process removes its scratch files as it ends, while a render may still run.
    void writeHeader(const std::vector<MetadataItem>& metadata, bool faststart);

    // From the video stage's thread: a finished packet in its stream's time base, and the end.
    bool pushVideoPacket(ff::PacketPtr packet);
    void endVideo();
    // From the sound stage's thread: a block of sound to encode, and the end.
    bool pushAudioFrame(ff::FramePtr frame);
    void endAudio();

    // The writing thread: writes everything in arrival order (the muxer's own interleaving puts the
    // streams in step) until both streams have ended, and publishes the share of `totalSeconds`
    // written to `progress`, below 1. `encodeAudio` is null for a movie without sound.
    void run(const AudioEncoder& encodeAudio, double totalSeconds, std::atomic<double>& progress);

    // Makes `push*` and `run` give up at once. Any thread.
    void abort() { m_queue.abort(); }

    // Writes the index and closes the file: late write errors (a full disk, a vanished folder)
    // surface only here.
    void finish();

private:
    struct Item {
        enum class Kind { VideoPacket, AudioFrame, VideoEnd, AudioEnd };
        Kind kind;
        ff::PacketPtr packet;
        ff::FramePtr frame;
    };

    void writePacket(AVPacket* packet, double& streamSeconds);

    QString m_path;
    // The file as opened by name, once: the muxer reaches it through this descriptor, for writing and
    // for reading the index back, whatever happens to the name.
    int m_file = -1;
    ff::OutputFormatPtr m_output;
    FileType m_fileType;
    // Small: the reader waits when the writer lags, so memory stays flat whatever the length.
    BoundedQueue<Item> m_queue{256};
};
