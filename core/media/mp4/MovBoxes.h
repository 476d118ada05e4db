#pragma once

#include "media/framework/MediaTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

// What the movie's own boxes say about its duration, tracks and sample entries, read directly because
// the demuxer hides them: it rounds the duration to microseconds, replaces protected sample entries
// with the original format, reports timed-text tracks as plain data, and of a fragmented movie it may
// know only the fragments it has read so far.
struct MovBoxes {
    struct Track {
        std::uint32_t trackID = 0;
        FourCharCode handlerType = 0; // 'vide', 'soun', 'subt', 'text', ...
        std::vector<FourCharCode> sampleEntries;
        std::uint32_t timescale = 0; // of the track's media
        // Where the track's samples end, in its own timescale: those in the movie header, then those
        // of every movie fragment.
        std::uint64_t sampleEnd = 0;
    };

    bool hasMovieHeader = false;
    std::uint32_t timescale = 0;
    std::uint64_t duration = 0;
    bool durationIsIndefinite = false;
    bool isFragmented = false; // has movie fragments ('moof') after the movie header
    std::vector<Track> tracks;

    const Track* track(std::uint32_t trackID) const;
};

// Walks the box tree of an MP4/MOV file. A box that runs past its parent (a file cut short) is read as
// far as it goes, as the demuxer reads it; malformed boxes end the walk quietly with what was found so
// far, and the demuxer reports broken files with its own message.
MovBoxes scanMovBoxes(const QString& path);

// Sample entry types that wrap encrypted or DRM-protected media.
bool isProtectedSampleEntry(FourCharCode type);
