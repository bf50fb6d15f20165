// Interface pictures: menu buttons (200 x 100, caption in the game's font),
// the score and clock plates (185 x 52), the arrow (100 x 50) and the buff
// gauges (52 x 185). Boards are drawn at half size and doubled so their pixels
// match the rest of the game; captions are drawn at full size for legibility.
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

Image plate(const std::string& rim) {
    Sprite sp(93, 26);
    Mask board = sp.s.roundRect(0, 0, 93, 26, 3);
    sp.paint(board, M(rim), flat(true));
    Mask inner = sp.s.roundRect(2, 2, 91, 24, 2);
    Look lk;
    lk.outline = true;
    lk.depth = 1;
    lk.lightDepth = 0;
    sp.paint(inner, mat(C("plate_wood"), mix(C("plate_wood"), C("outline"), 0.6f)), lk);
    for (auto [y, x0, x1] : {std::tuple{8, 6, 40}, {14, 30, 82}, {19, 10, 52}, {6, 58, 86}})
        line(sp.img, x0, y, x1, y, C("plate_grain"));
    for (auto [x, y] : {std::pair{1, 1}, {91, 1}, {1, 24}, {91, 24}})
        sp.px(x, y, mix(C(rim), hex("#ffffff"), 0.5f));
    return crop(upscale(sp.done(), 2), 0, 0, 185, 52);
}

}  // namespace

Image arrowPicture(bool hot) {
    Sprite sp(50, 25);
    Mask shape = sp.s.rect(3, 7, 30, 18) | sp.s.polygon({{26, 0.5f}, {48.5f, 12.5f}, {26, 24.5f}});
    Mat m = hot ? M("arrow_hi") : M("arrow");
    sp.paint(shape, m, flat(true));
    // Symmetric highlight along the middle: the left arrow is this picture turned round.
    Mask band = (sp.s.rect(5, 11, 30, 14) | sp.s.polygon({{28, 8}, {42, 12.5f}, {28, 17}})) & shape;
    sp.paint(band, mat(m.light), flat(false));
    Image img = upscale(sp.done(), 2);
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
    out.push_back({"GUI/Flag.png", plate("plate_rim")});
    out.push_back({"GUI/Flag1.png", plate("plate_rim2")});
    out.push_back({"GUI/ArrowR.png", arrowPicture(false)});
    out.push_back({"GUI/ArrowRC.png", arrowPicture(true)});
    return out;
}

}  // namespace art
