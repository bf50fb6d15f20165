#include "toolkit/Viewport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TK_AVX2_DISPATCH 1
#endif

namespace tk {

namespace {
#if defined(TK_AVX2_DISPATCH)
// Where the processor has AVX2 (checked at run time: the build targets plain x86-64), eight
// pixels at a time, with the same integer arithmetic as the plain paths, so the same pixels.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// DoubleRow for the first multiple of 8 pixels; returns how many it did.
__attribute__((target("avx2"))) int DoubleRowAvx2(const std::uint32_t* s, int n, std::uint32_t* a,
                                                  std::uint32_t* b) {
    const __m256i first = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i second = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i lo = _mm256_permutevar8x32_epi32(p, first);
        const __m256i hi = _mm256_permutevar8x32_epi32(p, second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + 2 * x), lo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + 2 * x + 8), hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + 2 * x), lo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + 2 * x + 8), hi);
    }
    return x;
}
#endif

// Each of n pixels of s twice side by side, into both rows a and b.
void DoubleRow(const std::uint32_t* s, int n, std::uint32_t* a, std::uint32_t* b) {
    int x = 0;
#if defined(TK_AVX2_DISPATCH)
    if (HasAvx2()) x = DoubleRowAvx2(s, n, a, b);
#endif
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i lo = _mm_unpacklo_epi32(p, p), hi = _mm_unpackhi_epi32(p, p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 2 * x), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 2 * x + 4), hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 2 * x), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 2 * x + 4), hi);
    }
#endif
    for (; x < n; ++x) a[2 * x] = a[2 * x + 1] = b[2 * x] = b[2 * x + 1] = s[x];
}
}  // namespace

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
                continue;
            case 2:
                // Both output rows from the same registers: the second is not read back from
                // the first, which the window's image may no longer hold in the cache.
                DoubleRow(s, w, d, d + dstStride);
                continue;
            default:
                for (int x = 0; x < w; ++x) std::fill_n(d + x * scale, scale, s[x]);
                break;
        }
        for (int k = 1; k < scale; ++k) std::memcpy(d + k * dstStride, d, rowBytes);
    }
}

namespace {
// (a * (256 - w) + b * w) / 256 for the four 8-bit channels at once, rounded.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb =
        (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}
#if defined(TK_AVX2_DISPATCH)
// (x * (256 - w) + y * w + 128) >> 8 on 16-bit channels.
__attribute__((target("avx2"))) inline __m256i Mix16(__m256i x, __m256i y, __m256i wb) {
    const __m256i wa = _mm256_sub_epi16(_mm256_set1_epi16(256), wb);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, wa), _mm256_mullo_epi16(y, wb)),
                         _mm256_set1_epi16(128)),
        8);
}

// BlendRows for the first multiple of 8 pixels; returns how many it did.
__attribute__((target("avx2"))) int BlendRowsAvx2(const std::uint32_t* a, const std::uint32_t* b,
                                                  std::uint32_t* d, int n, std::uint32_t w) {
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(w)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        // Unpacking and packing both work within each 128-bit half: the order comes back.
        const __m256i lo =
            Mix16(_mm256_unpacklo_epi8(pa, zero), _mm256_unpacklo_epi8(pb, zero), wb);
        const __m256i hi =
            Mix16(_mm256_unpackhi_epi8(pa, zero), _mm256_unpackhi_epi8(pb, zero), wb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// One scene row of `sceneW` pixels resampled across for the first multiple of 8 output columns:
// each column blends scene pixels at[i] and nx[i] with nx's weight wt[4 * i] (four copies, one
// per channel). Returns how many it did.
__attribute__((target("avx2"))) int AcrossAvx2(const std::uint32_t* s, int sceneW,
                                               const std::int32_t* at, const std::int32_t* nx,
                                               const std::uint16_t* wt, std::uint32_t* o, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const int* px = reinterpret_cast<const int*>(s);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i ia = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
        const __m256i ib = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nx + i));
        __m256i pa, pb;
        const int base = at[i];
        if (base + 8 <= sceneW && nx[i + 7] - base < 8) {
            // Eight columns read at most eight neighbouring scene pixels (a scale of at least
            // 1): one load and two shuffles instead of sixteen loads.
            const __m256i from = _mm256_set1_epi32(base);
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + base));
            pa = _mm256_permutevar8x32_epi32(v, _mm256_sub_epi32(ia, from));
            pb = _mm256_permutevar8x32_epi32(v, _mm256_sub_epi32(ib, from));
        } else {
            pa = _mm256_i32gather_epi32(px, ia, 4);
            pb = _mm256_i32gather_epi32(px, ib, 4);
        }
        // Weights of pixels 0-3 and 4-7; the low unpack of each half holds pixels 0, 1 and
        // 4, 5, the high one 2, 3 and 6, 7.
        const __m256i w03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wt + 4 * i));
        const __m256i w47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wt + 4 * i + 16));
        const __m256i wLo = _mm256_permute2x128_si256(w03, w47, 0x20);
        const __m256i wHi = _mm256_permute2x128_si256(w03, w47, 0x31);
        const __m256i lo =
            Mix16(_mm256_unpacklo_epi8(pa, zero), _mm256_unpacklo_epi8(pb, zero), wLo);
        const __m256i hi =
            Mix16(_mm256_unpackhi_epi8(pa, zero), _mm256_unpackhi_epi8(pb, zero), wHi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

// d = (a * (256 - w) + b * w) / 256 for each channel of n pixels, rounded; with SSE2 four
// pixels at a time.
void BlendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* d, int n,
               std::uint32_t w) {
    int i = 0;
#if defined(TK_AVX2_DISPATCH)
    if (HasAvx2()) i = BlendRowsAvx2(a, b, d, n, w);
#endif
#if defined(__SSE2__)
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        auto half8 = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb)), half),
                8);
        };
        const __m128i lo = half8(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i hi = half8(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) d[i] = Lerp(a[i], b[i], w);
}

}  // namespace

void SharpScaler::Axis(int scene, int out, std::vector<Tap>& taps, std::vector<int>& first,
                       std::vector<int>& end) {
    taps.assign(static_cast<std::size_t>(out), Tap{0, 0});
    first.assign(static_cast<std::size_t>(scene) + 1, out);
    end.assign(static_cast<std::size_t>(scene) + 1, out);
    if (scene <= 0 || out <= 0) return;
    const int n = (out + scene - 1) / scene;  // the whole multiple scaled up to first
    const int big = n * scene;
    int cFirst = 0, cEnd = 0;
    for (int x = 0; x < out; ++x) {
        // The output pixel's centre in the big picture, as a bilinear sample sees it.
        const double u = (x + 0.5) * big / out - 0.5;
        const int i0 = static_cast<int>(std::floor(u));
        const double f = u - i0;
        const int s0 = std::clamp(i0, 0, big - 1) / n, s1 = std::clamp(i0 + 1, 0, big - 1) / n;
        Tap t{s0, 0};
        if (s1 != s0) t.next = static_cast<std::uint32_t>(std::lround(f * 256));
        taps[static_cast<std::size_t>(x)] = t;
        const int lo = t.at, hi = t.next ? t.at + 1 : t.at;
        while (cFirst <= hi && cFirst <= scene) first[static_cast<std::size_t>(cFirst++)] = x;
        while (cEnd <= lo && cEnd <= scene) end[static_cast<std::size_t>(cEnd++)] = x;
    }
}

void SharpScaler::Prepare(const Viewport& v) {
    sceneW_ = v.sceneW;
    Axis(v.sceneW, v.w, cols_, colFirst_, colEnd_);
    Axis(v.sceneH, v.h, rows_, rowFirst_, rowEnd_);
    // Across, laid out for four pixels at a time: both scene pixels of each output column (the
    // same one twice where it stands alone) and its weight once per channel.
    colAt_.resize(cols_.size());
    colNext_.resize(cols_.size());
    colWeight_.resize(cols_.size() * 4);
    for (std::size_t x = 0; x < cols_.size(); ++x) {
        colAt_[x] = cols_[x].at;
        colNext_[x] = cols_[x].next ? cols_[x].at + 1 : cols_[x].at;
        std::fill_n(colWeight_.begin() + static_cast<std::ptrdiff_t>(4 * x), 4,
                    static_cast<std::uint16_t>(cols_[x].next));
    }
}

void SharpScaler::Resample(const std::uint32_t* src, int srcStride, std::uint32_t* dst,
                           int dstStride, int x0, int y0, int x1, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    // Separable: each scene row needed is resampled across once (an output row reads one
    // scene row, or two neighbours); then each output row is a copy of one or a blend of two.
    // A scene row that some output row to come shows unblended is resampled straight into
    // that row of the output, and read from there; only one that is only ever blended goes
    // into a row of our own. Two are held at a time.
    const int n = x1 - x0;
    across_[0].resize(static_cast<std::size_t>(n));
    across_[1].resize(static_cast<std::size_t>(n));
    struct Held {
        int sy = -1;                        // the scene row
        const std::uint32_t* px = nullptr;  // resampled across
        int outRow = -1;                    // the output row it was resampled into, or -1
    };
    Held held[2];
    auto outRow = [&](int y) { return dst + static_cast<std::ptrdiff_t>(y) * dstStride + x0; };
    // The scene columns read, and how far ahead their rows are asked for: a part's rows are
    // short runs far apart, which the processor does not see coming, and by now many of them
    // have left the nearest caches.
    const int readFrom = colAt_[static_cast<std::size_t>(x0)];
    const int readTo = colNext_[static_cast<std::size_t>(x1 - 1)];
    const int sceneH = static_cast<int>(rowFirst_.size()) - 1;
    constexpr int kAheadRows = 3;
    // From output row `from` on: the scene row sy resampled across.
    auto row = [&](int sy, int from) -> Held {
        for (const Held& h : held)
            if (h.sy == sy) return h;
        // Replace the one not needed by the rows to come (the lower scene row).
        const int k = held[0].sy < held[1].sy ? 0 : 1;
        Held& h = held[k];
        h.sy = sy;
        h.outRow = -1;
        for (int y = std::max(from, rowFirst_[static_cast<std::size_t>(sy)]);
             y < y1 && rows_[static_cast<std::size_t>(y)].at <= sy; ++y)
            if (rows_[static_cast<std::size_t>(y)].at == sy &&
                !rows_[static_cast<std::size_t>(y)].next) {
                h.outRow = y;
                break;
            }
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(sy) * srcStride;
        if (sy + kAheadRows < sceneH) {
            const std::uint32_t* ahead = s + static_cast<std::ptrdiff_t>(kAheadRows) * srcStride;
            for (int c = readFrom; c < readTo; c += 16) __builtin_prefetch(ahead + c);
            __builtin_prefetch(ahead + readTo);
        }
        std::uint32_t* o = h.outRow >= 0 ? outRow(h.outRow) : across_[k].data();
        h.px = o;
        const Tap* t = cols_.data() + x0;
        int i = 0;
#if defined(TK_AVX2_DISPATCH)
        if (HasAvx2())
            i = AcrossAvx2(s, sceneW_, colAt_.data() + x0, colNext_.data() + x0,
                           colWeight_.data() + 4 * static_cast<std::ptrdiff_t>(x0), o, n);
#endif
#if defined(__SSE2__)
        // Four at a time: a pixel alone is a blend with itself at weight 0.
        const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(256);
        const std::int32_t* at = colAt_.data() + x0;
        const std::int32_t* nx = colNext_.data() + x0;
        const std::uint16_t* wt = colWeight_.data() + 4 * static_cast<std::ptrdiff_t>(x0);
        for (; i + 4 <= n; i += 4) {
            const __m128i pa =
                _mm_set_epi32(static_cast<int>(s[at[i + 3]]), static_cast<int>(s[at[i + 2]]),
                              static_cast<int>(s[at[i + 1]]), static_cast<int>(s[at[i]]));
            const __m128i pb =
                _mm_set_epi32(static_cast<int>(s[nx[i + 3]]), static_cast<int>(s[nx[i + 2]]),
                              static_cast<int>(s[nx[i + 1]]), static_cast<int>(s[nx[i]]));
            const __m128i wbLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wt + 4 * i));
            const __m128i wbHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wt + 4 * i + 8));
            auto half8 = [&](__m128i x, __m128i y, __m128i wb) {
                const __m128i wa = _mm_sub_epi16(full, wb);
                return _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb)),
                                  half),
                    8);
            };
            const __m128i lo =
                half8(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), wbLo);
            const __m128i hi =
                half8(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), wbHi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i)
            o[i] = t[i].next ? Lerp(s[t[i].at], s[t[i].at + 1], t[i].next) : s[t[i].at];
        return h;
    };
    for (int y = y0; y < y1; ++y) {
        const Tap ty = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* d = outRow(y);
        if (!ty.next) {
            const Held h = row(ty.at, y);
            if (h.outRow != y)
                std::memcpy(d, h.px, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* a = row(ty.at, y).px;
        const std::uint32_t* b2 = row(ty.at + 1, y).px;
        BlendRows(a, b2, d, n, ty.next);
    }
}

const std::vector<PixelRect>& FramePresenter::Put(const std::uint32_t* frame, const Viewport& v,
                                                  std::uint32_t* out, int outStride,
                                                  const std::vector<PixelRect>* sceneChanged) {
    changed_.clear();
    const int w = v.sceneW, h = v.sceneH;
    if (v.scale < 1 || w <= 0 || h <= 0) return changed_;
    const bool whole = v.scale == std::floor(v.scale);
    const int scale = static_cast<int>(v.scale);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    const bool moved = at_.x != v.x || at_.y != v.y || at_.w != v.w || at_.h != v.h ||
                       at_.scale != v.scale || at_.sceneW != w || at_.sceneH != h;
    const bool all =
        !valid_ || moved || (!sceneChanged && ((whole && scale == 1) || !onScreenKept_));
    if (!whole && (moved || !valid_)) sharp_.Prepare(v);
    at_ = v;
    valid_ = true;
    std::uint32_t* corner = out + static_cast<std::ptrdiff_t>(v.y) * outStride + v.x;
    if (all) {
        if (whole)
            UpscaleWhole(frame, w, h, w, corner, outStride, scale);
        else
            sharp_.Resample(frame, w, corner, outStride, 0, 0, v.w, v.h);
        onScreenKept_ = !sceneChanged && (!whole || scale > 1);
        if (onScreenKept_) onScreen_.assign(frame, frame + n);
        changed_.push_back({v.x, v.y, v.w, v.h});
        return changed_;
    }
    if (sceneChanged) {
        onScreenKept_ = false;
        for (PixelRect r : *sceneChanged) {
            r.w = std::min(r.w, w - r.x);
            r.h = std::min(r.h, h - r.y);
            if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0) continue;
            if (whole) {
                UpscaleWhole(
                    frame + static_cast<std::size_t>(r.y) * w + r.x, r.w, r.h, w,
                    corner + static_cast<std::ptrdiff_t>(r.y) * scale * outStride + r.x * scale,
                    outStride, scale);
                changed_.push_back(
                    {v.x + r.x * scale, v.y + r.y * scale, r.w * scale, r.h * scale});
            } else {
                const auto [x0, x1] = sharp_.Columns(r.x, r.x + r.w);
                const auto [y0, y1] = sharp_.Rows(r.y, r.y + r.h);
                sharp_.Resample(frame, w, corner, outStride, x0, y0, x1, y1);
                changed_.push_back({v.x + x0, v.y + y0, x1 - x0, y1 - y0});
            }
        }
        return changed_;
    }
    for (int ty = 0; ty < h; ty += kTileH) {
        const int th = std::min(kTileH, h - ty);
        int runFrom = -1;  // fill: the scene column where a run of changed tiles began
        auto flush = [&](int runTo) {
            if (runFrom < 0) return;
            const auto [x0, x1] = sharp_.Columns(runFrom, runTo);
            const auto [y0, y1] = sharp_.Rows(ty, ty + th);
            sharp_.Resample(frame, w, corner, outStride, x0, y0, x1, y1);
            changed_.push_back({v.x + x0, v.y + y0, x1 - x0, y1 - y0});
            runFrom = -1;
        };
        for (int tx = 0; tx < w; tx += kTileW) {
            const int tw = std::min(kTileW, w - tx);
            const std::size_t at = static_cast<std::size_t>(ty) * w + tx;
            const std::size_t bytes = static_cast<std::size_t>(tw) * sizeof(std::uint32_t);
            bool differs = false;
            for (int y = 0; y < th && !differs; ++y)
                differs = std::memcmp(frame + at + static_cast<std::size_t>(y) * w,
                                      onScreen_.data() + at + static_cast<std::size_t>(y) * w,
                                      bytes) != 0;
            if (!differs) {
                if (!whole) flush(tx);
                continue;
            }
            for (int y = 0; y < th; ++y)
                std::memcpy(onScreen_.data() + at + static_cast<std::size_t>(y) * w,
                            frame + at + static_cast<std::size_t>(y) * w, bytes);
            if (!whole) {
                if (runFrom < 0) runFrom = tx;
                continue;
            }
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
        if (!whole) flush(w);
    }
    return changed_;
}

}  // namespace tk
