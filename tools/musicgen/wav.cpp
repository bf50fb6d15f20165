#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace musicgen {
namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char(v >> 24)};
    out.write(b, 4);
}

}  // namespace

bool write_wav(const std::string& path, const StereoBuffer& audio, size_t first, size_t count) {
    first = std::min(first, audio.frames());
    count = std::min(count, audio.frames() - first);
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t data_bytes = uint32_t(count * 4);
    out.write("RIFF", 4);
    put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);  // PCM format chunk size
    put16(out, 1);   // PCM
    put16(out, 2);   // channels
    put32(out, kSampleRate);
    put32(out, kSampleRate * 4);  // bytes per second
    put16(out, 4);                // bytes per frame
    put16(out, 16);               // bits per sample
    out.write("data", 4);
    put32(out, data_bytes);

    Rng rng(0x64697468u);
    std::vector<char> block;
    block.reserve(count * 4);
    for (size_t i = first; i < first + count; ++i) {
        for (float x : {audio.left[i], audio.right[i]}) {
            // Triangular dither of one step; none on digital silence so the ends stay exact zeros.
            double d = x == 0.0f ? 0.0 : rng.uniform() - rng.uniform();
            long v = std::lround(std::clamp(double(x) * 32767.0 + d, -32768.0, 32767.0));
            block.push_back(char(uint16_t(v) & 0xFF));
            block.push_back(char(uint16_t(v) >> 8));
        }
    }
    out.write(block.data(), std::streamsize(block.size()));
    return bool(out);
}

}  // namespace musicgen
