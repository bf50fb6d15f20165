// Named colours shared by every picture, read from assets/art/palette.txt so the
// whole game can be recoloured without touching the drawing code.
#pragma once

#include <string>

#include "gfx.h"

namespace art {

void loadPalette(const std::string& path);
// Colour by name; throws if the palette has no such entry.
Rgba C(const std::string& name);
// Material of a named colour (see mat()).
inline Mat M(const std::string& name) {
    return mat(C(name));
}

}  // namespace art
