// The icon is the orc's head with its closed grin, facing right, square and centred on a
// transparent ground. The head is pixel art in 2 x 2 blocks (see orc.cpp): an icon big enough
// for whole blocks shows every block as a square of whole pixels. The small icons (16, 22, 24
// and 32 px), where a scaled head loses its eyes, are drawn pixel by pixel for their size in
// assets/art/icons.txt: the head from the front, eyes, brows and tusks a pixel or more each.
#include "icon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui.h"

namespace art {

namespace {

// The head's own pixels: the opaque part of the frame, one pixel per 2 x 2 block.
Image headBlocks(const Pictures& orc) {
    const Image* frame = nullptr;
    for (const auto& [name, img] : orc)
        if (name == "OrcRight/Head1.png") frame = &img;
    if (!frame) throw std::runtime_error("the icon needs OrcRight/Head1.png");
    int x0 = frame->w(), y0 = frame->h(), x1 = -1, y1 = -1;
    for (int y = 0; y < frame->h(); ++y)
        for (int x = 0; x < frame->w(); ++x)
            if (frame->at(x, y).a > 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) throw std::runtime_error("OrcRight/Head1.png is empty");
    // The box starts on a block's corner: every block is opaque or transparent as a whole.
    Image blocks((x1 - x0) / 2 + 1, (y1 - y0) / 2 + 1);
    for (int y = 0; y < blocks.h(); ++y)
        for (int x = 0; x < blocks.w(); ++x) blocks.at(x, y) = frame->get(x0 + 2 * x, y0 + 2 * y);
    return blocks;
}

// The head on an n x n square, with a margin of about a sixteenth of n on its longer side.
Image icon(const Image& head, int n) {
    const int margin = std::max(1, n / 16);
    const int room = n - 2 * margin;
    const int longer = std::max(head.w(), head.h());
    const int whole = room / longer;  // pixels per block, if whole ones fill most of the room
    Image shown;
    if (whole >= 1 && whole * longer * 5 >= room * 4) {
        shown = upscale(head, whole);
    } else {
        const float k = static_cast<float>(room) / longer;
        const int w = std::max(1, static_cast<int>(std::lround(head.w() * k)));
        const int h = std::max(1, static_cast<int>(std::lround(head.h() * k)));
        // Smaller than whole blocks allow: from the nearest whole-block size above it.
        const Image& from = k > 1 ? upscale(head, static_cast<int>(std::ceil(k))) : head;
        shown = scaleSmooth(from, w, h);
    }
    Image out(n, n);
    blit(out, shown, (n - shown.w()) / 2, (n - shown.h()) / 2);
    return out;
}

// The drawings of assets/art/icons.txt by edge length.
std::map<int, Image> smallIcons() {
    const std::string path = assetPath("icons.txt");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    const std::map<char, const char*> colour = {
        {'o', "outline"},  {'h', "hair"},  {'g', "skin"},      {'l', "belly"},
        {'d', "skin_far"}, {'b', "brow"},  {'w', "eye_white"}, {'p', "pupil"},
        {'t', "tusk"},     {'m', "mouth"}, {'r', "tongue"}};
    std::map<int, std::vector<std::string>> rows;
    int size = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (std::isdigit(static_cast<unsigned char>(line[0]))) {
            size = std::stoi(line);
            continue;
        }
        if (size == 0) throw std::runtime_error(path + ": a row before any size");
        rows[size].push_back(line);
    }
    std::map<int, Image> out;
    for (const auto& [n, lines] : rows) {
        if (static_cast<int>(lines.size()) != n)
            throw std::runtime_error(path + ": the " + std::to_string(n) + " px icon has " +
                                     std::to_string(lines.size()) + " rows");
        Image img(n, n);
        for (int y = 0; y < n; ++y) {
            if (static_cast<int>(lines[y].size()) != n / 2)
                throw std::runtime_error(path + ": row " + std::to_string(y) + " of the " +
                                         std::to_string(n) + " px icon is not " +
                                         std::to_string(n / 2) + " letters");
            for (int x = 0; x < n / 2; ++x) {
                const char ch = lines[y][x];
                if (ch == '.') continue;
                auto it = colour.find(ch);
                if (it == colour.end())
                    throw std::runtime_error(path + ": unknown letter '" + std::string(1, ch) +
                                             "'");
                img.at(x, y) = C(it->second);
                img.at(n - 1 - x, y) = C(it->second);
            }
        }
        out[n] = img;
    }
    return out;
}

}  // namespace

Pictures windowIcon(const Pictures& orc) {
    return {{"GUI/Icon.png", icon(headBlocks(orc), kWindowIconSize)}};
}

Pictures desktopIcons(const Pictures& orc) {
    const Image head = headBlocks(orc);
    std::map<int, Image> small = smallIcons();
    if (small.count(24)) small[22] = crop(small[24], 1, 1, 22, 22);
    Pictures out;
    for (int n : kIconSizes) {
        const auto drawn = small.find(n);
        out.push_back({std::to_string(n) + "x" + std::to_string(n) + ".png",
                       drawn != small.end() ? drawn->second : icon(head, n)});
    }
    return out;
}

}  // namespace art
