#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk {

// How the scene, always composed at its own size, is shown in a window: scaled once at
// presentation, centred, black bars around what it does not cover. Sizes in output pixels are
// the drawable's (SDL_GetRendererOutputSize); window coordinates are what pointer events carry.
// On a HiDPI desktop the two differ, so the scale is counted in output pixels to stay crisp.
struct Viewport {
    int sceneW = 0, sceneH = 0;      // the scene's own size
    int outW = 0, outH = 0;          // the drawable, output pixels
    int winW = 0, winH = 0;          // the same area in window coordinates
    int x = 0, y = 0, w = 0, h = 0;  // where the scene lands, output pixels
    double scale = 1;                // output pixels per scene pixel

    // The scene fills the whole output: there are no bars to paint.
    bool Covers() const { return x <= 0 && y <= 0 && x + w >= outW && y + h >= outH; }

    struct Point {
        float x, y;
    };
    // The scene point under a pointer at window coordinates (wx, wy): the scene pixel shown at
    // the centre of the pointer's pixel, in whole scene pixels as at 1x. A pointer on the bars
    // (or outside the window) is at (-1, -1), outside the scene, so it touches no control.
    Point ToScene(float wx, float wy) const {
        const double kx = winW > 0 ? static_cast<double>(outW) / winW : 1.0;
        const double ky = winH > 0 ? static_cast<double>(outH) / winH : 1.0;
        const double ox = (std::floor(wx) + 0.5) * kx, oy = (std::floor(wy) + 0.5) * ky;
        if (ox < x || oy < y || ox >= x + w || oy >= y + h || scale <= 0) return {-1, -1};
        // The scene pixel a fill scale shows there too: its picture is nearest-neighbour
        // sharp, blended only at the pixels' edges.
        const double sx = std::floor((ox - x) * sceneW / w), sy = std::floor((oy - y) * sceneH / h);
        return {static_cast<float>(std::min(sx, sceneW - 1.0)),
                static_cast<float>(std::min(sy, sceneH - 1.0))};
    }
};

// The largest whole-number scale at which a scene fits an area; 0 if not even 1x does.
inline int LargestWholeScale(int sceneW, int sceneH, int areaW, int areaH) {
    if (sceneW <= 0 || sceneH <= 0 || areaW <= 0 || areaH <= 0) return 0;
    return std::min(areaW / sceneW, areaH / sceneH);
}

// Fits the scene in an output, centred: at the largest whole-number scale that fits, or with
// `fill` at the largest scale that keeps its aspect (a 4:3 scene fills 1440 x 1080 of a
// 1920 x 1080 screen); where not even 1x fits, at the largest fractional scale in both.
inline Viewport FitViewport(int sceneW, int sceneH, int outW, int outH, int winW, int winH,
                            bool fill = false) {
    Viewport v;
    v.sceneW = sceneW;
    v.sceneH = sceneH;
    v.outW = outW;
    v.outH = outH;
    v.winW = winW;
    v.winH = winH;
    if (sceneW <= 0 || sceneH <= 0 || outW <= 0 || outH <= 0) {
        v.scale = 0;
        return v;
    }
    if (const int whole = LargestWholeScale(sceneW, sceneH, outW, outH); whole >= 1 && !fill) {
        v.scale = whole;
        v.w = sceneW * whole;
        v.h = sceneH * whole;
    } else {
        v.scale = std::min(static_cast<double>(outW) / sceneW, static_cast<double>(outH) / sceneH);
        v.w = std::clamp(static_cast<int>(std::lround(sceneW * v.scale)), 1, outW);
        v.h = std::clamp(static_cast<int>(std::lround(sceneH * v.scale)), 1, outH);
    }
    v.x = (outW - v.w) / 2;
    v.y = (outH - v.h) / 2;
    return v;
}

// The share of the desktop's usable area a window may take at most: the rest is left for
// window decorations and for seeing that there is a desktop around the game.
constexpr double kWindowShareOfDesktop = 0.9;

// The largest window scale for a desktop whose usable area is areaW x areaH output pixels: at
// least 1, even on a desktop smaller than the scene.
inline int LargestWindowScale(int sceneW, int sceneH, int areaW, int areaH) {
    const int w = static_cast<int>(areaW * kWindowShareOfDesktop);
    const int h = static_cast<int>(areaH * kWindowShareOfDesktop);
    return std::max(1, LargestWholeScale(sceneW, sceneH, w, h));
}

// The scale a window opens at: the saved one when it fits, otherwise (and for 0, "automatic")
// the largest that fits.
inline int StartingWindowScale(int saved, int sceneW, int sceneH, int areaW, int areaH) {
    const int largest = LargestWindowScale(sceneW, sceneH, areaW, areaH);
    return saved >= 1 && saved <= largest ? saved : largest;
}

// Copies 32-bit pixels (w x h, rows `srcStride` pixels apart) to `dst` (rows `dstStride` pixels
// apart) scaled by a whole number: each pixel becomes a scale x scale block. The presentation's
// scaler: nearest neighbour by construction, one pass, the repeated rows copied whole.
void UpscaleWhole(const std::uint32_t* src, int w, int h, int srcStride, std::uint32_t* dst,
                  int dstStride, int scale);

// A rectangle of the output, in output pixels.
struct PixelRect {
    int x, y, w, h;
};

// How a scene is resampled to a fractional scale of at least 1, sharp: as if scaled nearest
// neighbour up to the next whole multiple, then bilinearly down once to the output. Each output
// pixel is its scene pixel but where it straddles the edge of two, so pixels stay crisp and all
// the same size give or take the one blended pixel between them.
class SharpScaler {
  public:
    // For a viewport of a fractional scale >= 1.
    void Prepare(const Viewport& v);
    // Resamples the output rectangle [x0, x1) x [y0, y1) (relative to the viewport's corner)
    // from the scene frame (rows `srcStride` apart) into `dst`, the viewport's top left pixel.
    void Resample(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride,
                  int x0, int y0, int x1, int y1);
    // The output columns (rows) that read scene columns (rows) [a, b): [first, end).
    std::pair<int, int> Columns(int a, int b) const { return {colFirst_[a], colEnd_[b]}; }
    std::pair<int, int> Rows(int a, int b) const { return {rowFirst_[a], rowEnd_[b]}; }

  private:
    struct Tap {
        std::int32_t at;     // the scene pixel
        std::uint32_t next;  // weight of the one after it, 0 .. 256 (0: the pixel alone)
    };
    // One axis: taps for each of `out` pixels over `scene` pixels, and the reverse ranges.
    static void Axis(int scene, int out, std::vector<Tap>& taps, std::vector<int>& first,
                     std::vector<int>& end);
    std::vector<Tap> cols_, rows_;
    std::vector<std::int32_t> colAt_, colNext_;  // cols_ for four pixels at a time
    std::vector<std::uint16_t> colWeight_;       // the next one's weight, once per channel
    std::vector<std::uint32_t> across_[2];       // scene rows resampled across, shown only blended
    std::vector<int> colFirst_, colEnd_, rowFirst_, rowEnd_;
    int sceneW_ = 0;
};

// Puts frames of the scene on a window's surface through a viewport at a scale of at least 1,
// and remembers what it put there: of a new frame only the tiles that differ from the last one
// are scaled and reported, so the display is sent only those. At 1x, where comparing costs as
// much as copying, after Reset and when the viewport changes, the whole frame goes. A whole
// scale is nearest neighbour; a fractional one (fill) is resampled sharp (SharpScaler).
class FramePresenter {
  public:
    // The surface was made anew (or painted over): the next frame goes whole.
    void Reset() { valid_ = false; }
    // `frame` is the scene (v.sceneW x v.sceneH, opaque 32-bit pixels), `out` the surface's top
    // left pixel, `outStride` pixels from one of its rows to the next; v.scale must be >= 1.
    // With `sceneChanged`, the parts of the scene that changed since the frame put before (the
    // renderer's), only those are put, at every scale, and nothing is compared. Returns the
    // parts of the output that changed.
    const std::vector<PixelRect>& Put(const std::uint32_t* frame, const Viewport& v,
                                      std::uint32_t* out, int outStride,
                                      const std::vector<PixelRect>* sceneChanged = nullptr);

    static constexpr int kTileW = 64, kTileH = 8;  // scene pixels

  private:
    std::vector<std::uint32_t> onScreen_;  // the last frame put, at the scene's size
    bool onScreenKept_ = false;            // onScreen_ is that frame (not kept at 1x, or when told)
    Viewport at_;
    bool valid_ = false;
    std::vector<PixelRect> changed_;
    SharpScaler sharp_;
};

}  // namespace tk
