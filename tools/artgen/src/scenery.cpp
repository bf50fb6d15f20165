// The backdrop (1000 x 300, shown x2: location 1 = columns 0..399, location 2 =
// columns 600..999, joined by the stretch between), the woods that sweep past
// during the scroll, and the high-score parchment.
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art.h"

namespace art {

namespace {

constexpr int BW = 1000, BH = 300;
constexpr int kGroundTop = 272;  // first row of the walkable dirt (scene y 544)

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float rnd(int i, int salt) {
    return (hash(static_cast<uint32_t>(i) * 7919u + salt * 104729u) & 0xffff) / 65535.0f;
}

float smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// 0 in location 1, 1 in location 2, blending over the middle stretch.
float season(float x) {
    return smooth(390, 610, x);
}
Rgba blendC(const char* a, const char* b, float x) {
    return mix(C(a), C(b), season(x));
}

// Things of the backdrop are edged in a darker tone of their own colour, never in the sprites'
// black outline, so that the falling items (outlined in black) stand out against them.
Rgba edgeTone(Rgba base) {
    return mix(base, C("outline"), 0.3f);
}

// Relative luminance (sRGB, 0..1), as contrast ratios are measured.
float luminance(Rgba c) {
    auto lin = [](uint8_t v) {
        float f = v / 255.0f;
        return f <= 0.04045f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The darkest the backdrop gets: the items' black outline keeps a contrast ratio of well over
// 3 : 1 against every pixel of it.
constexpr float kBackdropMinLuminance = 0.15f;

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
float dither(int x, int y) {
    return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
}

// Vertical gradient in a few flat bands with ordered dithering between them.
Rgba banded(Rgba top, Rgba low, float v, int x, int y, int bands) {
    float b = std::floor(std::clamp(v, 0.0f, 1.0f) * bands + dither(x, y) - 0.5f);
    return mix(top, low, std::clamp(b / bands, 0.0f, 1.0f));
}

void sky(Image& img) {
    for (int y = 0; y < BH; ++y)
        for (int x = 0; x < BW; ++x)
            img.at(x, y) = banded(blendC("sky1_top", "sky2_top", x),
                                  blendC("sky1_low", "sky2_low", x), y / 190.0f, x, y, 6);
}

void sun(Image& img, float cx, float cy, float r, Rgba c) {
    for (int y = 0; y < BH; ++y)
        for (int x = 0; x < BW; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d <= r)
                img.at(x, y) = d < r - 3 ? c : mix(c, hex("#ffffff"), 0.4f);
            else if (d <= r + 7 && dither(x, y) < 0.5f)
                img.at(x, y) = mix(img.at(x, y), c, 0.45f);
            else if (d <= r + 15 && dither(x, y) < 0.25f)
                img.at(x, y) = mix(img.at(x, y), c, 0.3f);
        }
}

void cloud(Image& img, float cx, float cy, float scale, int seed) {
    Sprite sp(static_cast<int>(70 * scale) + 4, static_cast<int>(30 * scale) + 4);
    Mask m = sp.s.none();
    float w = 70 * scale, h = 30 * scale;
    for (int i = 0; i < 6; ++i) {
        float px = w * (0.18f + 0.64f * i / 5.0f) + 2, r = h * (0.28f + 0.22f * rnd(i, seed));
        if (i == 2 || i == 3) r = h * 0.48f;
        m |= sp.s.circle(px, h * 0.95f - r + 2, r);
    }
    m &= sp.s.rect(0, 0, static_cast<float>(sp.img.w()), h + 2);
    Rgba c = blendC("cloud", "cloud2", cx), sh = blendC("cloud_shade", "cloud2_shade", cx);
    Look lk;
    lk.depth = 3;
    lk.outline = false;
    sp.paint(m, {c, c, sh, sh});
    blit(img, sp.img, static_cast<int>(cx - w / 2), static_cast<int>(cy - h / 2));
}

// Ridge heights: a few sines, different per location.
float ridge(float x, float base, float amp, float f, int salt) {
    float y = 0;
    for (int i = 0; i < 4; ++i) {
        float k = f * (1.0f + i * 0.83f);
        y += std::sin(x * k + rnd(i, salt) * 6.28f) / (1 + i);
    }
    return base - amp * y;
}

void hills(Image& img, std::vector<int>& midTop) {
    for (int x = 0; x < BW; ++x) {
        float t = season(x);
        // Far range: soft hills in the meadow, tall valley sides in the autumn.
        float far = ridge(x, 172 - 40 * t, 9 + 26 * t, 0.021f, 3);
        if (t > 0) far -= t * 38 * std::max(0.0f, std::abs((x - 790.0f) / 210.0f));
        Rgba fc = blendC("hill1_far", "hill2_far", x);
        for (int y = std::max(0, static_cast<int>(far)); y < BH; ++y) {
            Rgba c = y == static_cast<int>(far) ? mix(fc, hex("#ffffff"), 0.3f) : fc;
            img.at(x, y) = banded(c, mix(fc, C("outline"), 0.12f), (y - far) / 80.0f, x, y, 3);
            if (y == static_cast<int>(far)) img.at(x, y) = mix(fc, hex("#ffffff"), 0.3f);
        }
        float mid = ridge(x, 214 - 4 * t, 7, 0.034f, 11);
        midTop[x] = static_cast<int>(mid);
        Rgba mc = blendC("hill1_mid", "hill2_mid", x);
        for (int y = static_cast<int>(mid); y < BH; ++y)
            img.at(x, y) = y == static_cast<int>(mid) ? mix(mc, hex("#ffffff"), 0.25f)
                                                      : banded(mc, mix(mc, C("outline"), 0.2f),
                                                               (y - mid) / 60.0f, x, y, 3);
    }
}

Rgba foliage(float x, int i) {
    float t = season(x);
    if (rnd(i, 5) >= t)
        return rnd(i, 6) < 0.5f ? C("crown1") : mix(C("crown1"), C("crown1_dark"), 0.5f);
    float r = rnd(i, 7);
    return r < 0.45f ? C("crown2") : r < 0.75f ? C("crown2_c") : C("crown2_b");
}

// A round-crowned tree sprite standing at (x, foot); h is its height.
void tree(Image& img, float x, float foot, float h, Rgba leaves, int seed, bool outline) {
    int w = static_cast<int>(h * 0.9f) + 6, hh = static_cast<int>(h) + 4;
    Sprite sp(w, hh);
    float cx = w / 2.0f, r = h * 0.32f;
    Mat bark = mat(C("trunk"));
    sp.paint(
        sp.s.rect(cx - h * 0.05f - 1, hh - h * 0.5f, cx + h * 0.05f + 1, static_cast<float>(hh)),
        bark);
    Mask crown = sp.s.none();
    for (int i = 0; i < 5; ++i) {
        float a = i * 1.256f + rnd(i, seed) * 0.5f;
        crown |= sp.s.circle(cx + std::cos(a) * r * 0.55f,
                             hh - h + r + 1 + (std::sin(a) + 1) * r * 0.45f,
                             r * (0.62f + 0.2f * rnd(i, seed + 1)));
    }
    crown |= sp.s.circle(cx, hh - h + r * 1.35f, r * 0.9f);
    Mat m = mat(leaves);
    Look lk = sphere(cx - r * 0.4f, hh - h + r * 0.9f, r * 1.6f, r * 1.4f, false);
    lk.outline = false;
    sp.paint(crown, m, lk);
    if (outline) outlineSilhouette(sp.img, edgeTone(leaves));
    blit(img, sp.img, static_cast<int>(x - cx), static_cast<int>(foot - hh + 1));
}

void pine(Image& img, float x, float foot, float h, Rgba c, bool outline) {
    int w = static_cast<int>(h * 0.6f) + 4, hh = static_cast<int>(h) + 2;
    Sprite sp(w, hh);
    float cx = w / 2.0f;
    sp.paint(sp.s.rect(cx - 1.5f, hh - h * 0.25f, cx + 1.5f, static_cast<float>(hh)), M("trunk"),
             flat(false));
    Mask m = sp.s.none();
    for (int i = 0; i < 3; ++i) {
        float top = hh - h + i * h * 0.22f, bot = top + h * 0.42f, half = h * (0.16f + 0.07f * i);
        m |= sp.s.polygon({{cx, top}, {cx + half, bot}, {cx - half, bot}});
    }
    Look lk;
    lk.outline = false;
    sp.paint(m, mat(c), lk);
    if (outline) outlineSilhouette(sp.img, edgeTone(c));
    blit(img, sp.img, static_cast<int>(x - cx), static_cast<int>(foot - hh + 1));
}

void meadow(Image& img, std::vector<int>& top) {
    for (int x = 0; x < BW; ++x) {
        float y0 = 238 + 3 * std::sin(x * 0.02f) + 2 * std::sin(x * 0.051f + 1);
        top[x] = static_cast<int>(y0);
        Rgba g = blendC("grass1", "grass2", x), gd = blendC("grass1_dark", "grass2_dark", x);
        for (int y = static_cast<int>(y0); y < kGroundTop; ++y) {
            float v = (y - y0) / (kGroundTop - y0);
            Rgba c = banded(mix(g, hex("#ffffff"), 0.12f), mix(g, gd, 0.35f), v, x, y, 3);
            // Mown stripes give the field some depth.
            if (((x + y * 3) / 9) % 5 == 0 && dither(x, y) < 0.4f) c = mix(c, gd, 0.25f);
            img.at(x, y) = c;
        }
        img.at(x, static_cast<int>(y0)) = mix(g, hex("#ffffff"), 0.35f);
    }
}

void flowersAndLeaves(Image& img, const std::vector<int>& top) {
    for (int i = 0; i < 420; ++i) {
        int x = static_cast<int>(rnd(i, 21) * BW);
        int y = top[x] + 3 + static_cast<int>(rnd(i, 22) * (kGroundTop - top[x] - 6));
        float t = season(x);
        if (rnd(i, 23) < t) {
            // Fallen leaves: two-pixel flecks in autumn colours.
            Rgba c = rnd(i, 24) < 0.5f ? C("crown2") : C("crown2_b");
            img.set(x, y, c);
            img.set(x + 1, y, mix(c, C("outline"), 0.3f));
        } else {
            const char* names[] = {"flower_a", "flower_b", "flower_c"};
            Rgba c = C(names[static_cast<int>(rnd(i, 25) * 3) % 3]);
            Rgba stem = C("grass1_dark");
            img.set(x, y + 1, stem);
            img.set(x, y, c);
            img.set(x - 1, y, c);
            img.set(x + 1, y, c);
            img.set(x, y - 1, c);
            img.set(x, y, mix(c, C("flower_b"), 0.7f));
        }
    }
}

void ground(Image& img) {
    for (int x = 0; x < BW; ++x) {
        Rgba g = blendC("grass1", "grass2", x), gd = blendC("grass1_dark", "grass2_dark", x);
        Rgba d = C("dirt"), dd = C("dirt_dark");
        for (int y = kGroundTop; y < BH; ++y) {
            float v = (y - kGroundTop) / static_cast<float>(BH - kGroundTop);
            Rgba c = banded(mix(d, hex("#ffe0b0"), 0.15f), mix(d, dd, 0.55f), v, x, y, 4);
            if (y == kGroundTop) c = mix(dd, C("outline"), 0.3f);  // shadow under the grass lip
            img.at(x, y) = c;
        }
        // Grass lip hanging over the edge of the path, with tufts.
        int tuft = static_cast<int>(rnd(x, 31) * 4);
        int lipBottom = kGroundTop + 1 + (rnd(x / 3, 32) < 0.35f ? 1 : 0);
        for (int y = kGroundTop - 3 - (tuft == 3 ? 2 : 0); y <= lipBottom; ++y) {
            Rgba c = y <= kGroundTop - 3 ? mix(g, hex("#ffffff"), 0.2f) : g;
            if (y == lipBottom) c = gd;
            img.at(x, y) = c;
        }
    }
    // Pebbles and ruts in the path.
    for (int i = 0; i < 260; ++i) {
        int x = static_cast<int>(rnd(i, 41) * BW),
            y = kGroundTop + 4 + static_cast<int>(rnd(i, 42) * 23);
        Rgba p = C("pebble");
        img.set(x, y, p);
        if (rnd(i, 43) < 0.5f) img.set(x + 1, y, p);
        img.set(x, y + 1, mix(C("dirt_dark"), C("outline"), 0.2f));
        if (rnd(i, 44) < season(x) * 0.8f) {
            img.set(x + 3, y - 2, C("crown2"));
            img.set(x + 4, y - 2, C("crown2_b"));
        }
    }
}

void pumpkin(Image& img, float x, float y) {
    Sprite sp(16, 13);
    Mask m = sp.s.ellipse(5.5f, 8, 4.5f, 4.5f) | sp.s.ellipse(10.5f, 8, 4.5f, 4.5f) |
             sp.s.ellipse(8, 8, 5, 4.8f);
    sp.paint(m, M("pumpkin"), sphere(6, 6, 7, 6, true));
    sp.px(8, 5, mix(C("pumpkin"), C("outline"), 0.5f));
    sp.px(8, 6, mix(C("pumpkin"), C("outline"), 0.5f));
    sp.paint(sp.s.rect(7, 1.5f, 9, 4.5f), M("leaf"), flat(false));
    outlineSilhouette(sp.img, edgeTone(C("pumpkin")));
    blit(img, sp.img, static_cast<int>(x) - 8, static_cast<int>(y) - 12);
}

void hayBale(Image& img, float x, float y) {
    Sprite sp(22, 16);
    Mask m = sp.s.roundRect(1, 1, 21, 15, 5);
    sp.paint(m, M("hay"));
    for (int i = 4; i < 20; i += 4) line(sp.img, i, 3, i - 1, 12, mix(C("hay"), C("wood"), 0.5f));
    outlineSilhouette(sp.img, edgeTone(C("hay")));
    blit(img, sp.img, static_cast<int>(x) - 11, static_cast<int>(y) - 15);
}

void signpost(Image& img, float x, float foot) {
    Sprite sp(30, 40);
    sp.paint(sp.s.rect(13, 8, 17, 40), M("wood"));
    sp.paint(sp.s.polygon({{2, 6}, {24, 6}, {29, 11}, {24, 16}, {2, 16}}), M("wood"));
    line(sp.img, 5, 11, 21, 11, mix(C("wood"), C("outline"), 0.5f));
    outlineSilhouette(sp.img, edgeTone(C("wood")));
    blit(img, sp.img, static_cast<int>(x) - 15, static_cast<int>(foot) - 39);
}

// Big foreground tree at the forest's edge; trunk reaches the grass. Its crown
// is built of leaf clusters, each darker along its lower-right rim.
void bigTree(Image& img, float x, float h, Rgba leaves, int seed) {
    const float margin = 40;
    int w = 180, hh = static_cast<int>(h + margin);
    Sprite sp(w, hh);
    float cx = w / 2.0f, base = static_cast<float>(hh);
    Mask trunk = sp.s.polygon(
        {{cx - 9, base}, {cx - 6, base - h * 0.6f}, {cx + 6, base - h * 0.6f}, {cx + 9, base}});
    trunk |= sp.s.capsule({cx, base - h * 0.45f}, {cx + 26, base - h * 0.7f}, 3.5f, 2);
    trunk |= sp.s.capsule({cx, base - h * 0.5f}, {cx - 24, base - h * 0.72f}, 3.5f, 2);
    Look bark;
    bark.depth = 3;
    sp.paint(trunk, M("trunk"), bark);
    for (int y = hh - static_cast<int>(h * 0.55f); y < hh - 4; y += 7)
        line(sp.img, static_cast<int>(cx - 3), y, static_cast<int>(cx - 1), y + 4,
             mix(C("trunk"), C("outline"), 0.5f));
    float top = base - h;  // crown centre sits ~50 px below this
    Mat m = mat(leaves);
    Mat lit{m.light, mix(m.light, hex("#ffffff"), 0.25f), m.base, m.shade};
    Mat dim{m.shade, m.base, mix(m.shade, C("outline"), 0.3f), m.shade};
    Mask crown = sp.s.ellipse(cx, top + 50, 56, 40);
    sp.paint(crown, m, flat(false));
    // Clusters from the back (top) to the front (bottom).
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 6; ++i) {
            float u = (i + 0.5f * (row & 1)) / 5.0f - 0.55f;
            float v = row / 4.0f - 0.5f;
            float px = cx + u * 104 + (rnd(i + row * 7, seed) - 0.5f) * 8;
            float py = top + 50 + v * 74 + (rnd(i + row * 7, seed + 1) - 0.5f) * 6;
            if (((px - cx) / 56) * ((px - cx) / 56) +
                    ((py - top - 50) / 40) * ((py - top - 50) / 40) >
                1.15f)
                continue;
            float r = 13 + 5 * rnd(i + row * 7, seed + 2);
            float side = (px - cx) / 56 + (py - top - 50) / 40;  // < 0 towards the light
            Look lk;
            lk.outline = false;
            lk.depth = 3;
            sp.paint(sp.s.circle(px, py, r), side < -0.6f ? lit : side > 0.7f ? dim : m, lk);
        }
    outlineSilhouette(sp.img, edgeTone(leaves));
    blit(img, sp.img, static_cast<int>(x - cx), kGroundTop - hh + 2);
}

// Softens the whole backdrop towards the haze of its sky: a little everywhere, and more where a
// pixel is darker than kBackdropMinLuminance, until it is not.
void soften(Image& img) {
    for (int x = 0; x < BW; ++x) {
        const Rgba haze = blendC("sky1_low", "sky2_low", x);
        for (int y = 0; y < BH; ++y) {
            Rgba c = mix(img.at(x, y), haze, 0.1f);
            for (float t = 0.05f; luminance(c) < kBackdropMinLuminance && t <= 0.9f; t += 0.05f)
                c = mix(img.at(x, y), haze, 0.1f + t);
            c.a = 255;
            img.at(x, y) = c;
        }
    }
}

}  // namespace

Image backdrop() {
    Image img(BW, BH);
    sky(img);
    sun(img, 232, 36, 20, C("sun"));
    sun(img, 742, 64, 24, C("sun2"));
    cloud(img, 186, 62, 0.9f, 1);
    cloud(img, 300, 128, 0.55f, 2);
    cloud(img, 470, 70, 0.8f, 3);
    cloud(img, 835, 36, 0.9f, 4);
    cloud(img, 905, 150, 0.5f, 5);
    std::vector<int> midTop(BW), meadowTop(BW);
    hills(img, midTop);
    // A line of small trees along the middle hills.
    for (int i = 0; i < 80; ++i) {
        float x = i * 12.6f + rnd(i, 51) * 6;
        if (x >= BW) break;
        int foot = midTop[std::clamp(static_cast<int>(x), 0, BW - 1)] + 4;
        if (rnd(i, 52) < 0.3f)
            pine(img, x, foot, 20 + rnd(i, 53) * 8, mix(C("pine"), C("hill1_far"), 0.2f), false);
        else
            tree(img, x, foot, 16 + rnd(i, 54) * 8, mix(foliage(x, i), C("hill1_far"), 0.25f), i,
                 false);
    }
    meadow(img, meadowTop);
    // Nearer trees on the meadow's far edge, sparse in the open middle of each place.
    for (int i = 0; i < 40; ++i) {
        float x = i * 25.0f + rnd(i, 61) * 12;
        if ((x > 250 && x < 400) || (x > 760 && x < 1000) || x >= BW) continue;
        int foot = meadowTop[static_cast<int>(x)] + 3;
        if (rnd(i, 62) < 0.35f)
            pine(img, x, foot, 34 + rnd(i, 63) * 12, C("pine"), true);
        else
            tree(img, x, foot, 30 + rnd(i, 64) * 10, foliage(x, i + 100), i + 7, true);
    }
    flowersAndLeaves(img, meadowTop);
    // The forest's edge in location 1, a big maple in location 2.
    bigTree(img, 30, 262, C("crown1"), 1);
    bigTree(img, 150, 230, mix(C("crown1"), C("crown1_dark"), 0.35f), 2);
    bigTree(img, 628, 210, C("crown2"), 3);
    pine(img, 92, kGroundTop, 120, C("pine"), true);
    signpost(img, 505, kGroundTop - 1);
    pumpkin(img, 700, kGroundTop - 2);
    pumpkin(img, 716, kGroundTop - 1);
    hayBale(img, 850, kGroundTop - 1);
    pumpkin(img, 958, kGroundTop - 2);
    ground(img);
    soften(img);
    return img;
}

// A canopy hanging from the top edge of the scene (the picture's top row is the scene's): a
// dense mass of leaves, darker deep inside and lit along its ragged lower edge, round on both
// sides since both are seen as it sweeps past. Summer leaves on the side that leads into the
// meadow, autumn ones on the other, since it passes by on the way from one place to the other.
Image woods() {
    const int w = 124, h = 157;
    Sprite sp(w, h);
    Mask mass = sp.s.roundRect(14, -20, 110, 56, 14);
    for (int i = 0; i < 5; ++i)  // the sides, in lobes
        for (float x : {11.0f, 113.0f})
            mass |= sp.s.circle(x + (rnd(i, 70) - 0.5f) * 4, i * 12.0f, 9 + rnd(i, 71) * 3);
    for (int i = 0; i < 8; ++i)  // the lower edge, in scallops
        mass |=
            sp.s.circle(14 + i * 13.5f + rnd(i, 73) * 4, 58 + rnd(i, 74) * 10, 11 + rnd(i, 75) * 4);
    for (int i = 0; i < 3; ++i)  // a few lobes hanging lower, grown out of the edge above
        mass |= sp.s.ellipse(26 + i * 34 + rnd(i, 76) * 10, 66 + rnd(i, 77) * 8, 14, 10);
    const Rgba deep = mix(C("crown1_dark"), C("outline"), 0.4f);
    sp.fill(mass, deep);
    // Where leaves may reach: the mass, and a little past it below and on the sides (not
    // above: the top row is the scene's edge).
    const Mask reach = sp.s.rect(1, 0, w - 1.0f, h - 1.0f) &
                       (mass | mass.shifted(0, 3) | mass.shifted(3, 1) | mass.shifted(-3, 1));
    // Leaves, row by row from the deep top to the lit lower edge; each a small tilted oval.
    for (int row = 0; row < 24; ++row)
        for (int i = 0; i < 22; ++i) {
            const int k = i + row * 23;
            const float px = 2 + i * 5.6f + (row & 1) * 2.8f + (rnd(k, 79) - 0.5f) * 3;
            const float py = -2 + row * 4.2f + (rnd(k, 80) - 0.5f) * 3;
            // A leaf whose middle is on the mass is drawn whole: along the edge leaves stick
            // out, so the outline is leafy rather than round.
            if (!mass(static_cast<int>(px), static_cast<int>(py))) continue;
            Mask leaf = sp.s.ellipseRot(px, py, 3.6f, 2.2f, rnd(k, 81) * 180) & reach;
            // Summer on the left, autumn on the right, mixed in between.
            const bool autumn = rnd(k, 82) < smooth(30, 94, px);
            Rgba col = autumn ? foliage(1000, k) : foliage(0, k);
            const float lit = std::clamp((py - 20) / 60.0f, 0.0f, 1.0f);  // 0 deep, 1 at the edge
            col = mix(mix(col, C("outline"), 0.35f), col, lit);
            if (rnd(k, 83) < 0.25f) col = mix(col, hex("#ffffff"), 0.18f * lit);
            sp.fill(leaf, col);
        }
    return sp.done();
}

// High-score scroll: rolled top and bottom, the list area left plain. Shown stretched to
// 473 x 577 without smoothing (2.69 x 2.14), so a column becomes two or three and a row two or
// three: it is drawn in flat areas with straight edges, every detail two or more pixels across,
// and the round seal as an ellipse that the stretch makes round.
Image parchment() {
    const int w = 176, h = 270;
    constexpr float kStretchX = 473.0f / w, kStretchY = 577.0f / h;
    Sprite sp(w, h);
    Mask paper = sp.s.rect(15, 20, 161, 250);
    Mat pm = M("parchment");
    pm.shade = C("parchment_edge");
    Look lk;
    lk.depth = 4;
    lk.lightDepth = 0;
    sp.paint(paper, pm, lk);
    // Worn, darker margins round the list area, one flat tone.
    Mask margin = paper - sp.s.roundRect(24, 30, 152, 242, 10);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (margin(x, y) && sp.img.at(x, y) == pm.base)
                sp.px(x, y, mix(pm.base, C("parchment_edge"), 0.25f));
    auto roller = [&](float y0) {
        Mask roll = sp.s.roundRect(8, y0, 168, y0 + 20, 8);
        Mat rm = M("parchment");
        Look rl;
        rl.depth = 5;
        rl.lightDepth = 3;
        sp.paint(roll, rm, rl);
        sp.fill(sp.s.rect(16, y0 + 6, 160, y0 + 8), mix(rm.base, hex("#ffffff"), 0.5f));
        for (float x : {4.0f, 172.0f}) {
            sp.paint(sp.s.roundRect(x - 5, y0 + 3, x + 5, y0 + 17, 3), M("wood"));
            sp.paint(sp.s.rect(x - 2, y0 + 8, x + 2, y0 + 12), mat(C("gold")), flat(true));
        }
    };
    roller(4);
    roller(246);
    // Wax seal below the list: two ribbon tails from behind it, a blob of wax with an uneven
    // edge, and a star pressed into it.
    const float cx = 88, cy = 233;
    // An ellipse of r screen pixels' radius once stretched, in 2.2-pixel units.
    auto disc = [&](float x, float y, float r) {
        return sp.s.ellipse(x, y, r * 2.2f / kStretchX, r * 2.2f / kStretchY);
    };
    auto at = [&](float r, float a) {
        return P{cx + std::cos(a) * r * 2.2f / kStretchX, cy + std::sin(a) * r * 2.2f / kStretchY};
    };
    // The tails hang down over the roller, cut in a V.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = cx + side * 1.0f, x1 = cx + side * 7.0f;
        const float xa = std::min(x0, x1), xb = std::max(x0, x1);
        sp.paint(sp.s.polygon({{xa, cy},
                               {xb, cy},
                               {xb + side * 1.5f, cy + 21},
                               {(xa + xb) / 2 + side * 0.75f, cy + 18},
                               {xa + side * 1.5f, cy + 21}}),
                 M("ribbon"), flat(true));
    }
    sp.paint(disc(cx, cy, 9.0f), M("seal"), sphere(cx - 2, cy - 3, 9, 9, false));
    sp.fill(disc(cx, cy, 7.4f) - disc(cx, cy, 6.2f), mix(C("seal"), C("outline"), 0.3f));
    std::vector<P> star;
    for (int i = 0; i < 10; ++i)
        star.push_back(at(i % 2 ? 2.4f : 5.6f, -3.14159265f / 2 + i * 3.14159265f / 5));
    sp.fill(sp.s.polygon(star), mix(C("seal"), hex("#ffffff"), 0.6f));
    return sp.done();
}

}  // namespace art
