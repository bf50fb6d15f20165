// Small raster toolkit for the art generator: RGBA images, coverage masks built
// from simple shapes, and the cel-shaded "paint" that gives every picture the
// same look (bold dark outline, light from the top left).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace art {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// "#rrggbb" or "#rrggbbaa".
Rgba hex(const std::string& s);
// Linear mix: t = 0 gives a, t = 1 gives b (alpha mixed too).
Rgba mix(Rgba a, Rgba b, float t);
Rgba withAlpha(Rgba c, uint8_t a);

struct P {
    float x = 0, y = 0;
};

class Image {
  public:
    Image() = default;
    Image(int w, int h, Rgba fill = {});
    int w() const { return w_; }
    int h() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    Rgba get(int x, int y) const { return inside(x, y) ? at(x, y) : Rgba{}; }
    // Source-over blend of one pixel; silently ignores pixels outside.
    void blend(int x, int y, Rgba c);
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) at(x, y) = c;
    }
    std::vector<Rgba>& pixels() { return px_; }
    const std::vector<Rgba>& pixels() const { return px_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// One bit of coverage per pixel.
class Mask {
  public:
    Mask() = default;
    Mask(int w, int h) : w_(w), h_(h), v_(static_cast<size_t>(w) * h, 0) {}
    int w() const { return w_; }
    int h() const { return h_; }
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < w_ && y < h_ && v_[static_cast<size_t>(y) * w_ + x];
    }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) v_[static_cast<size_t>(y) * w_ + x] = on;
    }
    Mask& operator|=(const Mask& o);
    Mask& operator&=(const Mask& o);
    Mask& operator-=(const Mask& o);
    Mask operator|(const Mask& o) const { return Mask(*this) |= o; }
    Mask operator&(const Mask& o) const { return Mask(*this) &= o; }
    Mask operator-(const Mask& o) const { return Mask(*this) -= o; }
    Mask shifted(int dx, int dy) const;
    bool empty() const;

  private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> v_;
};

// Shape builders; coordinates are in pixels, a pixel's centre is at (x + 0.5, y + 0.5).
struct Shapes {
    int w, h;
    float ox = 0, oy = 0;  // added to every coordinate: lets a drawing use its own origin
    bool flip = false;     // mirror x about flipAt / 2 (before adding ox)
    float flipAt = 0;
    float mx(float x) const { return ox + (flip ? flipAt - x : x); }
    P map(P p) const { return {mx(p.x), p.y + oy}; }
    Mask none() const { return Mask(w, h); }
    Mask all() const;
    Mask ellipse(float cx, float cy, float rx, float ry) const;
    Mask circle(float cx, float cy, float r) const { return ellipse(cx, cy, r, r); }
    // Ellipse rotated by `deg` degrees (clockwise on screen).
    Mask ellipseRot(float cx, float cy, float rx, float ry, float deg) const;
    // A rectangle is a rounded one with corners of radius 0.
    Mask rect(float x0, float y0, float x1, float y1) const { return roundRect(x0, y0, x1, y1, 0); }
    Mask roundRect(float x0, float y0, float x1, float y1, float r) const;
    Mask polygon(std::vector<P> pts) const;
    // Segment with round caps, radius r0 at a and r1 at b.
    Mask capsule(P a, P b, float r0, float r1) const;
    Mask capsule(P a, P b, float r) const { return capsule(a, b, r, r); }
    // Quadratic Bezier stroke a -> b with control c, radius tapering r0 -> r1.
    Mask curve(P a, P c, P b, float r0, float r1) const;
    // Half plane: pixels on the left of the directed line a -> b.
    Mask halfPlane(P a, P b) const;
};

enum class Shade {
    Flat,     // one tone
    Rim,      // shade along the bottom-right rim, light along the top-left rim
    Sphere,   // round body lit from the top left (uses the sphere fields of Look)
    Cylinder  // lit band along the left; uses sphere cx/rx horizontally only
};

struct Mat {
    Rgba base, light, shade, line;
};
// Material derived from one base colour: warm light, cool shade, dark line.
Mat mat(Rgba base);
Mat mat(Rgba base, Rgba line);

struct Look {
    Shade shade = Shade::Rim;
    int depth = 2;          // rim shade thickness, pixels
    int lightDepth = 1;     // rim light thickness, pixels
    bool outline = true;    // ring the shape in its line colour
    bool gloss = false;     // sphere: add a tiny near-white specular spot
    float lightCut = 0.7f;  // sphere: how squarely lit a pixel must be to take the light tone
    float cx = 0, cy = 0, rx = 1, ry = 1;
};
Look sphere(float cx, float cy, float rx, float ry, bool gloss = true);
Look flat(bool outline = false);

void paint(Image& img, const Mask& m, const Mat& mt, const Look& lk = {});
void fill(Image& img, const Mask& m, Rgba c);

// Recolours every opaque pixel that touches a transparent one (4-neighbourhood).
void outlineSilhouette(Image& img, Rgba line);
// Adds a ring of `line` pixels just outside the opaque area.
void growOutline(Image& img, Rgba line);
Mask opaque(const Image& img);

void line(Image& img, int x0, int y0, int x1, int y1, Rgba c);

Image scaleNearest(const Image& src, int w, int h);
Image scaleSmooth(const Image& src, int w, int h);
Image upscale(const Image& src, int k);
Image flipX(const Image& src);
Image crop(const Image& src, int x, int y, int w, int h);
// Source-over of src at (x, y); opacity multiplies src alpha.
void blit(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
Image rotate180(const Image& src);
// Adds a soft coloured glow around the opaque area (for highlighted buttons).
Image glow(const Image& src, Rgba c, int radius);
// Multiplies rgb by k (k > 1 brightens), keeps alpha.
Image brighten(const Image& src, float k);

// Copies any SDL surface into an Image and frees the surface; `what` names it in the error
// raised when it cannot be converted.
Image takeSurface(SDL_Surface* s, const std::string& what);
Image loadPng(const std::string& path);
void savePng(const Image& img, const std::string& path);

}  // namespace art
