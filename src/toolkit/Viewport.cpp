#include "toolkit/Viewport.h"

#include <algorithm>
#include <cstring>

namespace tk {

void UpscaleWhole(const std::uint32_t* src, int w, int h, int srcStride, std::uint32_t* dst,
                  int dstStride, int scale) {
    if (w <= 0 || h <= 0 || scale < 1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * scale * sizeof(std::uint32_t);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcStride;
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * scale * dstStride;
        switch (scale) {
            case 1:
                std::memcpy(d, s, rowBytes);
                break;
            case 2:
                for (int x = 0; x < w; ++x) {
                    const std::uint64_t p = s[x];
                    const std::uint64_t two = p | (p << 32);
                    std::memcpy(d + 2 * x, &two, sizeof two);
                }
                break;
            default:
                for (int x = 0; x < w; ++x) std::fill_n(d + x * scale, scale, s[x]);
                break;
        }
        for (int k = 1; k < scale; ++k) std::memcpy(d + k * dstStride, d, rowBytes);
    }
}

const std::vector<PixelRect>& FramePresenter::Put(const std::uint32_t* frame, const Viewport& v,
                                                  std::uint32_t* out, int outStride) {
    changed_.clear();
    const int scale = static_cast<int>(v.scale);
    const int w = v.sceneW, h = v.sceneH;
    if (scale < 1 || w <= 0 || h <= 0) return changed_;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    const bool all = scale == 1 || !valid_ || at_.x != v.x || at_.y != v.y ||
                     at_.scale != v.scale || at_.sceneW != w || at_.sceneH != h;
    at_ = v;
    valid_ = true;
    if (all) {
        UpscaleWhole(frame, w, h, w, out + static_cast<std::ptrdiff_t>(v.y) * outStride + v.x,
                     outStride, scale);
        if (scale > 1) onScreen_.assign(frame, frame + n);
        changed_.push_back({v.x, v.y, v.w, v.h});
        return changed_;
    }
    for (int ty = 0; ty < h; ty += kTileH) {
        const int th = std::min(kTileH, h - ty);
        for (int tx = 0; tx < w; tx += kTileW) {
            const int tw = std::min(kTileW, w - tx);
            const std::size_t at = static_cast<std::size_t>(ty) * w + tx;
            const std::size_t bytes = static_cast<std::size_t>(tw) * sizeof(std::uint32_t);
            bool differs = false;
            for (int y = 0; y < th && !differs; ++y)
                differs = std::memcmp(frame + at + static_cast<std::size_t>(y) * w,
                                      onScreen_.data() + at + static_cast<std::size_t>(y) * w,
                                      bytes) != 0;
            if (!differs) continue;
            for (int y = 0; y < th; ++y)
                std::memcpy(onScreen_.data() + at + static_cast<std::size_t>(y) * w,
                            frame + at + static_cast<std::size_t>(y) * w, bytes);
            const PixelRect r{v.x + tx * scale, v.y + ty * scale, tw * scale, th * scale};
            UpscaleWhole(frame + at, tw, th, w,
                         out + static_cast<std::ptrdiff_t>(r.y) * outStride + r.x, outStride,
                         scale);
            // Neighbours in a band of tiles are one rectangle.
            if (!changed_.empty() && changed_.back().y == r.y &&
                changed_.back().x + changed_.back().w == r.x)
                changed_.back().w += r.w;
            else
                changed_.push_back(r);
        }
    }
    return changed_;
}

}  // namespace tk
