#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which a share `p` (0 to 1) of the values lie, the nearest one taken; 0 for none.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at =
        std::size_t(std::clamp(p * double(values.size() - 1) + 0.5, 0.0, double(values.size() - 1)));
    return values[at];
}
