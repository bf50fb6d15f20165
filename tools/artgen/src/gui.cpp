// Interface pictures: menu buttons (200 x 100, caption in the game's font), the keys a name is
// picked on (44 x 40 and 116 x 40, no caption),
// the score and clock plates (185 x 52), the arrow (100 x 50 compiled in, 113 x 49
// in the game folder) and the buff gauges (52 x 185). Buttons are drawn at half
// size and doubled so their pixels match the rest of the game; captions are drawn
// at full size for legibility.
#include "gui.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "art.h"

namespace art {

namespace {

Image button(Text& text, const std::string& caption, bool hot) {
    Sprite sp(100, 50);
    if (hot) sp.paint(sp.s.roundRect(0, 1, 100, 49, 9), M("glow"), flat(true));
    Mask board = sp.s.roundRect(3, 4, 97, 46, 7);
    Mat wood = hot ? M("sign_wood_hi") : M("sign_wood");
    Look lk;
    lk.depth = 3;
    lk.lightDepth = 2;
    sp.paint(board, wood, lk);
    // Plank seams and rivets.
    for (int y : {18, 32}) line(sp.img, 7, y, 92, y, wood.shade);
    for (auto [x, y] : {std::pair{8, 9}, {91, 9}, {8, 40}, {91, 40}}) {
        sp.px(x, y, C("metal"));
        sp.px(x + 1, y + 1, mix(C("metal"), C("outline"), 0.5f));
    }
    Image img = upscale(sp.done(), 2);
    // Largest size that fits the board.
    Rgba fill = hot ? C("caption_hi") : C("caption");
    Image cap;
    for (int size = 34; size >= 16; size -= 2) {
        cap = text.render(caption, size, true, fill, 3, C("outline"));
        if (cap.w() <= 170) break;
    }
    blit(img, cap, (img.w() - cap.w()) / 2, (img.h() - cap.h()) / 2 - 1);
    return img;
}

// A key of the board a name is picked on: a small wooden board like a button's, w x h pixels
// (both even: drawn at half size and doubled), with no caption (the game writes the letter on
// it). Hot: lighter wood in a glow, as the buttons under the pointer.
Image keyCap(int w, int h, bool hot) {
    const int hw = w / 2, hh = h / 2;
    Sprite sp(hw, hh);
    if (hot)
        sp.paint(sp.s.roundRect(0, 0, static_cast<float>(hw), static_cast<float>(hh), 5), M("glow"),
                 flat(true));
    Mask board = sp.s.roundRect(1.5f, 1.5f, hw - 1.5f, hh - 1.5f, 4);
    Mat wood = hot ? M("sign_wood_hi") : M("sign_wood");
    Look lk;
    lk.depth = 2;
    lk.lightDepth = 1;
    sp.paint(board, wood, lk);
    // One plank seam across the middle, rivets in the top corners.
    line(sp.img, 4, hh / 2, hw - 5, hh / 2, wood.shade);
    for (auto [x, y] : {std::pair{3, 3}, {hw - 4, 3}}) sp.px(x, y, C("metal"));
    return upscale(sp.done(), 2);
}

// Drawn at the plate's own 185 x 52 pixels (an odd width holds no whole 2 x 2 blocks), with
// every part two pixels or more, as the rest of the game's pixels are.
Image plate(const std::string& rim) {
    Sprite sp(185, 52);
    Mask board = sp.s.roundRect(0, 0, 185, 52, 6);
    sp.paint(board, M(rim), flat(false));
    Mask inner = sp.s.roundRect(4, 4, 181, 48, 4);
    const Rgba wood = C("plate_wood"), dark = mix(C("plate_wood"), C("outline"), 0.6f);
    sp.fill(inner, dark);
    Mask face = sp.s.roundRect(6, 6, 179, 46, 3);
    sp.fill(face, wood);
    sp.fill(face - face.shifted(0, -2), mix(wood, C("outline"), 0.3f));  // shade along the bottom
    for (auto [y, x0, x1] : {std::tuple{16, 12, 80}, {28, 60, 164}, {38, 20, 104}, {12, 116, 172}})
        sp.fill(sp.s.rect(static_cast<float>(x0), static_cast<float>(y), static_cast<float>(x1),
                          static_cast<float>(y + 2)),
                C("plate_grain"));
    for (auto [x, y] : {std::pair{2, 2}, {181, 2}, {2, 48}, {181, 48}})
        sp.fill(sp.s.rect(static_cast<float>(x), static_cast<float>(y), x + 2.0f, y + 2.0f),
                mix(C(rim), hex("#ffffff"), 0.5f));
    outlineSilhouette(sp.img, C("outline"));
    growOutline(sp.img, C("outline"));
    return sp.img;
}

}  // namespace

Image arrowPicture(bool hot, int w, int h) {
    // The arrow's shape on a 50 x 25 drawing, mapped to the picture's size; its outline and
    // highlight two pixels thick at any size.
    const float kx = w / 50.0f, ky = h / 25.0f;
    auto at = [&](float x, float y) { return P{x * kx, y * ky}; };
    Sprite sp(w, h);
    Mask shape = sp.s.polygon({at(3, 7), at(30, 7), at(30, 18), at(3, 18)}) |
                 sp.s.polygon({at(26, 0.5f), at(48.5f, 12.5f), at(26, 24.5f)});
    // Inside by the outline's thickness, so that the outline stays on the picture.
    shape &= sp.s.rect(2, 2, w - 2.0f, h - 2.0f);
    Mat m = hot ? M("arrow_hi") : M("arrow");
    sp.paint(shape, m, flat(false));
    // Symmetric highlight along the middle: the left arrow is this picture turned round.
    Mask band = (sp.s.polygon({at(5, 11), at(30, 11), at(30, 14), at(5, 14)}) |
                 sp.s.polygon({at(28, 8), at(42, 12.5f), at(28, 17)})) &
                shape;
    sp.paint(band, mat(m.light), flat(false));
    outlineSilhouette(sp.img, C("outline"));
    growOutline(sp.img, C("outline"));
    Image img = sp.img;
    if (hot) img = glow(img, withAlpha(C("glow"), 200), 0);
    return img;
}

Image gauge(const Image& icon, const std::string& buff) {
    Sprite sp(26, 93);
    Mask tube = sp.s.roundRect(6, 14, 20, 96, 5);
    Look lk;
    lk.depth = 2;
    sp.paint(tube, M(buff), lk);
    // Glass shine on the left, tick marks on the right.
    sp.paint(sp.s.rect(8.5f, 20, 10, 96) & tube, mat(mix(C(buff), hex("#ffffff"), 0.65f)),
             flat(false));
    for (int y = 26; y < 93; y += 8) line(sp.img, 15, y, 18, y, mix(C(buff), C("outline"), 0.55f));
    // Bubbles rising in the liquid.
    for (auto [x, y] : {std::pair{13, 30}, {16, 44}, {12, 58}})
        sp.px(x, y, mix(C(buff), hex("#ffffff"), 0.5f));
    // Ring in the buff's colour behind the badge.
    sp.paint(sp.s.circle(13, 12.5f, 12.5f), M(buff), flat(true));
    Image img = crop(upscale(sp.done(), 2), 0, 0, 52, 185);
    blit(img, icon, 6, 5);
    return img;
}

Pictures guiPictures(Text& text) {
    Pictures out;
    std::ifstream in(assetPath("captions.txt"));
    if (!in) throw std::runtime_error("cannot open " + assetPath("captions.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string stem;
        if (!(ls >> stem) || stem[0] == ';') continue;
        std::string caption;
        std::getline(ls >> std::ws, caption);
        out.push_back({"GUI/" + stem + "1.png", button(text, caption, false)});
        out.push_back({"GUI/" + stem + "2.png", button(text, caption, true)});
    }
    out.push_back({"GUI/Key1.png", keyCap(44, 40, false)});
    out.push_back({"GUI/Key2.png", keyCap(44, 40, true)});
    out.push_back({"GUI/KeyWide1.png", keyCap(116, 40, false)});
    out.push_back({"GUI/KeyWide2.png", keyCap(116, 40, true)});
    out.push_back({"GUI/Flag.png", plate("plate_rim")});
    out.push_back({"GUI/Flag1.png", plate("plate_rim2")});
    // Drawn at the arrows' own size, so that nothing resamples them once the pointer has been
    // over one (the first picture of each, compiled in, is 100 x 50 and smoothed).
    out.push_back({"GUI/ArrowR.png", arrowPicture(false, 113, 49)});
    out.push_back({"GUI/ArrowRC.png", arrowPicture(true, 113, 49)});
    return out;
}

}  // namespace art
