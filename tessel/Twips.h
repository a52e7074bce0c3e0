#pragma once
// Geometry as the controls keep it: twips, 1440 to the inch.

#include <cmath>

namespace tessel {

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const TwipsRect&) const = default;
};

// Whole twips, halves going to the even neighbour (557.5 -> 558, 556.5 -> 556).
inline double roundHalfEven(double twips) {
    return std::nearbyint(twips);
}

} // namespace tessel
