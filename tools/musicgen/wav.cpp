/*
 * Builds a complete WAV image in memory, a 44-byte header and then interleaved samples, from a
 * range of float frames; the file writer saves exactly those bytes.
 */
#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace musicgen {
namespace {

// Low byte first, as WAV requires, whatever the host's byte order.
void put16(std::vector<char>& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void put32(std::vector<char>& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

void put_tag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<char> wav_bytes(const StereoBuffer& audio, size_t first, size_t count, int channels) {
    // Clamping the start first keeps the subtraction below from wrapping; a start past the end
    // yields a header with no samples.
    first = std::min(first, audio.frames());
    count = std::min(count, audio.frames() - first);
    const uint32_t frame_bytes = uint32_t(2 * channels);
    const uint32_t data_bytes = uint32_t(count * frame_bytes);
    std::vector<char> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
    put32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);  // PCM format chunk size
    put16(out, 1);   // PCM
    put16(out, uint16_t(channels));
    put32(out, kSampleRate);
    put32(out, kSampleRate * frame_bytes);  // bytes per second
    put16(out, uint16_t(frame_bytes));
    put16(out, 16);  // bits per sample
    put_tag(out, "data");
    put32(out, data_bytes);

    // Seeded afresh on each call, so the dither follows the position within the range, not within
    // the track.
    Rng rng(0x64697468u);
    for (size_t i = first; i < first + count; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float x = c == 0 ? audio.left[i] : audio.right[i];
            // Triangular dither of one step; none on digital silence so the ends stay exact zeros.
            double d = x == 0.0f ? 0.0 : rng.uniform() - rng.uniform();
            // Clamped after the dither, which could otherwise lift a full-scale 32767 to 32768,
            // and that wraps to -32768 in 16 bits.
            long v = std::lround(std::clamp(double(x) * 32767.0 + d, -32768.0, 32767.0));
            put16(out, uint16_t(v));
        }
    }
    return out;
}

bool write_wav(const std::string& path, const StereoBuffer& audio, size_t first, size_t count,
               int channels) {
    const std::vector<char> bytes = wav_bytes(audio, first, count, channels);
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace musicgen
