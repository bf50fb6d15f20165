// Records.dat as bytes, written by hand for the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One 108-byte slot: length byte, the name bytes padded with `pad`, 3 fill bytes, the score.
inline std::string Slot(const std::string& name, std::int32_t score, char pad = '\0',
                        std::string fill = std::string(3, '\0')) {
    std::string b(108, '\0');
    b[0] = static_cast<char>(name.size());
    for (std::size_t i = 0; i < 100; ++i) b[1 + i] = i < name.size() ? name[i] : pad;
    for (std::size_t i = 0; i < 3; ++i) b[101 + i] = fill[i];
    const auto u = static_cast<std::uint32_t>(score);
    for (int k = 0; k < 4; ++k) b[104 + k] = static_cast<char>(u >> (8 * k));
    return b;
}

// A Records.dat: slot 0 zero, then the given slots.
inline std::string Table(const std::vector<std::string>& slots) {
    std::string b(108, '\0');
    for (const std::string& s : slots) b += s;
    return b;
}

// A whole Records.dat: slot 0 zero, the given places, the rest empty (1188 bytes).
inline std::string WholeTable(const std::vector<std::string>& slots) {
    std::string b = Table(slots);
    b.resize(1188, '\0');
    return b;
}
