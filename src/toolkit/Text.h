#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Scene.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace tk {

// Resolves font families to a chain of faces and lays out single lines of text.
// "Comic Sans MS" resolves to a real face of that name where the machine has one, then to the
// Comic Relief faces bundled in the game folder's fonts/, then to DejaVu Sans. Each character
// is drawn with the first face of the chain that has it.
class FontLibrary {
  public:
    explicit FontLibrary(std::string gameFolder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Size in pixels of a line of text.
    std::pair<int, int> Measure(const std::string& utf8, const FontSpec& fs);
    // White text with alpha on a transparent ARGB8888 surface (caller frees); null for "".
    SDL_Surface* RenderWhite(const std::string& utf8, const FontSpec& fs);
    // Characters of the text that no face of the chain has.
    std::u32string MissingGlyphs(const std::string& utf8, const FontSpec& fs);
    // The files of the chain, first choice first (for diagnostics and tests).
    std::vector<std::string> ChainFiles(const FontSpec& fs);

  private:
    struct Face {
        std::string file;
        bool realBold = false;  // the file is a bold face: no synthetic emboldening
    };
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    const std::vector<Face>& Chain(const std::string& family, bool bold);
    TTF_Font* Open(const Face& face, int px, const FontSpec& fs);
    std::vector<TTF_Font*> Fonts(const FontSpec& fs);
    std::vector<Run> Split(const std::string& utf8, const std::vector<TTF_Font*>& fonts);

    std::string folder_;
    std::map<std::pair<std::string, bool>, std::vector<Face>> chains_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(char32_t c);

}  // namespace tk
