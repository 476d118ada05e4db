#pragma once

#include "MediaTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

// What the movie's own boxes say about its duration and sample entries, read directly because the
// demuxer hides both: it rounds the duration to microseconds and replaces protected sample entries
// with the original format.
struct MovBoxes {
    struct Track {
        std::uint32_t trackID = 0;
        std::vector<FourCharCode> sampleEntries;
    };

    bool hasMovieHeader = false;
    std::uint32_t timescale = 0;
    std::uint64_t duration = 0;
    bool durationIsIndefinite = false;
    std::vector<Track> tracks;
};

// Walks the box tree of an MP4/MOV file. Malformed or truncated boxes end the walk quietly with what
// was found so far; the demuxer reports broken files with its own message.
MovBoxes scanMovBoxes(const QString& path);

// Sample entry types that wrap encrypted or DRM-protected media.
bool isProtectedSampleEntry(FourCharCode type);
