#include "SpeedFollower.h"

#include "MpvNames.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>

namespace {

// A change of speed is heard once mpv's output holds no sound stretched before it; until then the
// heard position that mpv reckons is off, and the clock stands in for it. The margin covers the
// device's own reading of its delay.
constexpr auto settleMargin = std::chrono::milliseconds(60);
// Long enough after playback starts for mpv's output to run at its steady fill.
constexpr int probeDelayMs = 250;
constexpr double probeFactor = 1.01;
constexpr double maxReadingTime = 0.002;
// No sound device holds more; a larger reading is a misreading.
constexpr double largestDelay = 2.0;

} // namespace

SpeedFollower::SpeedFollower(std::shared_ptr<mpv_handle> handle, QObject* parent)
    : QObject(parent)
    , m_handle(std::move(handle)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SpeedFollower::reschedule);
    m_probe.setSingleShot(true);
    m_probe.setInterval(probeDelayMs);
    connect(&m_probe, &QTimer::timeout, this, &SpeedFollower::measureDelay);
}

void SpeedFollower::setMap(std::optional<TimeMap> map, double lookahead) {
    m_map = std::move(map);
    m_lookahead = lookahead;
    m_following = false;
    m_timer.stop();
    m_probe.stop();
    m_anchor.reset();
    if (m_map)
        standAt(0);
}

void SpeedFollower::standAt(double sourceSeconds) {
    m_following = false;
    m_timer.stop();
    m_probe.stop();
    m_anchor.reset();
    // mpv starts stretching here again, with nothing read ahead.
    if (m_map)
        apply(speedOfSpan(m_map->spanAt(ExactTime::fromSeconds(sourceSeconds))));
}

void SpeedFollower::follow() {
    if (isUniform())
        return;
    m_following = true;
    m_anchor.reset();
    reschedule();
    m_probe.start();
}

double SpeedFollower::speedOfSpan(std::size_t index) const {
    const TimeScale scale = m_map->spans()[index].scale;
    return double(scale.den) / double(scale.num);
}

std::optional<double> SpeedFollower::heardSaved() {
    const Clock::time_point now = Clock::now();
    const auto settled = m_lastChange +
                         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_delay)) +
                         settleMargin;
    if (m_anchor && now < settled)
        return m_anchor->second + std::chrono::duration<double>(now - m_anchor->first).count();
    double heard = 0;
    if (mpv_get_property(m_handle.get(), MpvName::audioPts, MPV_FORMAT_DOUBLE, &heard) < 0 &&
        mpv_get_property(m_handle.get(), MpvName::timePos, MPV_FORMAT_DOUBLE, &heard) < 0)
        return std::nullopt;
    if (!std::isfinite(heard))
        return std::nullopt;
    m_anchor = std::make_pair(now, m_map->saved(ExactTime::fromSeconds(heard)).seconds());
    return m_anchor->second;
}

void SpeedFollower::reschedule() {
    m_timer.stop();
    if (!m_following || isUniform())
        return;
    const std::optional<double> heard = heardSaved();
    if (!heard) {
        m_timer.start(20); // mpv has no position yet: its sound is about to start
        return;
    }
    // What mpv's output hands on now is heard after the delay, and its stretch reads the lookahead
    // further into the source: a new speed applies from there on.
    const double reading = *heard + m_delay;
    const ExactTime lookahead = ExactTime::fromSeconds(m_lookahead);
    const std::size_t span = m_map->spanAt(m_map->source(ExactTime::fromSeconds(reading)) + lookahead);
    apply(speedOfSpan(span));
    if (span + 1 >= m_map->spans().size())
        return;
    const double wait = m_map->saved(m_map->spanStart(span + 1) - lookahead).seconds() - reading;
    m_timer.start(std::max(0, int(std::lround(wait * 1000))));
}

void SpeedFollower::apply(double speed) {
    if (speed == m_speed)
        return;
    const double before = m_speed;
    double heardBefore = 0;
    const bool measuring =
        m_following && before > 0 &&
        mpv_get_property(m_handle.get(), MpvName::audioPts, MPV_FORMAT_DOUBLE, &heardBefore) >= 0;
    const Clock::time_point start = Clock::now();
    mpv_set_property(m_handle.get(), MpvName::speed, MPV_FORMAT_DOUBLE, &speed);
    m_speed = speed;
    if (!m_following)
        return;
    m_lastChange = Clock::now();
    double heardAfter = 0;
    if (!measuring || mpv_get_property(m_handle.get(), MpvName::audioPts, MPV_FORMAT_DOUBLE, &heardAfter) < 0)
        return;
    // The heard position moves on meanwhile at the old speed; what is left is the jump. mpv may take
    // its time to answer (while it opens its output, say), and over a longer wait the heard position
    // of an output that reports it in steps cannot be told from the jump: such a reading is left out.
    const double elapsed = std::chrono::duration<double>(m_lastChange - start).count();
    const double delay = -(heardAfter - heardBefore - elapsed * before) / (speed - before);
    if (elapsed < maxReadingTime && std::isfinite(delay))
        m_delay = std::clamp(delay, 0.0, largestDelay);
}

void SpeedFollower::measureDelay() {
    if (!m_following || m_speed <= 0)
        return;
    const double speed = m_speed;
    const Clock::time_point lastChange = m_lastChange;
    apply(speed * probeFactor);
    apply(speed);
    // The probe's own jump is a hundredth of a change between spans: the heard position stays good.
    m_lastChange = lastChange;
    reschedule();
}
