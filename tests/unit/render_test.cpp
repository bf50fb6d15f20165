// The renderer against plain reference code: pictures scaled, turned, clipped and faded; tinted
// and outlined text; and the sprite cache.
#include "toolkit/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/Scene.h"
#include "toolkit/Text.h"
#include "toolkit/VirtualPlatform.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

int Ch(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 255u);
}
int A(std::uint32_t p) {
    return Ch(p, 24);
}

std::uint32_t Argb(int a, int r, int g, int b) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// v / 255 to the nearest whole level (a tie cannot happen: 255 is odd).
int Div255(int v) {
    return (v + 127) / 255;
}

// Largest difference of any channel.
int Distance(std::uint32_t p, std::uint32_t q) {
    int d = 0;
    for (int shift : {0, 8, 16, 24}) d = std::max(d, std::abs(Ch(p, shift) - Ch(q, shift)));
    return d;
}

// Straight-alpha pixels written as a picture file and loaded the way the game loads pictures.
tk::Bitmap LoadPixels(const TempGameFolder& dir, const std::string& name, int w, int h,
                      const Pixels& px) {
    tk::SavePng(dir.File(name), w, h, px.data());
    tk::Bitmap b;
    b.LoadFromFile(dir.File(name));
    return b;
}

// Neighbouring pixels differ a lot in colour, so a pixel taken from the wrong place shows; the
// alpha pattern mixes opaque, half-transparent and empty pixels.
Pixels TestPicture(int w, int h) {
    static const int kAlpha[] = {255, 128, 0, 255, 255, 128, 255};
    Pixels px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(Argb(kAlpha[(x * 3 + y * 5) % 7], (x * 97 + y * 31 + 17) & 255,
                              (x * 41 + y * 113 + 90) & 255, (x * 13 + y * 59 + 200) & 255));
    return px;
}

// An opaque, everywhere-different backdrop, so blending over it is seen.
Pixels Backdrop(int w, int h) {
    Pixels px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(Argb(255, (x * 23 + y * 7) & 255, (x * 5 + y * 29 + 60) & 255,
                              (x * y * 3 + 128) & 255));
    return px;
}

// ---- Reference drawing: slow and plain, one canvas pixel at a time --------------------------

// A control showing a picture: its rectangle on the canvas, smoothing and clockwise turn.
struct Placement {
    int x, y, w, h;
    bool smooth;
    float angle;
};

// The whole-pixel box round the turned picture, centred on the control's centre.
struct Box {
    int x, y, w, h;
};

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Pixel art turns by whole steps of tk::kTurnStepDegrees, the nearest to its angle.
double StepAngle(float degrees) {
    const double step = tk::kTurnStepDegrees;
    const double a = std::round(degrees / step) * step;
    return a - 360.0 * std::floor(a / 360.0);
}

// The angle the picture is drawn at.
double DrawnAngle(const Placement& p) {
    return p.smooth ? p.angle : StepAngle(p.angle);
}

Box TurnedBox(const Placement& p) {
    const double c = std::cos(Radians(DrawnAngle(p))), s = std::sin(Radians(DrawnAngle(p)));
    // The smallest box holding the turned rectangle; the slack keeps the sine of a right angle's
    // rounding error from adding a pixel.
    const int bw = static_cast<int>(std::ceil(std::fabs(p.w * c) + std::fabs(p.h * s) - 1e-6));
    const int bh = static_cast<int>(std::ceil(std::fabs(p.w * s) + std::fabs(p.h * c) - 1e-6));
    return Box{static_cast<int>(std::floor(p.x + (p.w - bw) / 2.0 + 0.5)),
               static_cast<int>(std::floor(p.y + (p.h - bh) / 2.0 + 0.5)), bw, bh};
}

// Bilinear between the four nearest pixel centres (at i + 0.5), the edge pixels repeated
// outwards, colours weighted by alpha so a transparent neighbour does not darken an edge.
std::uint32_t Bilinear(const tk::PixelData& pic, double fx, double fy) {
    const double gx = fx - 0.5, gy = fy - 0.5;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double tx = gx - x0, ty = gy - y0;
    double a = 0, r = 0, g = 0, b = 0;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int sx = std::clamp(x0 + dx, 0, pic.width - 1);
            const int sy = std::clamp(y0 + dy, 0, pic.height - 1);
            const std::uint32_t q = pic.argb[static_cast<std::size_t>(sy) * pic.width + sx];
            const double wa = A(q) * (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            a += wa;
            r += Ch(q, 16) * wa;
            g += Ch(q, 8) * wa;
            b += Ch(q, 0) * wa;
        }
    }
    if (a <= 0) return 0;
    auto level = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return Argb(level(a), level(r / a), level(g / a), level(b / a));
}

// Scale2x, one output pixel at a time: a quarter of pixel P takes the colour of the two
// neighbours at its corner when they are equal and P's other two neighbours are not equal to
// them; neighbours past the edge are P itself; every fully transparent pixel is the same "clear".
tk::PixelData Doubled(const tk::PixelData& in) {
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, in.width - 1);
        y = std::clamp(y, 0, in.height - 1);
        const std::uint32_t p = in.argb[static_cast<std::size_t>(y) * in.width + x];
        return A(p) ? p : 0u;
    };
    tk::PixelData out;
    out.width = 2 * in.width;
    out.height = 2 * in.height;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int px = x / 2, py = y / 2;
            const int sx = x % 2 ? 1 : -1, sy = y % 2 ? 1 : -1;  // towards the quarter's corner
            const std::uint32_t p = at(px, py), side = at(px + sx, py), vert = at(px, py + sy);
            const std::uint32_t otherSide = at(px - sx, py), otherVert = at(px, py - sy);
            const bool corner = side == vert && side != otherSide && vert != otherVert;
            out.argb.push_back(corner ? side : p);
        }
    }
    return out;
}

tk::PixelData Grown8(const tk::PixelData& pic) {
    return Doubled(Doubled(Doubled(pic)));
}

// The colours of the picture's opaque pixels beside a clear pixel or the edge.
std::vector<std::uint32_t> Rim(const tk::PixelData& pic) {
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= pic.width || y >= pic.height ||
               A(pic.argb[static_cast<std::size_t>(y) * pic.width + x]) == 0;
    };
    std::vector<std::uint32_t> rim;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (!clear(x, y) &&
                (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
                rim.push_back(pic.argb[static_cast<std::size_t>(y) * pic.width + x]);
    return rim;
}

bool IsRim(const std::vector<std::uint32_t>& rim, std::uint32_t c) {
    return std::find(rim.begin(), rim.end(), c) != rim.end();
}

// The straight-alpha pixel the picture puts at canvas pixel (cx, cy), 0 where it puts none.
// The nudges move the sample point by a hair, to see both sides of a pixel boundary.
std::uint32_t PictureAt(const tk::PixelData& pic, const tk::PixelData& big, const Placement& p,
                        const Box& box, int cx, int cy, double nudgeU, double nudgeV) {
    const double c = std::cos(Radians(DrawnAngle(p))), s = std::sin(Radians(DrawnAngle(p)));
    // The pixel's centre from the box's centre, turned back (y points down) into the unturned
    // w x h rectangle, whose top left is (0, 0).
    const double px = cx + 0.5 - (box.x + box.w / 2.0), py = cy + 0.5 - (box.y + box.h / 2.0);
    const double u = px * c + py * s + p.w / 2.0 + nudgeU;
    const double v = -px * s + py * c + p.h / 2.0 + nudgeV;
    if (u < 0 || v < 0 || u >= p.w || v >= p.h) return 0;
    const double fx = u * pic.width / p.w, fy = v * pic.height / p.h;  // in picture pixels
    if (p.smooth) return Bilinear(pic, fx, fy);
    if (StepAngle(p.angle) != 0.0) {
        // Turned pixel art is sampled from its copy grown 8 times.
        const int sx = std::min(big.width - 1, static_cast<int>(fx * 8));
        const int sy = std::min(big.height - 1, static_cast<int>(fy * 8));
        return big.argb[static_cast<std::size_t>(sy) * big.width + sx];
    }
    const int sx = std::min(pic.width - 1, static_cast<int>(fx));
    const int sy = std::min(pic.height - 1, static_cast<int>(fy));
    return pic.argb[static_cast<std::size_t>(sy) * pic.width + sx];
}

// A straight-alpha pixel drawn at `opacity` over an opaque canvas pixel, each step kept to 8
// bits as frames are: premultiplied, scaled by the opacity, then "over".
std::uint32_t Blend(std::uint32_t straight, int opacity, std::uint32_t dst) {
    const int a = A(straight);
    if (a == 0) return dst;
    const int fa = Div255(a * opacity);
    std::uint32_t out = 255u << 24;
    for (int shift : {0, 8, 16}) {
        const int premul = Div255(Ch(straight, shift) * a);
        const int c = Div255(premul * opacity) + Div255(Ch(dst, shift) * (255 - fa));
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// Text coverage drawn in a colour: the colour at the coverage times its alpha, premultiplied,
// then "over" the opaque canvas pixel.
std::uint32_t Tint(int coverage, tk::Color color, std::uint32_t dst) {
    if (coverage == 0) return dst;
    const int a = Div255(coverage * color.a);
    const int rgb[3] = {color.b, color.g, color.r};
    std::uint32_t out = 255u << 24;
    for (int i = 0; i < 3; ++i) {
        const int shift = 8 * i;
        const int c = Div255(a * rgb[i]) + Div255(Ch(dst, shift) * (255 - a));
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// ---- Pictures ---------------------------------------------------------------------------------

constexpr int kCanvasW = 40, kCanvasH = 32;

struct PictureCase {
    const char* name;
    int picW, picH;  // the picture file
    int x, y, w, h;  // the control
};

const PictureCase kPictureCases[] = {
    {"three times larger, inside", 5, 4, 12, 10, 15, 12},
    {"smaller, to odd sizes", 9, 7, 16, 12, 5, 3},
    {"wider and shorter", 7, 9, 8, 9, 13, 4},
    {"same size", 6, 6, 17, 13, 6, 6},
    {"off the left and top", 8, 6, -7, -5, 16, 11},
    {"off the right and bottom", 8, 6, 31, 27, 16, 11},
    {"beyond every edge", 6, 5, -6, -4, 52, 40},
};

struct Fade {
    float progress;  // what the game sets
    int opacity;     // what it draws with
};

// Draws one picture over the backdrop through the real renderer and compares every canvas pixel
// with the reference. A pixel whose centre falls on a picture pixel's boundary (or the picture's
// edge) may take either side. Returns a description of the first mismatches, or "".
std::string CompareWithReference(const tk::Bitmap& backdrop, const tk::Bitmap& picture,
                                 const Placement& p, const Fade& fade) {
    tk::Form form(kCanvasW, kCanvasH);
    auto* back = new tk::Image(&form);
    back->SetSize(kCanvasW, kCanvasH);
    back->SetPicture(backdrop);
    auto* im = new tk::Image(&form);
    im->SetPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    im->SetSize(static_cast<float>(p.w), static_cast<float>(p.h));
    im->SetPicture(picture);
    im->SetSmooth(p.smooth);
    im->SetRotationAngle(p.angle);
    if (fade.progress > 0) (new tk::FadeEffect(im))->SetProgress(fade.progress);
    tk::Snapshot snap(kCanvasW, kCanvasH, nullptr);
    snap.Draw(form, nullptr);

    const tk::PixelData& pic = *picture.Data();
    const tk::PixelData& bg = *backdrop.Data();
    const tk::PixelData big = Grown8(pic);
    const bool turnedArt = !p.smooth && StepAngle(p.angle) != 0.0;
    const std::vector<std::uint32_t> rim = Rim(pic);
    const Box box = TurnedBox(p);
    std::ostringstream out;
    int bad = 0;
    for (int y = 0; y < kCanvasH; ++y) {
        for (int x = 0; x < kCanvasW; ++x) {
            const std::uint32_t dst = bg.argb[static_cast<std::size_t>(y) * kCanvasW + x];
            const std::uint32_t got = snap.Pixel(x, y);
            std::vector<std::uint32_t> want;
            bool blended = p.smooth || fade.opacity < 255;
            for (double du : {-1e-3, 1e-3}) {
                for (double dv : {-1e-3, 1e-3}) {
                    const std::uint32_t s =
                        fade.opacity ? PictureAt(pic, big, p, box, x, y, du, dv) : 0;
                    blended = blended || (A(s) != 0 && A(s) != 255);
                    want.push_back(Blend(s, fade.opacity, dst));
                    // Turned pixel art mends its silhouette: a pixel of the inside may show
                    // in a colour of the picture's rim instead.
                    if (turnedArt && A(s) != 0 && !IsRim(rim, s))
                        for (std::uint32_t r : rim) want.push_back(Blend(r, fade.opacity, dst));
                }
            }
            int best = 256;
            for (std::uint32_t w : want) best = std::min(best, Distance(got, w));
            if (best > (blended ? 1 : 0) && ++bad <= 4) {
                out << " (" << x << ", " << y << "): got " << std::hex << got << ", want "
                    << want[0] << std::dec << ";";
            }
        }
    }
    if (bad) out << " " << bad << " pixels wrong";
    return out.str();
}

TEST(RenderPictures, ScaledTurnedClippedAndFadedPicturesMatchAPlainSampler) {
    TempGameFolder dir;
    const tk::Bitmap backdrop =
        LoadPixels(dir, "backdrop.png", kCanvasW, kCanvasH, Backdrop(kCanvasW, kCanvasH));
    const Fade fades[] = {{0.0f, 255}, {49.8f, 128}, {100.0f, 0}};
    for (const PictureCase& c : kPictureCases) {
        const tk::Bitmap picture =
            LoadPixels(dir, "picture.png", c.picW, c.picH, TestPicture(c.picW, c.picH));
        for (float angle : {0.0f, 90.0f, 180.0f, 37.0f, -15.0f, 359.0f}) {
            for (bool smooth : {false, true}) {
                for (const Fade& fade : fades) {
                    const Placement p{c.x, c.y, c.w, c.h, smooth, angle};
                    EXPECT_EQ(CompareWithReference(backdrop, picture, p, fade), "")
                        << c.name << ", " << angle << " degrees, "
                        << (smooth ? "smooth" : "nearest") << ", opacity " << fade.opacity;
                }
            }
        }
    }
}

// A small piece of pixel art drawn the way the game's art is: a filled shape ringed by a
// one-pixel outline of every pixel that touches the clear background side by side. Its
// diagonals are staircases whose steps touch only at corners, the place a turn breaks.
Pixels OutlinedBlob(int n, std::uint32_t fill, std::uint32_t line) {
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= n || y >= n) return false;
        const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
        // A fat ellipse tilted by 30 degrees, with a notch: curves at every slope.
        const double u = dx * 0.866 + dy * 0.5, v = -dx * 0.5 + dy * 0.866;
        const bool ellipse = u * u / (n * n * 0.2) + v * v / (n * n * 0.09) <= 1.0;
        return ellipse && !(u > n * 0.25 && std::fabs(v) < n * 0.08);
    };
    Pixels px(static_cast<std::size_t>(n) * n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            px[static_cast<std::size_t>(y) * n + x] = edge ? line : fill;
        }
    return px;
}

// Turned pixel art keeps its outline closed: at every whole angle and at the sizes the game
// shows food at, no pixel of the inside touches the background side by side, and no colour
// appears that the picture does not have.
TEST(RenderPictures, TurnedPixelArtKeepsAClosedOutline) {
    constexpr std::uint32_t kFill = 0xFF40C040u, kLine = 0xFF201030u, kBack = 0xFFF0E0A0u;
    constexpr int kArt = 32, kCanvas = 120;
    TempGameFolder dir;
    const tk::Bitmap back = LoadPixels(dir, "back.png", 1, 1, Pixels{kBack});
    const tk::Bitmap blob =
        LoadPixels(dir, "blob.png", kArt, kArt, OutlinedBlob(kArt, kFill, kLine));
    tk::Form form(kCanvas, kCanvas);
    auto* bg = new tk::Image(&form);
    bg->SetSize(kCanvas, kCanvas);
    bg->SetPicture(back);
    auto* im = new tk::Image(&form);
    im->SetPicture(blob);
    im->SetSmooth(false);
    tk::Snapshot snap(kCanvas, kCanvas, nullptr);
    for (int size : {64, 79}) {  // the smallest and largest food
        im->SetSize(static_cast<float>(size), static_cast<float>(size));
        im->SetPosition((kCanvas - size) / 2.0f, (kCanvas - size) / 2.0f);
        std::vector<int> broken, foreign;
        for (int angle = 0; angle < 360; ++angle) {
            im->SetRotationAngle(static_cast<float>(angle));
            snap.Draw(form, nullptr);
            int holes = 0, others = 0;
            for (int y = 1; y + 1 < kCanvas; ++y)
                for (int x = 1; x + 1 < kCanvas; ++x) {
                    const std::uint32_t p = snap.Pixel(x, y);
                    if (p != kFill && p != kLine && p != kBack) ++others;
                    if (p != kFill) continue;
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        holes += snap.Pixel(x + dx, y + dy) == kBack;
                }
            if (holes) broken.push_back(angle);
            if (others) foreign.push_back(angle);
        }
        EXPECT_TRUE(broken.empty()) << size << " px: the outline breaks at " << broken.size()
                                    << " angles, the first " << (broken.empty() ? 0 : broken[0]);
        EXPECT_TRUE(foreign.empty())
            << size << " px: new colours at " << foreign.size() << " angles";
    }
}

// ---- Text -------------------------------------------------------------------------------------

TEST(RenderText, TintedAndOutlinedLabelsMatchTheShapedCoverage) {
    constexpr int kW = 120, kH = 40;
    TempGameFolder dir;
    tk::FontLibrary fonts(dir.Path(), GameFaces());
    const tk::Bitmap backdrop = LoadPixels(dir, "backdrop.png", kW, kH, Backdrop(kW, kH));
    struct TextCase {
        const char* name;
        const char* text;
        float size;
        bool bold;
        tk::Color color;
        bool outline;
        int x, y;
        int height;  // 0: the label takes its text's size; else the text is centred in it
    };
    const TextCase cases[] = {
        {"orange", "Munch 42!", 18, true, {230, 120, 30, 255}, false, 6, 8, 0},
        {"translucent, outlined", "Munch 42!", 18, true, {60, 200, 255, 150}, true, 6, 8, 0},
        {"outlined, off the top left", "Agy", 24, false, {255, 255, 255, 255}, true, -5, -4, 0},
        {"small, thin, outlined", "Score: 1234", 12, false, {120, 255, 90, 255}, true, 40, 22, 0},
        {"tall label, off the right", "Qq", 16, true, {250, 220, 40, 200}, true, 104, 2, 33},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        tk::Form form(kW, kH);
        form.fonts = &fonts;
        auto* back = new tk::Image(&form);
        back->SetSize(kW, kH);
        back->SetPicture(backdrop);
        auto* label = new tk::Label(&form);
        tk::FontSpec font;
        font.size = c.size;
        font.bold = c.bold;
        label->SetFont(font);
        label->SetAutoSize(c.height == 0);
        label->SetText(c.text);
        if (c.height) label->SetSize(40, static_cast<float>(c.height));
        label->SetPosition(static_cast<float>(c.x), static_cast<float>(c.y));
        label->SetFontColor(c.color);
        label->SetOutline(c.outline);
        tk::Snapshot snap(kW, kH, &fonts);
        snap.Draw(form, nullptr);

        const tk::PixelData white = fonts.RenderWhite(c.text, font);
        ASSERT_GT(white.width, 0);
        auto coverage = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= white.width || y >= white.height) return 0;
            return A(white.argb[static_cast<std::size_t>(y) * white.width + x]);
        };
        // The letters grown by a pixel each way and down-right, in a dark brown at three quarters
        // of the text's alpha, under the text.
        auto grown = [&](int x, int y) {
            return std::max({coverage(x, y), coverage(x - 1, y), coverage(x + 1, y),
                             coverage(x, y - 1), coverage(x, y + 1), coverage(x - 1, y - 1)});
        };
        const tk::Color dark{40, 24, 12, static_cast<std::uint8_t>(c.color.a * 3 / 4)};
        const int tx = c.x;
        const int ty =
            c.height ? static_cast<int>(std::floor(c.y + (c.height - white.height) / 2.0 + 0.5))
                     : c.y;
        Pixels want = backdrop.Data()->argb;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                std::uint32_t& p = want[static_cast<std::size_t>(y) * kW + x];
                if (c.outline) p = Tint(grown(x - tx, y - ty), dark, p);
                p = Tint(coverage(x - tx, y - ty), c.color, p);
            }
        }
        int bad = 0;
        std::ostringstream first;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t w = want[static_cast<std::size_t>(y) * kW + x];
                if (Distance(snap.Pixel(x, y), w) > 1 && ++bad <= 4)
                    first << " (" << x << ", " << y << "): got " << std::hex << snap.Pixel(x, y)
                          << ", want " << w << std::dec << ";";
            }
        }
        EXPECT_EQ(bad, 0) << first.str();
    }
}

// A list's lines stay inside the box: a line that fits is drawn whole, one too wide has the
// text before its kept end cut short with "…" so the end stays in view (padding spaces go
// first, and need no "…"), and one whose kept end
// alone is too wide is drawn as it is, clipped at the box's edges. The items' texts stay as
// they were.
TEST(RenderText, AListClipsItsLinesAndShortensThemBeforeTheEndTheyKeep) {
    constexpr int kW = 260, kH = 165, kX = 20, kY = 10, kBoxW = 200, kRow = 35;
    const std::string wide = "2) " + std::string(40, 'W') + "98765";
    const std::string endless = "3) " + std::string(60, 'M');  // its kept end alone is too wide
    const std::string padded = "4) eve" + std::string(40, ' ') + "777";  // too wide by its padding
    TempGameFolder dir;
    tk::FontLibrary fonts(dir.Path(), GameFaces());
    const tk::Bitmap backdrop = LoadPixels(dir, "backdrop.png", kW, kH, Backdrop(kW, kH));
    tk::FontSpec font;
    font.size = 20;
    auto scene = [&](tk::Form& form) {
        form.fonts = &fonts;
        auto* back = new tk::Image(&form);
        back->SetSize(kW, kH);
        back->SetPicture(backdrop);
    };

    tk::Form form(kW, kH);
    scene(form);
    auto* list = new tk::ListBox(&form);
    list->SetPosition(kX, kY);
    list->SetSize(kBoxW, 4 * kRow);
    list->SetItemHeight(kRow);
    for (const std::string& line : {std::string("1) bob    42"), wide, endless, padded}) {
        list->Add(line);
        list->At(list->Count() - 1).font = font;
    }
    list->At(1).keepEnd = 5;
    list->At(2).keepEnd = endless.size() - 3;
    list->At(3).keepEnd = 3;
    tk::Snapshot snap(kW, kH, &fonts);
    snap.Draw(form, nullptr);
    EXPECT_EQ(list->At(1).text, wide);

    // The same lines as labels where the list puts them, the wide one as it should be shortened:
    // the most W's that leave room for "…98765" within the box less its 3 px margins.
    const int room = kBoxW - 6;
    std::string shortened;
    for (int n = 40; n >= 0 && shortened.empty(); --n) {
        const std::string s = "2) " + std::string(static_cast<std::size_t>(n), 'W') + "…98765";
        if (fonts.Measure(s, font).first <= room) shortened = s;
    }
    ASSERT_FALSE(shortened.empty());
    ASSERT_LT(shortened.size(), wide.size());
    // Padding is dropped first, and it needs no "…".
    std::string unpadded;
    for (int n = 40; n >= 0 && unpadded.empty(); --n) {
        const std::string s = "4) eve" + std::string(static_cast<std::size_t>(n), ' ') + "777";
        if (fonts.Measure(s, font).first <= room) unpadded = s;
    }
    ASSERT_FALSE(unpadded.empty());
    ASSERT_LT(unpadded.size(), padded.size());
    tk::Form labels(kW, kH);
    scene(labels);
    const std::string shown[] = {"1) bob    42", shortened, endless, unpadded};
    for (int i = 0; i < 4; ++i) {
        auto* l = new tk::Label(&labels);
        l->SetFont(font);
        l->SetText(shown[i]);
        l->SetPosition(kX + 3, static_cast<float>(kY + i * kRow));
        l->SetSize(kBoxW, kRow);
    }
    tk::Snapshot want(kW, kH, &fonts);
    want.Draw(labels, nullptr);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inBox = x >= kX && x < kX + kBoxW && y >= kY && y < kY + 4 * kRow;
            const std::uint32_t back = backdrop.Data()->argb[static_cast<std::size_t>(y) * kW + x];
            if (inBox && Distance(snap.Pixel(x, y), want.Pixel(x, y)) > 1) ++inside;
            if (!inBox && Distance(snap.Pixel(x, y), back) > 1) ++outside;
        }
    }
    EXPECT_EQ(inside, 0) << "pixels in the box unlike the lines as they should be shown";
    EXPECT_EQ(outside, 0) << "pixels drawn outside the box";
}

// The message box (the start-up error's too) never grows wider than its window: a path too
// long for a line wraps after its slashes, a part of it still too long is shortened in the
// middle, and the words of a short message stay on one line.
TEST(MessageBox, ALongPathWrapsAtItsSlashesAndTheBoxFitsTheWindow) {
    TempGameFolder dir;
    tk::FontLibrary fonts(dir.Path(), GameFaces());
    tk::FontSpec bold;
    bold.size = tk::kMessageFontSize;
    bold.bold = true;
    std::string path = "/home/player";
    for (int i = 0; i < 12; ++i) path += "/games-and-more-games-" + std::to_string(i);
    const std::string longName = std::string(120, 'x') + "_Carrot2.png";
    const struct {
        const char* what;
        std::string text;
        bool shortened;  // a part too long for any line
    } cases[] = {
        {"a long path", "Cannot open \"" + path + "/Food/Carrot2.png\": No such file", false},
        {"a file name longer than a line", "Cannot open \"" + path + "/" + longName + "\"", true},
        {"a short message", "The table is saved.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int windowW : {800, 500}) {
            const tk::MessageBoxLayout L = tk::LayoutMessageBox(c.text, &fonts, windowW, 600);
            EXPECT_GE(L.panel.x, 0);
            EXPECT_LE(L.panel.x + L.panel.w, windowW);
            std::string joined;
            std::size_t at = 0;  // where the line is in the text
            for (const std::string& line : L.lines) {
                EXPECT_LE(fonts.Measure(line, bold).first, L.panel.w - 2 * (L.textX - L.panel.x))
                    << line;
                joined += line;
                if (c.shortened) continue;
                ASSERT_EQ(c.text.compare(at, line.size(), line), 0) << line;
                at += line.size();
                // A line breaks at a space, or inside the path just after a slash.
                if (at < c.text.size() && c.text[at] == ' ') {
                    ++at;
                } else if (at < c.text.size()) {
                    EXPECT_EQ(line.back(), '/') << line;
                }
            }
            std::string text = c.text;
            std::erase(text, ' ');
            std::erase(joined, ' ');
            if (c.shortened) {
                EXPECT_NE(joined.find("xxx…xxx"), std::string::npos) << joined;
                EXPECT_TRUE(joined.ends_with("_Carrot2.png\"")) << joined;
            } else {
                EXPECT_EQ(joined, text);  // nothing lost, nothing added
            }
            if (c.text.size() < 30) {
                EXPECT_EQ(L.lines.size(), 1u);
            }
        }
    }
}

// A label's plate: a translucent rectangle with cut corners, its padding round the text, under
// the text.
TEST(RenderText, APlateSitsUnderTheLabelWithItsPadding) {
    constexpr int kW = 120, kH = 50;
    TempGameFolder dir;
    tk::FontLibrary fonts(dir.Path(), GameFaces());
    tk::Form form(kW, kH);
    form.fonts = &fonts;
    auto* back = new tk::Image(&form);
    back->SetSize(kW, kH);
    back->SetPicture(LoadPixels(dir, "white.png", 1, 1, Pixels{0xFFFFFFFFu}));
    auto* label = new tk::Label(&form);
    label->SetAutoSize(true);
    label->SetText("90 %");
    label->SetPosition(30, 15);
    label->SetFontColor(tk::Color{255, 255, 255, 255});
    const tk::Color plate{30, 18, 8, 150};
    label->SetPlate(plate);
    tk::Snapshot snap(kW, kH, &fonts);
    snap.Draw(form, nullptr);
    const int w = static_cast<int>(label->Width()), h = static_cast<int>(label->Height());
    const int px = tk::Label::kPlatePadX, py = tk::Label::kPlatePadY;
    // Plate over white, straight alpha.
    auto over = [&](int c) { return Div255(c * plate.a + 255 * (255 - plate.a)); };
    const std::uint32_t dim = Argb(255, over(plate.r), over(plate.g), over(plate.b));
    const struct {
        int x, y;
        bool plated;
    } probes[] = {
        {30 - px, 15 + h / 2, true},      {30 + w + px - 1, 15 + h / 2, true},
        {30 + w / 2, 15 - py, true},      {30 + w / 2, 15 + h + py - 1, true},
        {30 - px - 1, 15 + h / 2, false}, {30 + w + px, 15 + h / 2, false},
        {30 + w / 2, 15 - py - 1, false}, {30 + w / 2, 15 + h + py, false},
        {30 - px, 15 - py, false},  // a cut corner
    };
    for (const auto& p : probes)
        EXPECT_EQ(snap.Pixel(p.x, p.y), p.plated ? dim : 0xFFFFFFFFu) << p.x << ", " << p.y;
}

// ---- The sprite cache -------------------------------------------------------------------------

// A picture and a label on a plain canvas, with a second picture to swap in.
struct CacheScene {
    TempGameFolder dir;
    tk::FontLibrary fonts{dir.Path(), GameFaces()};
    tk::Form form{64, 48};
    tk::Bitmap picture = LoadPixels(dir, "a.png", 6, 5, TestPicture(6, 5));
    tk::Bitmap other = LoadPixels(dir, "b.png", 6, 5, Backdrop(6, 5));
    tk::Image* image = new tk::Image(&form);
    tk::Label* label = new tk::Label(&form);
    CacheScene() {
        form.fonts = &fonts;
        image->SetPosition(4, 4);
        image->SetSize(18, 15);
        image->SetPicture(picture);
        label->SetAutoSize(true);
        label->SetPosition(10, 26);
        label->SetText("munch");
        label->SetFontColor(tk::Color{255, 200, 40, 255});
    }
    // What a renderer with nothing cached draws.
    Pixels FreshFrame() {
        tk::Renderer r(&fonts);
        r.Compose(form, nullptr);
        return r.Frame();
    }
};

TEST(RenderCache, AChangeThatAltersTheSpriteMakesANewOneAndNothingElseDoes) {
    struct Change {
        const char* what;
        bool newSprite;
        std::function<void(CacheScene&)> apply;
    };
    const Change changes[] = {
        {"another picture", true, [](CacheScene& s) { s.image->SetPicture(s.other); }},
        {"another size", true, [](CacheScene& s) { s.image->SetSize(11, 20); }},
        {"another angle", true, [](CacheScene& s) { s.image->SetRotationAngle(30); }},
        {"smoothing", true, [](CacheScene& s) { s.image->SetSmooth(true); }},
        {"a moved picture", false, [](CacheScene& s) { s.image->SetPosition(30, 2); }},
        {"another text", true, [](CacheScene& s) { s.label->SetText("fall"); }},
        {"a larger font", true, [](CacheScene& s) { s.label->SetFontSize(17); }},
        {"bold", true, [](CacheScene& s) { s.label->SetBold(true); }},
        {"another text colour", false,
         [](CacheScene& s) {
             s.label->SetFontColor(tk::Color{40, 90, 255, 255});
         }},
        {"a moved label", false, [](CacheScene& s) { s.label->SetPosition(2, 30); }},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        CacheScene s;
        tk::Renderer r(&s.fonts);
        r.Compose(s.form, nullptr);
        const Pixels before = r.Frame();
        const std::uint64_t made = r.SpritesMade();
        r.Compose(s.form, nullptr);
        EXPECT_EQ(r.SpritesMade(), made) << "an unchanged scene is drawn from the cache";
        EXPECT_EQ(r.Frame(), before);

        ch.apply(s);
        r.Compose(s.form, nullptr);
        EXPECT_EQ(r.SpritesMade(), made + (ch.newSprite ? 1 : 0));
        EXPECT_NE(r.Frame(), before) << "the change must show";
        EXPECT_EQ(r.Frame(), s.FreshFrame()) << "the frame shows the scene as it now is";
    }
}

TEST(RenderCache, ASpinningPictureReusesItsTurnsEveryLapAndTheCacheStaysInItsBudget) {
    CacheScene s;
    tk::Renderer r(&s.fonts);
    // A degree a frame, the angle growing past 360 as a falling bonus's does: the second and
    // third laps draw the turns of the first, pixel for pixel. The first lap's turns, most of
    // them made ahead of the one drawn, are what a renderer that has turned nothing draws.
    std::vector<Pixels> firstLap;
    for (int i = 0; i < 360; ++i) {
        s.image->SetRotationAngle(static_cast<float>(i));
        r.Compose(s.form, nullptr);
        if (i % 45 == 7) {
            firstLap.push_back(r.Frame());
            EXPECT_EQ(r.Frame(), s.FreshFrame()) << i;
        }
    }
    const std::uint64_t made = r.SpritesMade();
    for (int i = 360; i < 3 * 360; ++i) {
        s.image->SetRotationAngle(static_cast<float>(i));
        r.Compose(s.form, nullptr);
        if (i % 45 == 7 && i < 720) {
            EXPECT_EQ(r.Frame(), firstLap[(i - 360) / 45]) << i;
        }
    }
    EXPECT_EQ(r.SpritesMade(), made);
    // Negative angles are the same turns too.
    s.image->SetRotationAngle(-90.0f);
    r.Compose(s.form, nullptr);
    EXPECT_EQ(r.SpritesMade(), made);

    // A large picture at many angles: past the budget the oldest turns go, never the drawn one.
    s.image->SetSize(400, 400);
    s.image->SetPicture(LoadPixels(s.dir, "big.png", 40, 40, TestPicture(40, 40)));
    std::size_t most = 0;
    for (int i = 0; i < 150; ++i) {
        s.image->SetRotationAngle(static_cast<float>(i));
        r.Compose(s.form, nullptr);
        most = std::max(most, r.CachedPictureBytes());
    }
    // Swept every 16 frames: at most that many turns over the budget.
    EXPECT_LE(most, tk::Renderer::kPictureBudgetBytes + 16 * 570 * 570 * 5);
    EXPECT_EQ(r.Frame(), s.FreshFrame());
}

// Pixel art is turned by whole steps: an angle less than half a step from another draws the
// same sprite (across 0 too); a smooth picture keeps its exact angle.
TEST(RenderCache, AnglesOfTheSameStepShareASprite) {
    struct Case {
        float first, second;
        bool smooth, shared;
    };
    const Case cases[] = {
        {359.0f, -1.0f, false, true}, {1.0f, 0.0f, false, true},   {30.0f, 31.0f, false, true},
        {30.0f, 33.0f, false, false}, {30.0f, 390.0f, true, true}, {30.0f, 30.2f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second) +
                     (c.smooth ? ", smooth" : ", nearest"));
        CacheScene s;
        s.image->SetSmooth(c.smooth);
        s.image->SetRotationAngle(c.first);
        tk::Renderer r(&s.fonts);
        r.Compose(s.form, nullptr);
        const Pixels first = r.Frame();
        const std::uint64_t made = r.SpritesMade();
        s.image->SetRotationAngle(c.second);
        r.Compose(s.form, nullptr);
        EXPECT_EQ(r.SpritesMade(), made + (c.shared ? 0 : 1));
        if (c.shared) {
            EXPECT_EQ(r.Frame(), first);
        }
        EXPECT_EQ(r.Frame(), s.FreshFrame());
    }
}

TEST(RenderCache, SpritesNoLongerDrawnAreDroppedAndTheOnesInUseKept) {
    CacheScene s;
    tk::Renderer r(&s.fonts);
    for (int i = 0; i < 200; ++i) {
        s.image->SetRotationAngle(static_cast<float>(i) * 7.0f);
        r.Compose(s.form, nullptr);
    }
    // Still from here on: the spun-past angles and the old text go, and the sprites being drawn
    // are never dropped and made again.
    s.label->SetText("fall");
    r.Compose(s.form, nullptr);
    const std::uint64_t made = r.SpritesMade();
    for (std::uint64_t i = 0; i < tk::Renderer::kKeepPictureFrames + 32; ++i)
        r.Compose(s.form, nullptr);
    EXPECT_EQ(r.SpritesMade(), made);
    EXPECT_EQ(r.CachedSprites(), 2u);
    EXPECT_EQ(r.Frame(), s.FreshFrame());
}

}  // namespace
