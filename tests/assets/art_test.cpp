// Checks the generated pictures the way the game uses them: every file present
// at its size, the orc's mouth where food is caught, frames that stack into one
// body, and clean transparent backgrounds.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    bool ok() const { return w > 0; }
    Rgba at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // Pixel in 192-px frame coordinates, whatever the file's native size.
    Rgba frame(int x, int y) const { return at(x * w / 192, y * h / 192); }
};

Picture load(const std::string& path) {
    Picture p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    p.w = c->w, p.h = c->h;
    for (int y = 0; y < c->h; ++y) {
        auto* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < c->w; ++x)
            p.px.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
    SDL_FreeSurface(c);
    return p;
}

const std::string kGame = MUNCHFALL_GAME_DIR;
const std::string kEmbed = MUNCHFALL_EMBED_DIR;
const std::string kIcons = MUNCHFALL_ICON_DIR;

Picture game(const std::string& rel) {
    return load(kGame + "/" + rel);
}

const char* kFood[] = {"Apple1",      "Apple2",      "Apple3",      "Banana1", "Banana2", "Banana3",
                       "WaterMelon1", "WaterMelon2", "WaterMelon3", "Carrot1", "Carrot2", "Meat1",
                       "Meat2",       "Meat3",       "NoEat1",      "NoEat2"};
const char* kBonuses[] = {"Time", "Clock", "FruitsToTime", "Speed", "Magnet", "Sponge"};
const char* kSides[] = {"OrcRight", "OrcLeft"};

std::vector<std::string> orcParts() {
    std::vector<std::string> parts;
    for (int i = 1; i <= 3; ++i)
        for (const char* p : {"Head", "Foot", "HandRight", "HandLeft"})
            parts.push_back(p + std::to_string(i));
    for (int i = 1; i <= 5; ++i) parts.push_back("Torso" + std::to_string(i));
    return parts;
}

// Squares (food, bonuses, orc frames) are given size 0: any square is fine.
struct Expected {
    std::string path;
    int w, h;
};

std::vector<Expected> catalogue() {
    std::vector<Expected> all;
    for (const char* b : {"NewGame", "Records", "Exit", "Options", "Help"})
        for (const char* v : {"1", "2"})
            all.push_back({kGame + "/GUI/" + b + v + ".png", 200, 100});
    for (const char* f : {"Flag", "Flag1"}) all.push_back({kGame + "/GUI/" + f + ".png", 185, 52});
    for (const char* f : {"ArrowR", "ArrowRC"})
        all.push_back({kGame + "/GUI/" + f + ".png", 113, 49});
    for (const char* f : kFood) all.push_back({kGame + "/Food/" + f + ".png", 0, 0});
    for (const char* f : kBonuses) all.push_back({kGame + "/Bonuses/" + f + ".png", 0, 0});
    for (const char* side : kSides)
        for (const auto& part : orcParts())
            all.push_back({kGame + "/" + side + "/" + part + ".png", 0, 0});
    all.push_back({kEmbed + "/backdrop.png", 1000, 300});
    all.push_back({kEmbed + "/woods.png", 124, 157});
    all.push_back({kEmbed + "/arrow.png", 100, 50});
    all.push_back({kEmbed + "/parchment.png", 176, 270});
    for (const char* g : {"slow", "invert", "speed", "magnet", "sponge"})
        all.push_back({kEmbed + "/gauge_" + g + ".png", 52, 185});
    return all;
}

TEST(Art, EveryPictureExistsAtItsSize) {
    for (const auto& e : catalogue()) {
        Picture p = load(e.path);
        ASSERT_TRUE(p.ok()) << e.path << ": " << IMG_GetError();
        if (e.w == 0) {
            EXPECT_EQ(p.w, p.h) << e.path << " should be square";
            EXPECT_GE(p.w, 32) << e.path;
        } else {
            EXPECT_EQ(p.w, e.w) << e.path;
            EXPECT_EQ(p.h, e.h) << e.path;
        }
    }
}

// Items and frames are drawn over the scene: their background must be clear,
// and there must be something drawn on them.
TEST(Art, SpritesHaveTransparentBackgrounds) {
    std::vector<std::string> sprites;
    for (const char* f : kFood) sprites.push_back(std::string("Food/") + f + ".png");
    for (const char* f : kBonuses) sprites.push_back(std::string("Bonuses/") + f + ".png");
    for (const char* side : kSides)
        for (const auto& part : orcParts())
            sprites.push_back(std::string(side) + "/" + part + ".png");
    for (const auto& rel : sprites) {
        Picture p = game(rel);
        ASSERT_TRUE(p.ok()) << rel;
        int border = 0, drawn = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                bool edge = x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1;
                if (edge && p.at(x, y).a != 0) ++border;
                if (p.at(x, y).a == 255) ++drawn;
            }
        EXPECT_EQ(border, 0) << rel << ": opaque pixels on the border";
        EXPECT_GT(drawn, p.w * p.h / 20) << rel << ": almost empty";
    }
}

// Dark red of the open mouth's inside.
bool mouthColour(Rgba c) {
    return c.a == 255 && c.r >= 60 && c.r <= 150 && c.r > 2 * c.g && c.r > c.b + 25;
}

TEST(Art, OpenMouthSitsInTheCatchArea) {
    struct Case {
        const char* side;
        int x0, x1;  // catch area columns, 192-px frame coordinates
    };
    for (const Case& c : {Case{"OrcRight", 102, 147}, Case{"OrcLeft", 45, 100}})
        for (const char* head : {"Head2", "Head3"}) {
            std::string rel = std::string(c.side) + "/" + head + ".png";
            Picture p = game(rel);
            ASSERT_TRUE(p.ok()) << rel;
            int inside = 0, outside = 0;
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 192; ++x)
                    if (mouthColour(p.frame(x, y))) {
                        if (x >= c.x0 && x <= c.x1 && y >= 58 && y <= 97)
                            ++inside;
                        else
                            ++outside;
                    }
            EXPECT_GT(inside, 200) << rel << ": no open mouth in the catch area";
            EXPECT_EQ(outside, 0) << rel << ": mouth spills out of the catch area";
        }
}

// Stacks the five frames as the game does and checks the body has no gaps from
// the head down to the trousers, for every walk frame (and so every bob) and
// girth, and that the soles stand on the ground row.
TEST(Art, RigFramesJoinIntoOneBody) {
    for (const char* side : kSides) {
        bool right = std::string(side) == "OrcRight";
        for (int walk = 1; walk <= 3; ++walk)
            for (int girth = 1; girth <= 5; ++girth) {
                const int b = 2 * walk, X = 200, Y = 300;
                const int w = 600, h = 600;
                std::vector<uint8_t> alpha(w * h, 0);
                auto put = [&](const std::string& part, int dx, int dy) {
                    Picture p = game(std::string(side) + "/" + part + ".png");
                    ASSERT_TRUE(p.ok()) << side << "/" << part;
                    for (int y = 0; y < 192; ++y)
                        for (int x = 0; x < 192; ++x)
                            if (p.frame(x, y).a) alpha[(Y + dy + y) * w + X + dx + x] = 1;
                };
                std::string n = std::to_string(walk);
                put(right ? "HandRight" + n : "HandLeft" + n, right ? 65 : 10, -110 - b);
                put("Torso" + std::to_string(girth), 0, -102 - b);
                put("Head1", 0, -177 - b);
                put("Foot" + n, 0, 0);
                put(right ? "HandLeft" + n : "HandRight" + n, right ? -11 : -65, -110 - b);
                int gaps = 0;
                for (int y = Y - 150; y <= Y + 50; ++y) gaps += !alpha[y * w + X + 96];
                EXPECT_EQ(gaps, 0) << side << " walk " << walk << " girth " << girth;
                int lowest = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (alpha[y * w + x]) lowest = y;
                EXPECT_GE(lowest - Y, 168) << side << " walk " << walk << ": soles too high";
                EXPECT_LE(lowest - Y, 177) << side << " walk " << walk << ": soles too low";
            }
    }
}

// The high-score list is printed on the parchment: that area must be plain.
TEST(Art, ParchmentListAreaIsPlain) {
    Picture p = load(kEmbed + "/parchment.png");
    ASSERT_TRUE(p.ok());
    Rgba ref = p.at(90, 130);
    int busy = 0;
    for (int y = 52; y <= 221; ++y)
        for (int x = 33; x <= 149; ++x) {
            Rgba c = p.at(x, y);
            if (c.a != 255 || std::abs(c.r - ref.r) > 24 || std::abs(c.g - ref.g) > 24 ||
                std::abs(c.b - ref.b) > 24)
                ++busy;
        }
    EXPECT_EQ(busy, 0);
}

// The highlighted variant must look different from the normal one.
TEST(Art, HighlightedVariantsDiffer) {
    for (auto [a, b] : {std::pair{"NewGame1", "NewGame2"},
                        {"Records1", "Records2"},
                        {"Exit1", "Exit2"},
                        {"Options1", "Options2"},
                        {"Help1", "Help2"},
                        {"Key1", "Key2"},
                        {"KeyWide1", "KeyWide2"},
                        {"ArrowR", "ArrowRC"}}) {
        Picture p = game(std::string("GUI/") + a + ".png"),
                q = game(std::string("GUI/") + b + ".png");
        ASSERT_TRUE(p.ok() && q.ok()) << a;
        ASSERT_EQ(p.px.size(), q.px.size()) << a;
        size_t differ = 0;
        for (size_t i = 0; i < p.px.size(); ++i)
            differ += p.px[i].r != q.px[i].r || p.px[i].g != q.px[i].g || p.px[i].b != q.px[i].b ||
                      p.px[i].a != q.px[i].a;
        EXPECT_GT(differ, p.px.size() / 5) << a << " vs " << b;
    }
}

// Relative luminance of a colour (sRGB), as contrast ratios are measured.
double luminance(Rgba c) {
    auto lin = [](uint8_t v) {
        double f = v / 255.0;
        return f <= 0.04045 ? f / 12.92 : std::pow((f + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgba a, Rgba b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of a sprite's outline: its opaque pixels beside a clear one (or the edge).
std::vector<Rgba> rimColours(const Picture& p) {
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= p.w || y >= p.h || p.at(x, y).a == 0;
    };
    std::vector<Rgba> rim;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (clear(x, y) ||
                !(clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
                continue;
            Rgba c = p.at(x, y);
            bool known = false;
            for (Rgba k : rim) known = known || (k.r == c.r && k.g == c.g && k.b == c.b);
            if (!known) rim.push_back(c);
        }
    return rim;
}

// Falling food and bonuses stay readable over both locations: wherever an item is along its
// fall (anywhere across the scene, from the top edge to the ground, at any turn), its outline
// lies over some backdrop pixel of that location, so every outline colour must contrast with
// every pixel the location shows (columns 0..399 in the meadow, 600..999 in the autumn valley;
// the backdrop is shown at twice its size). 3 : 1 is the least contrast a part of a picture
// needs to be made out.
TEST(Art, FallingItemsOutlinesContrastWithTheWholeBackdrop) {
    Picture back = load(kEmbed + "/backdrop.png");
    ASSERT_TRUE(back.ok());
    std::vector<std::string> items;
    for (const char* f : kFood) items.push_back(std::string("Food/") + f + ".png");
    for (const char* f : kBonuses) items.push_back(std::string("Bonuses/") + f + ".png");
    struct Location {
        const char* name;
        int x0, x1;
    };
    for (const Location& loc : {Location{"meadow", 0, 399}, Location{"autumn", 600, 999}}) {
        for (const auto& rel : items) {
            Picture p = game(rel);
            ASSERT_TRUE(p.ok()) << rel;
            const std::vector<Rgba> rim = rimColours(p);
            ASSERT_FALSE(rim.empty()) << rel;
            double worst = 100;
            int wx = 0, wy = 0;
            for (Rgba r : rim)
                for (int y = 0; y < back.h; ++y)
                    for (int x = loc.x0; x <= loc.x1; ++x) {
                        const double k = contrast(r, back.at(x, y));
                        if (k < worst) worst = k, wx = x, wy = y;
                    }
            EXPECT_GE(worst, 3.0) << rel << " over the " << loc.name << ": contrast " << worst
                                  << " : 1 at scene (" << 2 * (wx - loc.x0) << ", " << 2 * wy
                                  << ")";
        }
    }
}

// The largest b (up to 4) for which the picture is made of whole b x b blocks of one colour,
// the blocks starting at any offset (an orc frame is cut from its drawing at odd offsets).
int blockSize(const Picture& p) {
    for (int b = 4; b > 1; --b)
        for (int oy = 0; oy < b; ++oy)
            for (int ox = 0; ox < b; ++ox) {
                bool whole = true;
                for (int y = 0; y < p.h && whole; ++y)
                    for (int x = 0; x < p.w && whole; ++x) {
                        const int x0 = std::max(0, x - (x - ox + b) % b);
                        const int y0 = std::max(0, y - (y - oy + b) % b);
                        Rgba c = p.at(x, y), o = p.at(x0, y0);
                        whole = c.r == o.r && c.g == o.g && c.b == o.b && c.a == o.a;
                    }
                if (whole) return b;
            }
    return 1;
}

// Every picture of the game folder is shown at a whole multiple of its size, so that no column
// or row of its pixels is doubled and its neighbour not: the control's size and the picture's
// are whole multiples of one pixel grid (the picture's blocks times that multiple). The falling
// items and the orc share the backdrop's grid of 2 screen pixels. Food is shown at a size each
// item draws from 64..79 and always turned, through the pixel-art turn that draws it from a
// copy grown 8 times at the size shown: no grid divides every size, so it is held to 64, its
// smallest.
TEST(Art, GamePicturesAreShownOnAWholePixelGrid) {
    struct Shown {
        std::string rel;
        int w, h;  // the control that shows it
        int grid;  // the screen pixels its pixels must come to, 0: any
    };
    std::vector<Shown> all;
    for (const char* b : {"NewGame", "Records", "Exit", "Options", "Help"})
        for (const char* v : {"1", "2"})
            all.push_back({std::string("GUI/") + b + v + ".png", 200, 100, 0});
    for (const char* f : {"Flag", "Flag1"})
        all.push_back({std::string("GUI/") + f + ".png", 185, 52, 0});
    for (const char* f : {"ArrowR", "ArrowRC"})
        all.push_back({std::string("GUI/") + f + ".png", 113, 49, 0});
    for (const char* f : kFood) all.push_back({std::string("Food/") + f + ".png", 64, 64, 2});
    for (const char* f : kBonuses) all.push_back({std::string("Bonuses/") + f + ".png", 80, 80, 2});
    for (const char* side : kSides)
        for (const auto& part : orcParts())
            all.push_back({std::string(side) + "/" + part + ".png", 192, 192, 2});
    for (const Shown& s : all) {
        Picture p = game(s.rel);
        ASSERT_TRUE(p.ok()) << s.rel;
        const bool whole = s.w % p.w == 0 && s.h % p.h == 0 && s.w / p.w == s.h / p.h;
        EXPECT_TRUE(whole) << s.rel << ": " << p.w << " x " << p.h << " shown at " << s.w << " x "
                           << s.h;
        if (!whole) continue;
        const int grid = blockSize(p) * (s.w / p.w);
        if (s.grid) {
            EXPECT_EQ(grid, s.grid) << s.rel << ": " << p.w << " x " << p.h;
        }
    }
}

// The small desktop icons are pixel art drawn for their size, not a scaled head: every pixel
// fully opaque or clear, a few colours, and the face's light parts (the eyes above, the tusks
// below) present on both sides, each at least a pixel.
TEST(Art, SmallIconsArePixelArtWithEyesAndTusks) {
    for (int n : {16, 22, 24, 32}) {
        const std::string name = std::to_string(n) + "x" + std::to_string(n) + ".png";
        Picture p = load(kIcons + "/" + name);
        ASSERT_TRUE(p.ok()) << name;
        ASSERT_EQ(p.w, n) << name;
        ASSERT_EQ(p.h, n) << name;
        int partial = 0, opaque = 0;
        std::vector<uint32_t> colours;
        int light[2][2] = {{0, 0}, {0, 0}};  // [upper, lower][left, right]
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Rgba c = p.at(x, y);
                if (c.a != 0 && c.a != 255) ++partial;
                if (c.a != 255) continue;
                ++opaque;
                const uint32_t key = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
                if (std::find(colours.begin(), colours.end(), key) == colours.end())
                    colours.push_back(key);
                if (c.r >= 220 && c.g >= 220 && c.b >= 200) ++light[y >= n / 2][x >= n / 2];
            }
        EXPECT_EQ(partial, 0) << name << ": smoothed edges";
        EXPECT_LE(colours.size(), 12u) << name;
        EXPECT_GE(opaque, n * n / 3) << name << ": the head is too small";
        EXPECT_TRUE(light[0][0] && light[0][1]) << name << ": no eyes";
        EXPECT_TRUE(light[1][0] && light[1][1]) << name << ": no tusks";
    }
}

}  // namespace
