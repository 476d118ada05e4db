#include "media/stretch/TimeStretch.h"

#include <rubberband/RubberBandStretcher.h>

namespace {

using RB = RubberBand::RubberBandStretcher;

struct Setting {
    const char* mpvOption;
    const char* mpvValue;
    RB::Options flag;
};

// Chosen by measurement on speech and on a music-like mix (bench/README.md). The finer engine with
// its standard multi-resolution window keeps the level and the spectrum closest to the source; the
// channels together hold a stereo image in place. At an unchanged pitch, formant handling and the pitch
// method change nothing in the output (checked sample by sample), so the cheapest exact ones are
// stated. The last four only tune the faster engine; they are stated so that neither side falls back
// to a default of its own.
constexpr Setting settings[] = {
    {"engine", "finer", RB::OptionEngineFiner},
    {"channels", "together", RB::OptionChannelsTogether},
    {"window", "standard", RB::OptionWindowStandard},
    {"formant", "shifted", RB::OptionFormantShifted},
    {"pitch", "quality", RB::OptionPitchHighQuality},
    {"transients", "mixed", RB::OptionTransientsMixed},
    {"detector", "compound", RB::OptionDetectorCompound},
    {"phase", "laminar", RB::OptionPhaseLaminar},
    {"smoothing", "off", RB::OptionSmoothingOff},
};

} // namespace

namespace timestretch {

int rubberBandOptions() {
    RB::Options options = RB::OptionProcessRealTime;
    for (const Setting& s : settings)
        options |= s.flag;
    return int(options);
}

std::string previewFilter() {
    // The pitch stays where the source has it: the player changes only the time ratio.
    std::string filter = "rubberband=pitch-scale=1";
    for (const Setting& s : settings)
        filter += std::string(":") + s.mpvOption + "=" + s.mpvValue;
    return filter;
}

} // namespace timestretch
