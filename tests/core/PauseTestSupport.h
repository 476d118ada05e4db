#pragma once

// Levels made by hand for the pause finder's tests, and its spans in words.

#include "media/silence/Pauses.h"

#include <QString>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pausetest {

using silence::FrameSpan;

constexpr int rate = 48000;

inline std::int64_t frames(double seconds) {
    return std::llround(seconds * rate);
}

// Levels in 10 ms windows from stretches of (seconds, dBFS). Quiet sound (under -40 dBFS, above digital
// silence) flickers by ±1.5 dB from one window to the next, as a room tone does.
inline silence::SoundLevels levelsOf(std::initializer_list<std::pair<double, double>> stretches) {
    silence::SoundLevels levels;
    levels.sampleRate = rate;
    levels.windowFrames = rate / 100;
    for (const auto& [seconds, level] : stretches) {
        for (long i = 0; i < std::lround(seconds * 100); ++i)
            levels.levels.push_back(float(level + (level < -40 && level > -100 ? (i % 3 - 1) * 1.5 : 0)));
    }
    levels.track = FrameSpan{0, std::int64_t(levels.levels.size()) * levels.windowFrames};
    return levels;
}

inline std::string secondsOf(const std::vector<FrameSpan>& spans) {
    std::string text;
    for (const FrameSpan& span : spans)
        text += QStringLiteral("[%1 %2) ")
                    .arg(double(span.first) / rate, 0, 'f', 2)
                    .arg(double(span.end) / rate, 0, 'f', 2)
                    .toStdString();
    return text;
}

} // namespace pausetest
