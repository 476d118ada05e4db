#pragma once

#include "Captions.h"

#include <QString>

#include <memory>
#include <vector>

class ScratchFile;
class TimeMap;

namespace captions {

// The caption files of one export, from beside the source to beside the saved video. Each is read and
// retimed whole and written under a hidden scratch name beside its destination before the video is
// placed, and moved into place only after it: a cancelled or failed export leaves none, and a saved
// video never has captions beside it that belong to an earlier one.
//
// prepare() and place() block on the file system: call them off the GUI thread, one at a time. Making
// and destroying the object is quick and may happen on any thread; destroying it removes every scratch
// file not placed.
class CaptionSaving {
public:
    CaptionSaving(std::vector<CaptionFile> captions, const QString& videoDestination);
    ~CaptionSaving();
    CaptionSaving(const CaptionSaving&) = delete;
    CaptionSaving& operator=(const CaptionSaving&) = delete;

    // Reads every file, retimes it through `map` and writes it into its scratch file. A file that
    // cannot be read, or whose scratch file cannot be written, is given its outcome here.
    void prepare(const TimeMap& map);

    // Moves each prepared file to its destination, over an existing file only when `replacing`: when
    // the video has just replaced one, whose captions would otherwise be left out of step with it.
    void place(bool replacing);

    const std::vector<CaptionOutcome>& outcomes() const { return m_outcomes; }

private:
    std::vector<CaptionOutcome> m_outcomes;
    std::vector<std::unique_ptr<ScratchFile>> m_scratches; // one per outcome, while it is prepared
};

} // namespace captions
