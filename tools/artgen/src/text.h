// Captions in the game's font. The font comes as separate latin and cyrillic
// subset files, so each character is taken from the file that has it.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gfx.h"

struct _TTF_Font;

namespace art {

class Text {
  public:
    explicit Text(std::string fontDir);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // Anti-aliased caption; with outline > 0 it is ringed by `outlineColour`
    // that many pixels wide. The image is tight around the text line.
    Image render(const std::string& utf8, int size, bool bold, Rgba fill, int outline = 0,
                 Rgba outlineColour = {});

  private:
    _TTF_Font* font(const std::string& subset, int size, bool bold, int outline);
    std::string dir_;
    std::map<std::tuple<std::string, int, bool, int>, _TTF_Font*> cache_;
};

}  // namespace art
