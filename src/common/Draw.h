#pragma once
#include <cstdint>

#include "toolkit/Random.h"

// The range of one random draw, both ends included.
struct DrawRange {
    std::int32_t lo;
    std::int32_t hi;
};

inline std::int32_t Draw(tk::Random& rng, DrawRange r) {
    return rng.Range(r.lo, r.hi);
}
