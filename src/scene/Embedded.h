#pragma once
#include <cstddef>

// The pictures built into the executable (PNG bytes).
struct EmbeddedPicture {
    const unsigned char* data;
    std::size_t size;
};

enum class Embedded {
    Backdrop,
    Woods,
    Arrow,
    Parchment,
    GaugeSlow,
    GaugeInvert,
    GaugeSpeed,
    GaugeMagnet,
    GaugeSponge
};

EmbeddedPicture GetEmbedded(Embedded which);
