#pragma once

#include <array>

struct CGSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const CGSize&, const CGSize&) = default;
};

// A 2-D affine transform in the row-vector convention of display matrices:
// (x', y') = (a·x + c·y + tx, b·x + d·y + ty).
struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr CGAffineTransform identity() { return {}; }

    // Applies the transform to a size, that is without translation.
    CGSize applyToSize(const CGSize& size) const {
        return CGSize{a * size.width + c * size.height, b * size.width + d * size.height};
    }

    friend bool operator==(const CGAffineTransform&, const CGAffineTransform&) = default;
};
