#pragma once

#include <QString>

#include <cstdint>

enum class MediaType { Video, Audio, Subtitle, Text, ClosedCaption, Timecode, Metadata, Other };

// How a retimed audio track is stretched.
enum class TimePitchAlgorithm {
    Spectral,  // time stretch with the pitch kept
    Varispeed, // resampling: the pitch follows the speed
};

// A four-character code such as 'hvc1', stored with its first character in the high byte.
using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCC(const char (&s)[5]) {
    return (FourCharCode(std::uint8_t(s[0])) << 24) | (FourCharCode(std::uint8_t(s[1])) << 16) |
           (FourCharCode(std::uint8_t(s[2])) << 8) | FourCharCode(std::uint8_t(s[3]));
}

// One container-level metadata entry, key and value as the file stores them.
struct MetadataItem {
    QString key;
    QString value;

    friend bool operator==(const MetadataItem&, const MetadataItem&) = default;
};
