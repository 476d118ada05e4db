#pragma once

#include "media/framework/MediaTypes.h"

#include <vector>

// How one audio track of a composition is stretched.
struct AudioMixInputParameters {
    int trackID = 0;
    TimePitchAlgorithm audioTimePitchAlgorithm = TimePitchAlgorithm::Spectral;
};

struct AudioMix {
    std::vector<AudioMixInputParameters> inputParameters;
};
