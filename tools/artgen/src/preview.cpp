/*
 * Composes preview images from pictures already in memory: a contact sheet and two mock game
 * scenes. writePreviews drives it: it draws the orc poses into a grid, puts pictureBoard's
 * labelled rows below, saves the sheet, then builds the menu and round scenes beside it. Grid and
 * scenes imitate the game's screen, with view giving the backdrop and drawOrc stacking the body
 * frames on it. Pictures looked up with find are skipped when missing, while those fetched through
 * pic end the run with an exception.
 */
#include "preview.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace art {

namespace {

// The result points into pics, so it holds only while that list is left unchanged. Null means no
// such name; of two equal names the first wins.
const Image* find(const Pictures& pics, const std::string& name) {
    for (const auto& [n, img] : pics)
        if (n == name) return &img;
    return nullptr;
}

const Image& pic(const Pictures& pics, const std::string& name) {
    if (const Image* p = find(pics, name)) return *p;
    throw std::runtime_error("preview: no picture " + name);
}

// The game's orc rig: five 192 x 192 frames around the anchor (x, y).
void drawOrc(Image& dst, const Pictures& game, bool right, int x, int y, int walk, int girth,
             int head) {
    std::string d = right ? "OrcRight/" : "OrcLeft/";
    std::string w = std::to_string(walk);
    // The bob lifts head, torso and hands by 2, 4 or 6 pixels for walk 1 to 3. The feet are put
    // without it, so they stay on the ground.
    int b = 2 * walk;
    auto put = [&](const std::string& n, int dx, int dy) {
        const Image& img = pic(game, d + n + ".png");
        blit(dst, scaleNearest(img, 192, 192), x + dx, y + dy);
    };
    // The order of the calls makes the depth: later frames cover earlier ones, so the far arm goes
    // first and the near arm last. Which hand is the far one depends on the facing.
    if (right)
        put("HandRight" + w, 65, -110 - b);
    else
        put("HandLeft" + w, 10, -110 - b);
    put("Torso" + std::to_string(girth), 0, -102 - b);
    put("Head" + std::to_string(head), 0, -177 - b);
    put("Foot" + w, 0, 0);
    if (right)
        put("HandLeft" + w, -11, -110 - b);
    else
        put("HandRight" + w, -65, -110 - b);
}

// The 800 x 600 view of the backdrop at a location (1 or 2), or at any scroll.
Image view(const Pictures& embed, int scrollX) {
    Image scene(800, 600, hex("#000000"));
    // The backdrop is doubled, then shifted left by the scroll: one 1000 pixels wide becomes 2000,
    // and scroll 1200 shows its last 800 columns. Without a backdrop a plain colour stands in, so
    // the scenes can still be drawn.
    if (const Image* bd = find(embed, "backdrop.png"))
        blit(scene, scaleNearest(*bd, bd->w() * 2, bd->h() * 2), -scrollX, 0);
    else
        scene = Image(800, 600, hex("#7aa0c8"));
    return scene;
}

Image rotateNearest(const Image& src, float deg, int size) {
    Image scaled = scaleNearest(src, size, size);
    Image out(size, size);
    float a = deg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a), m = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - m, dy = y + 0.5f - m;
            // Turns each output pixel back to its place in the source, so the result has no holes.
            // With y pointing down, a positive angle turns the picture clockwise. Near the corners
            // sx and sy can lie outside the scaled picture, so get must cope with such
            // coordinates.
            int sx = static_cast<int>(std::floor(c * dx + s * dy + m));
            int sy = static_cast<int>(std::floor(-s * dx + c * dy + m));
            out.at(x, y) = scaled.get(sx, sy);
        }
    return out;
}

void label(Image& dst, Text& text, const std::string& s, int x, int y, int size = 16) {
    blit(dst, text.render(s, size, true, hex("#ffffff"), 2, hex("#1b1226")), x, y);
}

void gameText(Image& dst, Text& text, const std::string& s, int x, int y, int size, Rgba c) {
    blit(dst, text.render(s, size, true, c), x, y);
}

// Pictures at the size the game shows them.
Image pictureBoard(const Pictures& game, const Pictures& embed, Text& text) {
    Image board(2000, 1700, hex("#50607a"));
    int x = 20, y = 20;
    auto row = [&](int h) { x = 20, y += h; };
    auto show = [&](const Image& img, int w, int h, bool smooth, const std::string& name) {
        Image shown = smooth ? scaleSmooth(img, w, h) : scaleNearest(img, w, h);
        // Wraps before the picture would cross the 20 pixel right margin. A 72 pixel picture takes
        // 120 + 16 = 136, the 120 leaving room for its label, so fourteen fit: the next would
        // start at 1924 and end at 1996, past 1980.
        if (x + w > board.w() - 20) row(h + 50);
        blit(board, shown, x, y + 22);
        label(board, text, name, x, y, 13);
        x += std::max(w, 120) + 16;
    };
    // The label drops the folder and the extension: 5 letters of "Food/" and 4 of ".png" make the
    // 9.
    for (const auto& [n, img] : game)
        if (n.starts_with("Food/")) show(img, 72, 72, false, n.substr(5, n.size() - 9));
    for (const auto& [n, img] : game)
        if (n.starts_with("Bonuses/")) show(img, 80, 80, false, n.substr(8, n.size() - 12));
    row(130);
    // The width picks out the buttons; keys, plates, arrows and the window icon share the prefix
    // but have other widths.
    for (const auto& [n, img] : game)
        if (n.starts_with("GUI/") && img.w() == 200) show(img, 200, 100, false, n.substr(4));
    row(150);
    for (const char* plate : {"GUI/Flag.png", "GUI/Flag1.png"})
        if (const Image* p = find(game, plate)) {
            // A copy, so that the caption does not end up on the game's own picture.
            Image shown = *p;
            // Character 8 is the dot in "GUI/Flag.png" but the digit in "GUI/Flag1.png", which
            // tells the score plate from the clock plate.
            gameText(shown, text, plate[8] == '.' ? "Счет : 120 Очков" : "Время : 87 сек.", 8, 5,
                     18, hex("#ffff00"));
            show(shown, 185, 52, false, plate + 4);
        }
    for (const char* a : {"GUI/ArrowR.png", "GUI/ArrowRC.png"})
        if (const Image* p = find(game, a)) show(*p, 113, 49, true, a + 4);
    if (const Image* p = find(embed, "arrow.png"))
        show(rotate180(*p), 113, 49, true, "arrow.png (left)");
    // The name board's keys, with a letter or a word on each as the game writes it.
    for (auto [key, caption] : {std::pair{"GUI/Key1.png", "Ж"},
                                {"GUI/Key2.png", "A"},
                                {"GUI/KeyWide1.png", "Готово"},
                                {"GUI/KeyWide2.png", "Cancel"}})
        if (const Image* p = find(game, key)) {
            Image shown = *p;
            const Image cap = text.render(caption, 20, true, hex("#ffffff"), 2, hex("#1b1226"));
            blit(shown, cap, (shown.w() - cap.w()) / 2, (shown.h() - cap.h()) / 2);
            show(shown, p->w(), p->h(), false, key + 4);
        }
    row(110);
    for (const auto& [n, img] : embed)
        if (n.starts_with("gauge_")) show(img, 50, 174, true, n.substr(6, n.size() - 10));
    if (const Image* p = find(embed, "woods.png")) show(*p, 248, 314, false, "woods.png");
    if (const Image* p = find(embed, "parchment.png")) {
        Image shown = scaleNearest(*p, 473, 577);
        const char* names[] = {"Грызь", "Хрумка", "Orc",          "Жуй-Жуй", "Бурчик",
                               "Нямыч", "Кусь",   "Большой Гррр", "Ёжик",    "Пузо"};
        for (int i = 0; i < 10; ++i)
            gameText(shown, text,
                     std::to_string(i + 1) + ". " + names[i] + "  " + std::to_string(990 - 87 * i),
                     88, 112 + 35 * i, 25, hex("#000000"));
        show(shown, 473, 577, false, "parchment.png");
    }
    // The whole backdrop at its own size, to see the join between the places.
    row(610);
    if (const Image* p = find(embed, "backdrop.png"))
        show(*p, 1000, 300, false, "backdrop.png (whole)");
    return board;
}

}  // namespace

void writePreviews(const std::string& sheetPath, const Pictures& game, const Pictures& embed,
                   Text& text) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(sheetPath).parent_path();
    // A bare file name has an empty parent, and there is nothing to create; the scenes then go to
    // the current folder, like the sheet.
    if (!dir.empty()) fs::create_directories(dir);

    // Orc poses: each cell is a 320 x 430 crop of the scene around the orc.
    struct Cell {
        const char* name;
        int walk, girth, head;
    };
    const Cell cells[] = {{"walk 1", 1, 1, 1},  {"stand / walk 2", 2, 1, 1},
                          {"walk 3", 3, 1, 1},  {"chew 2", 2, 1, 2},
                          {"chew 3", 2, 1, 3},  {"girth 2", 2, 2, 1},
                          {"girth 3", 2, 3, 1}, {"girth 4", 2, 4, 1},
                          {"girth 5", 2, 5, 1}, {"fat chewing", 3, 5, 3}};
    const int cw = 320, ch = 430, cols = 10;
    Image orcs(cw * cols, ch * 4, hex("#000000"));
    for (int loc = 0; loc < 2; ++loc)
        for (int facing = 0; facing < 2; ++facing)
            for (int i = 0; i < cols; ++i) {
                const Cell& c = cells[i];
                Image scene = view(embed, loc == 0 ? 0 : 1200);
                // Moves the orc through 40, 210 and 380 so that neighbouring cells show different
                // parts of the backdrop. The crop starts 40 to the left, at 0, 170 or 340, and so
                // ends by 660, inside the 800 pixel scene.
                int ax = 40 + (i % 3) * 170;
                drawOrc(scene, game, facing == 0, ax + (facing == 0 ? 20 : 100), 414, c.walk,
                        c.girth, c.head);
                Image cellImg = crop(scene, ax - 40, 170, cw, ch);
                label(cellImg, text,
                      std::string(loc == 0 ? "1 " : "2 ") + (facing == 0 ? "right " : "left ") +
                          c.name,
                      6, 4, 14);
                blit(orcs, cellImg, i * cw, (loc * 2 + facing) * ch);
            }

    Image board = pictureBoard(game, embed, text);
    Image sheet(std::max(orcs.w(), board.w()), orcs.h() + board.h(), hex("#50607a"));
    blit(sheet, orcs, 0, 0);
    blit(sheet, board, 0, orcs.h());
    savePng(sheet, sheetPath);

    // Mock menu: location 1, buttons on the right, "New game" under the pointer.
    Image menu = view(embed, 0);
    drawOrc(menu, game, true, 170, 414, 2, 2, 1);
    // Only the first button is optional: once it is found, the other two must exist too, or pic
    // throws.
    if (find(game, "GUI/NewGame2.png")) {
        blit(menu, pic(game, "GUI/NewGame2.png"), 560, 8);
        blit(menu, pic(game, "GUI/Records1.png"), 568, 120);
        blit(menu, pic(game, "GUI/Exit1.png"), 568, 232);
    }
    savePng(menu, (dir / "scene-menu.png").string());

    // Mock round: location 2, food falling and lying, plates, gauges rising.
    Image round = view(embed, 1200);
    const char* falling[] = {"Apple1", "Banana2", "Meat1", "WaterMelon2", "NoEat1", "Carrot1"};
    // Angle, size and place all come from i, so a missing picture leaves a gap and does not move
    // the others. For i = 4 the height is 40 + 388 % 330 = 98.
    for (int i = 0; i < 6; ++i)
        if (const Image* f = find(game, std::string("Food/") + falling[i] + ".png"))
            blit(round, rotateNearest(*f, 37.0f * i + 12, 64 + i * 3), 60 + i * 120,
                 40 + (i * 97) % 330);
    const char* lying[] = {"Apple3", "Meat3", "NoEat2"};
    for (int i = 0; i < 3; ++i)
        if (const Image* f = find(game, std::string("Food/") + lying[i] + ".png"))
            blit(round, scaleNearest(*f, 70 + i * 4, 70 + i * 4), 120 + i * 210, 515 + i * 3);
    if (const Image* b = find(game, "Bonuses/Magnet.png"))
        blit(round, rotateNearest(*b, 20, 80), 470, 200);
    drawOrc(round, game, false, 330, 414, 1, 4, 2);
    if (const Image* p = find(game, "GUI/Flag.png")) {
        Image plate = *p;
        gameText(plate, text, "Счет : 120 Очков", 8, 5, 18, hex("#ffff00"));
        blit(round, plate, 0, 552);
    }
    if (const Image* p = find(game, "GUI/Flag1.png")) {
        Image plate = *p;
        gameText(plate, text, "Время : 87 сек.", 8, 5, 18, hex("#ffff00"));
        blit(round, plate, 616, 552);
    }
    int gx = 250;
    for (const char* g : {"gauge_speed.png", "gauge_magnet.png", "gauge_invert.png"})
        if (const Image* p = find(embed, g)) {
            // The level follows from the slot's x: 10, 5 and 2 at 250, 310 and 370. Each level
            // raises the gauge 8 pixels above the bottom edge, so level 10 shows its top 80
            // pixels. As gx moves on only for a gauge that was found, a missing one hands its slot
            // and level to the next.
            int level = gx == 250 ? 10 : gx == 310 ? 5 : 2;
            blit(round, scaleSmooth(*p, 50, 174), gx, 600 - 8 * level);
            gx += 60;
        }
    savePng(round, (dir / "scene-round.png").string());
}

}  // namespace art
