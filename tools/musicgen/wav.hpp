// 16-bit PCM WAV output.
#pragma once

#include <string>
#include <vector>

#include "synth.hpp"

namespace musicgen {

// The WAV file of frames [first, first + count): 16-bit, with fixed-seed TPDF dither, stereo, or
// for `channels` 1 the left channel alone (render() folds a mono score into both).
std::vector<char> wav_bytes(const StereoBuffer& audio, size_t first, size_t count,
                            int channels = 2);

// Writes wav_bytes() to `path`. Returns false (and leaves errno meaningful) if it cannot.
bool write_wav(const std::string& path, const StereoBuffer& audio, size_t first, size_t count,
               int channels = 2);

}  // namespace musicgen
