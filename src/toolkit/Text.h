#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/Picture.h"
#include "toolkit/Utf8.h"

namespace tk {

// Resolves font families to a chain of faces and lays out single lines of text.
// A family resolves to a real face of that name where the machine has one, then to the
// application's own faces (FontFaces) in its data folder, then to DejaVu Sans. Each character
// is drawn with the first face of the chain that has it.
class FontLibrary {
  public:
    FontLibrary(std::string dataFolder, FontFaces faces);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Size in pixels of a line of text.
    std::pair<int, int> Measure(const std::string& utf8, const FontSpec& fs);
    // White text with alpha on transparent straight ARGB8888 pixels; empty (0 x 0) for "" or
    // where no face is found.
    PixelData RenderWhite(const std::string& utf8, const FontSpec& fs);
    // Characters of the text that no face of the chain has.
    std::u32string MissingGlyphs(const std::string& utf8, const FontSpec& fs);
    // The files of the chain, first choice first (for diagnostics and tests).
    std::vector<std::string> ChainFiles(const FontSpec& fs);

  private:
    struct Impl;  // the open faces and the resolved chains
    std::unique_ptr<Impl> impl_;
};

}  // namespace tk
