#pragma once

#include <QString>

#include <array>
#include <optional>

namespace captions {

enum class CaptionFormat {
    SubRip,          // .srt
    WebVTT,          // .vtt
    SubStationAlpha, // .ass and .ssa
};

// Every extension a caption file Kivara reads may have, with its format: the one list that finding
// them beside a video, retiming them, their scratch files and the preview go by.
struct CaptionExtension {
    QLatin1String extension; // without its dot, lower case; matched in any case
    CaptionFormat format;
};
inline constexpr std::array<CaptionExtension, 4> captionExtensions{{
    {QLatin1String("srt"), CaptionFormat::SubRip},
    {QLatin1String("vtt"), CaptionFormat::WebVTT},
    {QLatin1String("ass"), CaptionFormat::SubStationAlpha},
    {QLatin1String("ssa"), CaptionFormat::SubStationAlpha},
}};

// The format `extension` (without its dot, in any case) names; nothing for any other.
inline std::optional<CaptionFormat> formatOfExtension(const QString& extension) {
    for (const CaptionExtension& known : captionExtensions) {
        if (extension.compare(known.extension, Qt::CaseInsensitive) == 0)
            return known.format;
    }
    return std::nullopt;
}

} // namespace captions
