#pragma once

#include <string>

// The one description of the pitch-keeping time stretch. The export's stretchers are made from
// `rubberBandOptions()` and the preview's player filter from `previewFilter()`, both read from the same
// table, so that what the user hears before saving is what the saved file holds.
namespace timestretch {

// Rubber Band's option flags for the export's stretchers (real-time mode: the export feeds them block by
// block, as the player does).
int rubberBandOptions();

// mpv's "rubberband" audio filter with every setting of the table stated, none left to mpv's defaults.
std::string previewFilter();

} // namespace timestretch
