#pragma once

#include "CancelToken.h"
#include "media/framework/MediaError.h"
#include "media/render/FFmpegPtr.h"

#include <QString>

#include <atomic>
#include <chrono>

namespace media {

// Stops a blocking read: FFmpeg polls `cancel` through the interrupt callback, and a deadline keeps a
// stuck read from hanging forever. Must outlive the context it is attached to.
struct Interrupter {
    const CancelToken* cancel = nullptr;
    const std::atomic<bool>* stop = nullptr; // a flag of the job's own with the same effect
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();

    static int callback(void* opaque);
};

// Opens a local MP4/MOV-family file for demuxing and nothing else: only the file protocol, only the
// mov demuxer, a bounded number of streams and frame sizes, and `interrupter` attached. Throws
// MediaError with the library's or the system's message.
// Silences FFmpeg's console logging, once per process.
void quietLibraries();

ff::InputFormatPtr openMovieFile(const QString& path, Interrupter* interrupter);

// The failure `code` of reading the movie at `path`, as the user should read it. The demuxer takes the
// memory for a table or a sample from what the file claims, so a damaged count or size reaches the user
// as "Cannot allocate memory", a fault of their machine; when the file's tables are damaged so, the
// failure is its data's. A real shortage of memory keeps its words.
MediaError readFailure(int code, const QString& path);

// A failure met while decoding the movie at `path`, as the user should read it. Decoders answer damaged
// data with -1, the libraries' generic failure, which reads "Operation not permitted", and with ENOSYS,
// "Function not implemented", for a codec configuration they do not implement; neither is the system's
// doing once the file is open, and both read as damaged data. A shortage of memory is judged as by
// readFailure. Any other failure keeps its words.
MediaError decodingFailure(const MediaError& error, const QString& path);

// Opens a decoder for a stream with the stream's own parameters, on `threads` threads (0: as many as
// suit the machine).
ff::CodecContextPtr openDecoder(const AVStream* stream, int threads = 0);

} // namespace media
