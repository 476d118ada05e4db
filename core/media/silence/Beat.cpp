#include "media/silence/Beat.h"

#include "media/framework/Decibels.h"

#include <algorithm>
#include <cmath>

namespace silence {

namespace {

// One run's sums for the beat's correlation: for each lag, the pairs of rises a lag apart, the sum of
// their products about their means and of their squares; and the rises' own sums. Sums of runs add up.
struct BeatSums {
    std::vector<double> pairs;
    std::vector<double> products;
    std::vector<double> before;
    std::vector<double> after;
    double rises = 0;
    double squares = 0;
    double count = 0;

    explicit BeatSums(std::size_t lags)
        : pairs(lags)
        , products(lags)
        , before(lags)
        , after(lags) {}

    void add(const BeatSums& other, double sign) {
        for (std::size_t l = 0; l < products.size(); ++l) {
            pairs[l] += sign * other.pairs[l];
            products[l] += sign * other.products[l];
            before[l] += sign * other.before[l];
            after[l] += sign * other.after[l];
        }
        rises += sign * other.rises;
        squares += sign * other.squares;
        count += sign * other.count;
    }
};

// The rises of `low` over windows [first, end), averaged in power over the last `smoothing` windows,
// from one window to the next (falls count as none), into `rise`.
void risesOf(const std::vector<float>& low, std::size_t first, std::size_t end, std::size_t smoothing,
             std::vector<double>& rise) {
    rise.clear();
    double power = 0;
    double previous = 0;
    for (std::size_t i = first; i < end; ++i) {
        power += decibels::toPower(low[i]);
        if (i >= first + smoothing)
            power -= decibels::toPower(low[i - smoothing]);
        if (i + 1 < first + smoothing)
            continue;
        const double level = decibels::fromPower(power / double(smoothing));
        if (i + 1 > first + smoothing)
            rise.push_back(std::max(0.0, level - previous));
        previous = level;
    }
}

// One run's BeatSums, from its rises; a lag counts only in a run `beatsHeard` of it long.
BeatSums beatSumsOf(const std::vector<double>& rise, const BeatRules& beat) {
    BeatSums sums(beat.longest - beat.shortest + 1);
    const std::size_t n = rise.size();
    std::vector<double> total(n + 1, 0); // the rises' running sum, for the means
    for (std::size_t i = 0; i < n; ++i) {
        total[i + 1] = total[i] + rise[i];
        sums.squares += rise[i] * rise[i];
    }
    sums.rises = total[n];
    sums.count = double(n);
    for (std::size_t l = 0; l < sums.products.size(); ++l) {
        const std::size_t lag = beat.shortest + l;
        if (double(n) < beat.rules.beatsHeard * double(lag))
            break;
        const std::size_t pairs = n - lag;
        const double meanBefore = total[pairs] / double(pairs);
        const double meanAfter = (total[n] - total[lag]) / double(pairs);
        for (std::size_t i = 0; i < pairs; ++i) {
            const double a = rise[i] - meanBefore;
            const double b = rise[i + lag] - meanAfter;
            sums.products[l] += a * b;
            sums.before[l] += a * a;
            sums.after[l] += b * b;
        }
        sums.pairs[l] = double(pairs);
    }
    return sums;
}

} // namespace

// Whether each of `runs` (windows [first, end), in order) lies over a beat: the rises of `low`, the
// level under the band, correlated with themselves a lag later within each run, pooled over the runs
// near it. A room's rumble rises and falls as it likes; a music bed's kick and bass rise at every beat,
// whatever the tempo. `heard` is the strongest such correlation of rises that swing enough to count.
// Cost: each run's windows once for each lag, about 120 lags.
std::vector<bool> overABeat(const std::vector<float>& low,
                            const std::vector<std::pair<std::size_t, std::size_t>>& runs,
                            const BeatRules& beat, double& heard) {
    std::vector<bool> music(runs.size(), false);
    if (low.empty() || runs.empty() || beat.longest < beat.shortest || beat.smoothing == 0)
        return music;
    const std::size_t lags = beat.longest - beat.shortest + 1;
    std::vector<BeatSums> sums(runs.size(), BeatSums(lags));
    std::vector<double> rise;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const auto [first, end] = runs[k];
        if (end <= low.size() && end - first > beat.smoothing + 1) {
            risesOf(low, first, end, beat.smoothing, rise);
            sums[k] = beatSumsOf(rise, beat);
        }
    }
    // The runs whose middles lie within the neighbourhood of each run's middle, pooled.
    const auto middle = [&](std::size_t k) { return (runs[k].first + runs[k].second) / 2; };
    BeatSums near(lags);
    std::size_t from = 0;
    std::size_t to = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        for (; to < runs.size() && middle(to) <= middle(k) + beat.neighbours; ++to)
            near.add(sums[to], 1);
        for (; middle(from) + beat.neighbours < middle(k); ++from)
            near.add(sums[from], -1);
        if (near.count < 2)
            continue;
        const double mean = near.rises / near.count;
        const double swing = std::sqrt(std::max(0.0, near.squares / near.count - mean * mean));
        if (swing < beat.rules.beatSwing)
            continue;
        double best = 0;
        for (std::size_t l = 0; l < lags; ++l) {
            // Pairs are whole numbers, exact whatever was added and taken away; the other sums are not.
            if (near.pairs[l] >= 1 && near.before[l] > 0 && near.after[l] > 0)
                best = std::max(best, near.products[l] / std::sqrt(near.before[l] * near.after[l]));
        }
        heard = std::max(heard, best);
        music[k] = best >= beat.rules.beatCorrelation;
    }
    return music;
}

} // namespace silence
