#pragma once
#include <cmath>
#include <cstdint>

// Nearest whole number with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4):
// nearbyint under the default rounding mode, which the game never changes.
inline std::int32_t RoundHalfEven(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}
