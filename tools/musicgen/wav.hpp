// 16-bit PCM WAV output.
#pragma once

#include <string>

#include "synth.hpp"

namespace musicgen {

// Writes frames [first, first + count) as 16-bit stereo with fixed-seed TPDF dither.
// Returns false (and leaves errno meaningful) if the file cannot be written.
bool write_wav(const std::string& path, const StereoBuffer& audio, size_t first, size_t count);

}  // namespace musicgen
