// The renderer: turns an arranged score into a normalised stereo buffer at 44.1 kHz.
#pragma once

#include <cstdint>
#include <vector>

#include "score.hpp"

namespace musicgen {

constexpr int kSampleRate = 44100;

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
    size_t frames() const { return left.size(); }
};

struct RenderStats {
    double raw_peak = 0.0;  // peak before normalising, linear
    double peak_db = 0.0;   // after normalising, dBFS
    double rms_db = 0.0;    // whole track, dBFS
    size_t notes = 0;
};

// Small, fixed-seed generator so every render of a score is bit-identical.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }                              // [-1, 1)

  private:
    uint64_t state_;
};

// Renders and normalises the peak to score.peak_db, or scales by score.gain_db if the score sets
// it; a positive `fixed_gain` is used instead of either (to hear parts of a mix at the level the
// whole mix gives them).
StereoBuffer render(const Score& score, const std::vector<Note>& notes, RenderStats* stats,
                    double fixed_gain = 0.0);

}  // namespace musicgen
