#pragma once
#include <cstdint>

namespace tk {

// A random generator: a 32-bit linear congruential state that starts at 0 and is never
// seeded, so every run draws the same sequence.
class Random {
  public:
    // A whole number in 0..n-1 (n > 0): the upper 32 bits of state * n.
    std::int32_t Below(std::int32_t n) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<std::int32_t>(
            (static_cast<std::uint64_t>(state_) * static_cast<std::uint32_t>(n)) >> 32);
    }
    // A whole number in a..b, both ends included.
    std::int32_t Range(std::int32_t a, std::int32_t b) { return a + Below(b - a + 1); }

    std::uint32_t State() const { return state_; }
    void SetState(std::uint32_t s) { state_ = s; }

  private:
    std::uint32_t state_ = 0;
};

}  // namespace tk
