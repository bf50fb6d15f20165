// The game's pictures, grouped by where the game loads them from.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gfx.h"
#include "palette.h"
#include "text.h"

namespace art {

// (file path relative to its folder, picture)
using Pictures = std::vector<std::pair<std::string, Image>>;

// Drawing surface: an image plus shape builders of the same size.
struct Sprite {
    Image img;
    Shapes s;
    Sprite(int w, int h) : img(w, h), s{w, h} {}
    void paint(const Mask& m, const Mat& mt, const Look& lk = {}) { art::paint(img, m, mt, lk); }
    void fill(const Mask& m, Rgba c) { art::fill(img, m, c); }
    void px(int x, int y, Rgba c) { img.set(x, y, c); }
    // Rings the whole silhouette in the common outline colour.
    Image done() {
        outlineSilhouette(img, C("outline"));
        return img;
    }
};

// Native sizes (pixels of the files).
inline constexpr int kFoodSize = 32;   // shown 64..79 px square
inline constexpr int kBonusSize = 40;  // shown 80 x 80
inline constexpr int kOrcFrame = 192;  // shown 1:1, drawn in 2 x 2 blocks

Pictures foodPictures();                             // Food/*.png
Pictures bonusPictures();                            // Bonuses/*.png
Pictures orcPictures();                              // OrcRight/*.png and OrcLeft/*.png
Pictures guiPictures(Text& text);                    // GUI/*.png
Pictures embeddedPictures(const Pictures& bonuses);  // backdrop.png, gauges, ...

// Mouth-interior colour is reserved for the orc's open mouth (see orc.cpp).
}  // namespace art
