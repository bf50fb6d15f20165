#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// A colour with straight (not premultiplied) alpha.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};

// How a text is set: a family name the font library resolves ("": the library's own family,
// FontFaces::family), a size and a style.
struct FontSpec {
    std::string family;
    float size = 12.0f;  // pixels (em height)
    bool bold = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// The faces a font library sets text in, handed to it by the application.
struct FontFaces {
    std::string family;  // the family a FontSpec that names none is set in
    // The application's own faces, files under its data folder, tried (in this order) after a
    // real face of the family asked for: for regular text, and for bold.
    std::vector<std::string> regular, bold;
};

}  // namespace tk
