/*
 * Draws small RGBA pictures in software: shape builders decide which pixels are covered, and paint
 * or fill turns that coverage into colour. A Shapes method tests pixel centres in mask space after
 * applying its origin and mirroring, and the resulting masks are combined with set operators
 * before being painted. paint replaces pixels with cel-shaded tones, while fill, line and blit
 * composite through Image::blend. Whole-image steps such as outlines, scaling and glow then work
 * from alpha, and those returning an Image leave their source untouched. SDL surfaces appear only
 * at the load and save boundary, where failures are thrown as runtime_error.
 */
#include "gfx.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {

// Rounds to nearest before limiting, so 254.6 becomes 255 and -3 becomes 0. The long bounds match
// the type lround returns, which std::clamp requires.
uint8_t clamp8(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("bad hex digit in colour");
}

}  // namespace

// Accepts exactly 7 or 9 characters, so each two-digit read stays in range. "#1b1226" gives 27,
// 18, 38 with alpha 255, since the short form means opaque.
Rgba hex(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) throw std::runtime_error("bad colour: " + s);
    if (s[0] != '#') throw std::runtime_error("colour must start with #: " + s);
    auto byte = [&](int i) {
        return static_cast<uint8_t>(hexDigit(s[i]) * 16 + hexDigit(s[i + 1]));
    };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : uint8_t{255}};
}

// Channels promote to int, so a falling difference such as 27 - 200 stays negative. A t outside
// 0..1 extrapolates and then saturates in clamp8.
Rgba mix(Rgba a, Rgba b, float t) {
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t),
            clamp8(a.b + (b.b - a.b) * t), clamp8(a.a + (b.a - a.a) * t)};
}

Rgba withAlpha(Rgba c, uint8_t a) {
    return {c.r, c.g, c.b, a};
}

Image::Image(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

void Image::blend(int x, int y, Rgba c) {
    if (!inside(x, y) || c.a == 0) return;
    Rgba& d = at(x, y);
    // An opaque source hides what is below, and a fully transparent destination has no colour
    // worth mixing, so both cases are a plain copy. Past this point sa is above 0, which keeps the
    // division by oa valid.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    // Weights each colour by its own alpha, then divides by the combined alpha to return to
    // unpremultiplied form. With alpha 128 over an opaque pixel, 200 over 100 gives about 150.
    auto ch = [&](uint8_t s, uint8_t dd) { return clamp8((s * sa + dd * da * (1 - sa)) / oa); };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clamp8(oa * 255)};
}

// Cells are paired by flat index up to this mask's size, so both masks must have the same width
// and height. The same holds for &= and -=.
Mask& Mask::operator|=(const Mask& o) {
    for (size_t i = 0; i < v_.size(); ++i) v_[i] |= o.v_[i];
    return *this;
}
Mask& Mask::operator&=(const Mask& o) {
    for (size_t i = 0; i < v_.size(); ++i) v_[i] &= o.v_[i];
    return *this;
}
Mask& Mask::operator-=(const Mask& o) {
    for (size_t i = 0; i < v_.size(); ++i) v_[i] = v_[i] && !o.v_[i];
    return *this;
}
// Reads backwards from the destination: cells whose source lies outside read as unset, and
// whatever moves past the border is dropped.
Mask Mask::shifted(int dx, int dy) const {
    Mask m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if ((*this)(x - dx, y - dy)) m.set(x, y);
    return m;
}
bool Mask::empty() const {
    return std::none_of(v_.begin(), v_.end(), [](uint8_t b) { return b != 0; });
}

Mask Shapes::all() const {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.set(x, y);
    return m;
}

Mask Shapes::ellipse(float cx, float cy, float rx, float ry) const {
    return ellipseRot(cx, cy, rx, ry, 0);
}

Mask Shapes::ellipseRot(float cx, float cy, float rx, float ry, float deg) const {
    Mask m(w, h);
    cx = mx(cx), cy += oy;
    // Mirroring reverses the sense of rotation, so the angle must change sign along with the
    // centre.
    if (flip) deg = -deg;
    float a = deg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Turns the pixel offset into the ellipse's own axes, where the unrotated equation
            // applies. At 90 degrees u is dy, so rx then runs vertically.
            float u = dx * c + dy * s, v = -dx * s + dy * c;
            if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f) m.set(x, y);
        }
    return m;
}

Mask Shapes::roundRect(float x0, float y0, float x1, float y1, float r) const {
    Mask m(w, h);
    x0 = mx(x0), x1 = mx(x1), y0 += oy, y1 += oy;
    // Mirroring exchanges the left and right edges: with flipAt 64 and ox 0, 10..20 becomes 54..44
    // and must be put back in order for the range test.
    if (x0 > x1) std::swap(x0, x1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Half-open bounds let adjoining rectangles share an edge without overlapping: 2..5
            // covers pixels 2, 3 and 4.
            if (px < x0 || px >= x1 || py < y0 || py >= y1) continue;
            // qx and qy measure how far the centre lies outside the rectangle inset by r. Both are
            // positive only in the corners, so only there does the circle test cut pixels away.
            // With r = 0 both are 0 and the test passes.
            float qx = std::max({x0 + r - px, 0.0f, px - (x1 - r)});
            float qy = std::max({y0 + r - py, 0.0f, py - (y1 - r)});
            if (qx * qx + qy * qy <= r * r) m.set(x, y);
        }
    return m;
}

// Even-odd fill: each edge crossed by a ray to the right toggles the state, so doubly enclosed
// areas stay empty. The points are taken by value because they are mapped in place, and an empty
// list yields an empty mask.
Mask Shapes::polygon(std::vector<P> pts) const {
    Mask m(w, h);
    for (P& p : pts) p = map(p);
    size_t n = pts.size();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            bool in = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const P &a = pts[i], &b = pts[j];
                // The unequal comparison skips horizontal edges, so the division never sees b.y ==
                // a.y, and it counts a vertex shared by two edges consistently.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            if (in) m.set(x, y);
        }
    return m;
}

Mask Shapes::capsule(P a, P b, float r0, float r1) const {
    Mask m(w, h);
    a = map(a), b = map(b);
    float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
    // Only the bounding box is scanned, with one pixel of slack and clipped to the mask. This
    // matters because curve calls capsule repeatedly.
    int xmin = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - std::max(r0, r1) - 1)));
    int xmax =
        std::min(w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + std::max(r0, r1) + 1)));
    int ymin = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - std::max(r0, r1) - 1)));
    int ymax =
        std::min(h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + std::max(r0, r1) + 1)));
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x) {
            float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
            // t is the nearest point along the segment; clamping it produces the round caps.
            // Coincident ends give t = 0, a disc of radius r0. The radius follows t, so 2 to 6 is
            // 4 halfway.
            float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            float dx = px - vx * t, dy = py - vy * t, r = r0 + (r1 - r0) * t;
            if (dx * dx + dy * dy <= r * r) m.set(x, y);
        }
    return m;
}

Mask Shapes::curve(P a, P c, P b, float r0, float r1) const {
    Mask m(w, h);
    const int steps = 24;
    auto at = [&](float t) {
        float u = 1 - t;
        return P{u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                 u * u * a.y + 2 * u * t * c.y + t * t * b.y};
    };
    // Approximates the curve with 24 capsules, each starting at the point and radius where the
    // previous one ended, so the round caps close the joints. Points are passed unmapped because
    // capsule applies the origin and flip; mapping them here too would do it twice.
    for (int i = 0; i < steps; ++i) {
        float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
        m |= capsule(at(t0), at(t1), r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1);
    }
    return m;
}

Mask Shapes::halfPlane(P a, P b) const {
    Mask m(w, h);
    a = map(a), b = map(b);
    // Mirroring would move the chosen side to the right of the line, so reversing its direction
    // restores it.
    if (flip) std::swap(a, b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cross product with y growing downwards: for a line heading right, pixels above it
            // give a negative value and are set. Centres exactly on the line are left out.
            float cr = (b.x - a.x) * (y + 0.5f - a.y) - (b.y - a.y) * (x + 0.5f - a.x);
            if (cr < 0) m.set(x, y);
        }
    return m;
}

Mat mat(Rgba base) {
    return mat(base, mix(base, hex("#1b1226"), 0.72f));
}

// The tint colours are opaque, so a translucent base gets light and shade tones with higher alpha
// than its own.
Mat mat(Rgba base, Rgba line) {
    return {base, mix(base, hex("#fff4c4"), 0.38f), mix(base, hex("#2c1a4a"), 0.36f), line};
}

// The centre and radii are compared with raw pixel positions in paint; the origin and flip of
// Shapes are not applied to them.
Look sphere(float cx, float cy, float rx, float ry, bool gloss) {
    Look l;
    l.shade = Shade::Sphere;
    l.cx = cx, l.cy = cy, l.rx = rx, l.ry = ry;
    l.gloss = gloss;
    return l;
}

Look flat(bool outline) {
    Look l;
    l.shade = Shade::Flat;
    l.outline = outline;
    return l;
}

// Writes with set, so the material's alpha replaces the old pixel instead of blending over it.
void paint(Image& img, const Mask& m, const Mat& mt, const Look& lk) {
    // Roughly unit-length direction towards the light: up, left and out of the screen.
    const float lx = -0.52f, ly = -0.62f, lz = 0.59f;
    for (int y = 0; y < m.h(); ++y)
        for (int x = 0; x < m.w(); ++x) {
            if (!m(x, y)) continue;
            // Cells outside the mask read as unset, so a shape cut off by the mask border is
            // outlined there too.
            bool edge = !m(x - 1, y) || !m(x + 1, y) || !m(x, y - 1) || !m(x, y + 1);
            Rgba c = mt.base;
            if (lk.outline && edge) {
                c = mt.line;
            } else if (lk.shade == Shade::Rim) {
                // Shade is tested before light, so it wins on thin shapes. With depth 2 and an
                // outline, a large rectangle gets two shaded rows at the bottom but one shaded
                // column at the right.
                if (!m(x + lk.depth, y + lk.depth) || !m(x, y + lk.depth + 1))
                    c = mt.shade;
                else if (lk.lightDepth > 0 && (!m(x - lk.lightDepth - 1, y - lk.lightDepth - 1) ||
                                               !m(x, y - lk.lightDepth - 1)))
                    c = mt.light;
            } else if (lk.shade == Shade::Sphere || lk.shade == Shade::Cylinder) {
                float nx = (x + 0.5f - lk.cx) / lk.rx;
                float ny = lk.shade == Shade::Sphere ? (y + 0.5f - lk.cy) / lk.ry : -0.2f;
                float d2 = nx * nx + ny * ny;
                // Beyond the given radii nz is held at 0 and the normal is rescaled by len, so a
                // mask larger than the sphere still shades. At a sphere's centre the light value
                // is about 0.59, which gives the base tone by default.
                float nz = std::sqrt(std::max(0.0f, 1 - d2));
                float len = std::sqrt(nx * nx + ny * ny + nz * nz);
                float li = len > 0 ? (nx * lx + ny * ly + nz * lz) / len : 0;
                if (lk.gloss && li > 0.93f)
                    c = mix(mt.light, hex("#ffffff"), 0.7f);
                else if (li > lk.lightCut)
                    c = mt.light;
                else if (li > 0.18f)
                    c = mt.base;
                else
                    c = mt.shade;
                // Keep a clean rim shadow on the far side even for flat-ish spheres.
                if (!m(x + 1, y + 2) && c != mt.light) c = mt.shade;
            }
            img.set(x, y, c);
        }
}

void fill(Image& img, const Mask& m, Rgba c) {
    for (int y = 0; y < m.h(); ++y)
        for (int x = 0; x < m.w(); ++x)
            if (m(x, y)) img.blend(x, y, c);
}

Mask opaque(const Image& img) {
    Mask m(img.w(), img.h());
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (img.at(x, y).a > 0) m.set(x, y);
    return m;
}

void outlineSilhouette(Image& img, Rgba line) {
    Mask m = opaque(img);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            if (!m(x, y)) continue;
            // Neighbours beyond the image do not count as transparent, so art running off the
            // border gets no line there, unlike in paint.
            bool edge = (x > 0 && !m(x - 1, y)) || (x + 1 < img.w() && !m(x + 1, y)) ||
                        (y > 0 && !m(x, y - 1)) || (y + 1 < img.h() && !m(x, y + 1));
            if (edge) img.at(x, y) = line;
        }
}

void growOutline(Image& img, Rgba line) {
    // The mask is taken before drawing; testing live pixels would let new ring pixels count as
    // opaque and spread the line right and down.
    Mask m = opaque(img);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (!m(x, y) && (m(x - 1, y) || m(x + 1, y) || m(x, y - 1) || m(x, y + 1)))
                img.at(x, y) = line;
}

void line(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        img.blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the same e2, so one step may move diagonally. From (0,0) to (4,2) it
        // visits (1,1), (2,1) and (3,2) on the way.
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

Image scaleNearest(const Image& src, int w, int h) {
    Image out(w, h);
    // Integer division rounds down and so stays inside the source: going from width 4 to 8, column
    // 5 reads 20 / 8 = 2.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = src.at(x * src.w() / w, y * src.h() / h);
    return out;
}

Image scaleSmooth(const Image& src, int w, int h) {
    // Area-weighted box filter on premultiplied colour: good for both up and down.
    Image out(w, h);
    float sx = static_cast<float>(src.w()) / w, sy = static_cast<float>(src.h()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
            // When enlarging, the box is widened to one source pixel around the output centre,
            // which gives a linear blend. From width 2 to 4, column 1 spans 0.25..1.25: 75% of
            // pixel 0 and 25% of pixel 1.
            if (sx < 1) fx0 = (x + 0.5f) * sx - 0.5f, fx1 = fx0 + 1;
            if (sy < 1) fy0 = (y + 0.5f) * sy - 0.5f, fy1 = fy0 + 1;
            float r = 0, g = 0, b = 0, a = 0, wsum = 0;
            for (int yy = static_cast<int>(std::floor(fy0)); yy < std::ceil(fy1); ++yy)
                for (int xx = static_cast<int>(std::floor(fx0)); xx < std::ceil(fx1); ++xx) {
                    float wx = std::min<float>(fx1, xx + 1) - std::max<float>(fx0, xx);
                    float wy = std::min<float>(fy1, yy + 1) - std::max<float>(fy0, yy);
                    if (wx <= 0 || wy <= 0) continue;
                    // Boxes may reach past the border when enlarging; repeating the edge pixel
                    // keeps borders from fading.
                    Rgba c = src.at(std::clamp(xx, 0, src.w() - 1), std::clamp(yy, 0, src.h() - 1));
                    float wgt = wx * wy, al = c.a / 255.0f;
                    r += c.r * al * wgt, g += c.g * al * wgt, b += c.b * al * wgt;
                    a += al * wgt, wsum += wgt;
                }
            // Dividing by a undoes the premultiplication; where nothing visible was sampled the
            // pixel stays fully transparent.
            if (a > 0)
                out.at(x, y) = {clamp8(r / a), clamp8(g / a), clamp8(b / a),
                                clamp8(255 * a / wsum)};
        }
    return out;
}

Image upscale(const Image& src, int k) {
    return scaleNearest(src, src.w() * k, src.h() * k);
}

Image flipX(const Image& src) {
    Image out(src.w(), src.h());
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) out.at(x, y) = src.at(src.w() - 1 - x, y);
    return out;
}

Image rotate180(const Image& src) {
    Image out(src.w(), src.h());
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) out.at(x, y) = src.at(src.w() - 1 - x, src.h() - 1 - y);
    return out;
}

// Uses get, so any part of the window outside the source comes out transparent, including with
// negative offsets.
Image crop(const Image& src, int x0, int y0, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = src.get(x0 + x, y0 + y);
    return out;
}

void blit(Image& dst, const Image& src, int x0, int y0, float opacity) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) {
            Rgba c = src.at(x, y);
            c.a = clamp8(c.a * opacity);
            dst.blend(x0 + x, y0 + y, c);
        }
}

// The result keeps the source size, so the source needs a transparent margin of about radius for
// the glow to show in full.
Image glow(const Image& src, Rgba c, int radius) {
    Image out(src.w(), src.h());
    Mask m = opaque(src);
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) {
            if (m(x, y)) continue;
            float best = 1e9f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (m(x + dx, y + dy))
                        best = std::min(best, std::sqrt(float(dx * dx + dy * dy)));
            // Drops the corners of the square search window so the glow is round. Dividing by
            // radius + 1 keeps the outermost ring visible: with radius 3, distance 1 has 3/4 of
            // the alpha and distance 3 has 1/4.
            if (best <= radius)
                out.at(x, y) = withAlpha(c, clamp8(c.a * (1 - best / (radius + 1))));
        }
    blit(out, src, 0, 0);
    return out;
}

Image brighten(const Image& src, float k) {
    Image out = src;
    for (auto& p : out.pixels()) p = {clamp8(p.r * k), clamp8(p.g * k), clamp8(p.b * k), p.a};
    return out;
}

Image takeSurface(SDL_Surface* s, const std::string& what) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The input is released before the result is checked, so the caller gives up s even when
    // conversion fails.
    SDL_FreeSurface(s);
    if (!c) throw std::runtime_error("cannot convert " + what + ": " + SDL_GetError());
    Image img(c->w, c->h);
    for (int y = 0; y < c->h; ++y) {
        // Rows are stepped by pitch, which may include padding beyond 4 * w bytes. RGBA32 fixes
        // the byte order as r, g, b, a on either endianness.
        auto* row = static_cast<uint8_t*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < c->w; ++x)
            img.at(x, y) = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(c);
    return img;
}

Image loadPng(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) throw std::runtime_error("cannot load " + path + ": " + IMG_GetError());
    return takeSurface(s, path);
}

void savePng(const Image& img, const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, img.w(), img.h(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
    for (int y = 0; y < img.h(); ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < img.w(); ++x) {
            Rgba c = img.at(x, y);
            if (c.a == 0) c = {};  // keep fully transparent pixels clean for smooth scaling
            row[4 * x] = c.r, row[4 * x + 1] = c.g, row[4 * x + 2] = c.b, row[4 * x + 3] = c.a;
        }
    }
    // The result is kept so the surface can be freed before a failed write throws.
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

}  // namespace art
