#pragma once
#include <cstdint>
#include <string>

namespace tk {

// A colour with straight (not premultiplied) alpha.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};

// How a text is set: a family name the font library resolves, a size and a style.
struct FontSpec {
    std::string family = "Comic Sans MS";
    float size = 12.0f;  // pixels (em height)
    bool bold = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

}  // namespace tk
