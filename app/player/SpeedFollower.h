#pragma once

#include "media/framework/TimeMap.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

struct mpv_handle;

// Keeps mpv's playback speed on the span of an item's time map that is being heard, so that pauses
// played faster switch where the saved file switches. mpv stretches its sound ahead of the ear (its
// output buffer and the sound device hold some of it), and a new speed applies to what it stretches
// next: each change is therefore made that far ahead of the boundary. That delay is measured, not
// assumed: mpv reckons the heard position back from what it has stretched at the current speed, so
// the heard position jumps by the delay times the change of speed at every change; a change of 1 %,
// undone at once, measures it when playback starts.
//
// For a uniform map it only sets the one speed. GUI thread only; owned by the Player, whose mpv
// handle it shares.
class SpeedFollower : public QObject {
    Q_OBJECT

public:
    explicit SpeedFollower(std::shared_ptr<mpv_handle> handle, QObject* parent = nullptr);

    // The map of the item now playing; none stops following. `lookahead` is how far, in seconds of
    // the source, mpv's audio filter reads beyond the sound it hands on.
    void setMap(std::optional<TimeMap> map, double lookahead = 0);
    const std::optional<TimeMap>& map() const { return m_map; }
    bool isUniform() const { return !m_map || m_map->isUniform(); }

    // Playback stands at `sourceSeconds` and does not run (paused, seeking, a new item): what mpv
    // stretches next starts there.
    void standAt(double sourceSeconds);
    // Playback runs: follows the heard position from now on.
    void follow();

    // How long mpv's stretched sound takes to be heard, as last measured, in seconds.
    double outputDelay() const { return m_delay; }

private:
    using Clock = std::chrono::steady_clock;

    void reschedule();
    void apply(double speed);
    void measureDelay();
    // Where the ear is on the map's saved timeline, in seconds.
    std::optional<double> heardSaved();
    double speedOfSpan(std::size_t index) const;

    std::shared_ptr<mpv_handle> m_handle;
    std::optional<TimeMap> m_map;
    QTimer m_timer;
    QTimer m_probe;
    double m_speed = 0; // what mpv was last told
    double m_delay = 0;
    double m_lookahead = 0;
    bool m_following = false;
    // The heard position, read from mpv while no change of speed was still on its way to the ear, and
    // when it was read; between reads the saved timeline runs at the clock's pace.
    std::optional<std::pair<Clock::time_point, double>> m_anchor;
    Clock::time_point m_lastChange;
};
