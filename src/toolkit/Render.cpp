#include "toolkit/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "toolkit/Text.h"

namespace tk {

namespace {

// The nearest whole pixel, a half going to the right (or down) wherever it is. std::lround
// sends halves away from zero instead, so a picture partly off the left or top edge would sit a
// pixel further out, and hop two pixels as it crosses the edge.
inline int NearestPixel(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

inline std::uint32_t Pack(float a, float r, float g, float b) {
    auto c = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
    };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Bilinear sample at continuous source coordinates (pixel centres at i + 0.5), weighting colour
// by alpha so transparent neighbours do not darken edges.
std::uint32_t SampleLinear(const PixelData& s, float fx, float fy) {
    fx -= 0.5f;
    fy -= 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int sx = std::clamp(x0 + dx, 0, s.width - 1);
            int sy = std::clamp(y0 + dy, 0, s.height - 1);
            float wgt = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            std::uint32_t p = s.argb[static_cast<std::size_t>(sy) * s.width + sx];
            float a = static_cast<float>(p >> 24) * wgt;
            acc[0] += a;
            acc[1] += static_cast<float>((p >> 16) & 255) * a;
            acc[2] += static_cast<float>((p >> 8) & 255) * a;
            acc[3] += static_cast<float>(p & 255) * a;
        }
    }
    if (acc[0] <= 0.0f) return 0;
    return Pack(acc[0], acc[1] / acc[0], acc[2] / acc[0], acc[3] / acc[0]);
}

}  // namespace

std::unique_ptr<std::uint32_t[]> TransformPixels(const PixelData& src, int w, int h, bool smooth,
                                                 float angle, int& outW, int& outH) {
    const double rad = static_cast<double>(angle) * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const bool rotated = std::fmod(std::fabs(static_cast<double>(angle)), 360.0) != 0.0;
    if (rotated) {
        outW = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-6));
        outH = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-6));
    } else {
        outW = w;
        outH = h;
    }
    const std::size_t n = static_cast<std::size_t>(outW) * outH;
    std::unique_ptr<std::uint32_t[]> out(new std::uint32_t[n]);
    std::fill_n(out.get(), n, 0u);
    const double kx = static_cast<double>(src.width) / w;
    const double ky = static_cast<double>(src.height) / h;
    const double cx = outW / 2.0, cy = outH / 2.0;
    // Inverse of a clockwise turn (y points down) about the box centre, stepped along each row:
    // u = u0 + x * c, v = v0 - x * s, in the unturned w x h picture.
    const double du = rotated ? c : 1.0, dv = rotated ? -s : 0.0;
    for (int y = 0; y < outH; ++y) {
        const double py = y + 0.5 - cy;
        double u0, v0;  // at x = 0 (pixel centre 0.5)
        if (rotated) {
            const double px = 0.5 - cx;
            u0 = px * c + py * s + w / 2.0;
            v0 = -px * s + py * c + h / 2.0;
        } else {
            u0 = 0.5;
            v0 = y + 0.5;
        }
        // The x range where 0 <= u < w and 0 <= v < h.
        double lo = 0.0, hi = outW;
        auto clip = [&](double a0, double d, double limit) {
            if (std::fabs(d) < 1e-12) {
                if (a0 < 0.0 || a0 >= limit) hi = lo;  // the whole row is outside
                return;
            }
            double t0 = (0.0 - a0) / d, t1 = (limit - a0) / d;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        };
        clip(u0, du, w);
        clip(v0, dv, h);
        int xa = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        int xb = std::min(outW, static_cast<int>(std::ceil(hi)) + 1);
        std::uint32_t* row = out.get() + static_cast<std::size_t>(y) * outW;
        if (smooth) {
            for (int x = xa; x < xb; ++x) {
                const double u = u0 + x * du, v = v0 + x * dv;
                if (u < 0 || v < 0 || u >= w || v >= h) continue;
                row[x] = SampleLinear(src, static_cast<float>(u * kx), static_cast<float>(v * ky));
            }
            continue;
        }
        // Nearest neighbour in 32.32 fixed point, stepped along the row.
        constexpr double kOne = 4294967296.0;
        std::int64_t fu = std::llround((u0 + xa * du) * kOne),
                     fv = std::llround((v0 + xa * dv) * kOne);
        const std::int64_t su = std::llround(du * kOne), sv = std::llround(dv * kOne);
        const std::int64_t maxU = static_cast<std::int64_t>(w) << 32,
                           maxV = static_cast<std::int64_t>(h) << 32;
        const std::int64_t kxf = std::llround(kx * 65536.0), kyf = std::llround(ky * 65536.0);
        const int lastX = src.width - 1, lastY = src.height - 1;
        for (int x = xa; x < xb; ++x, fu += su, fv += sv) {
            if (fu < 0 || fv < 0 || fu >= maxU || fv >= maxV) continue;
            // Source pixel = floor(u * kx): (u in 32.32) * (kx in 16.16) >> 48.
            const int sx = std::min(lastX, static_cast<int>(((fu >> 16) * kxf) >> 32));
            const int sy = std::min(lastY, static_cast<int>(((fv >> 16) * kyf) >> 32));
            row[x] = src.argb[static_cast<std::size_t>(sy) * src.width + sx];
        }
    }
    return out;
}

PixelData GrowPixelArt(const PixelData& src) {
    // One Scale2x pass: each pixel P becomes four; a quarter takes the colour of the two
    // neighbours that meet at its corner when they are equal and the other two differ.
    auto twice = [](const std::vector<std::uint32_t>& in, int w, int h) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h * 4);
        const int ow = 2 * w;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row = in.data() + static_cast<std::size_t>(y) * w;
            const std::uint32_t* up = y > 0 ? row - w : row;
            const std::uint32_t* down = y + 1 < h ? row + w : row;
            std::uint32_t* o0 = out.data() + static_cast<std::size_t>(2 * y) * ow;
            std::uint32_t* o1 = o0 + ow;
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x], a = up[x], d = down[x];
                const std::uint32_t c = x > 0 ? row[x - 1] : p, b = x + 1 < w ? row[x + 1] : p;
                std::uint32_t e0 = p, e1 = p, e2 = p, e3 = p;
                if (a != d && c != b) {
                    if (c == a) e0 = a;
                    if (a == b) e1 = b;
                    if (d == c) e2 = c;
                    if (b == d) e3 = d;
                }
                o0[2 * x] = e0;
                o0[2 * x + 1] = e1;
                o1[2 * x] = e2;
                o1[2 * x + 1] = e3;
            }
        }
        return out;
    };
    PixelData g;
    g.id = src.id;
    g.width = src.width;
    g.height = src.height;
    g.argb = src.argb;
    for (std::uint32_t& p : g.argb)
        if ((p >> 24) == 0) p = 0;  // one "clear", whatever colour a transparent pixel carries
    for (int pass = 0; pass < 3; ++pass) {
        g.argb = twice(g.argb, g.width, g.height);
        g.width *= 2;
        g.height *= 2;
    }
    return g;
}

std::vector<std::uint32_t> RimColours(const PixelData& src) {
    std::map<std::uint32_t, std::size_t> count;
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= src.width || y >= src.height ||
               (src.argb[static_cast<std::size_t>(y) * src.width + x] >> 24) == 0;
    };
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            if (clear(x, y)) continue;
            if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))
                ++count[src.argb[static_cast<std::size_t>(y) * src.width + x]];
        }
    std::vector<std::pair<std::size_t, std::uint32_t>> order;
    for (auto [c, n] : count) order.push_back({n, c});
    std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a.first > b.first; });
    std::vector<std::uint32_t> rim;
    for (auto [n, c] : order) rim.push_back(c);
    return rim;
}

void CloseRim(std::uint32_t* px, int w, int h, const std::vector<std::uint32_t>& rim) {
    if (rim.empty()) return;
    auto isRim = [&](std::uint32_t c) { return std::find(rim.begin(), rim.end(), c) != rim.end(); };
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ||
               (px[static_cast<std::size_t>(y) * w + x] >> 24) == 0;
    };
    static constexpr int kNear[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                        {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // In place: a mended pixel takes a rim colour and stays opaque, so what a later pixel sees
    // (which neighbours are clear, which are in a rim colour) is the same as before.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t& p = px[static_cast<std::size_t>(y) * w + x];
            if ((p >> 24) == 0) continue;
            if (!clear(x - 1, y) && !clear(x + 1, y) && !clear(x, y - 1) && !clear(x, y + 1))
                continue;
            if (isRim(p)) continue;
            std::uint32_t with = rim.front();
            for (const auto& d : kNear) {
                const int nx = x + d[0], ny = y + d[1];
                if (clear(nx, ny)) continue;
                const std::uint32_t q = px[static_cast<std::size_t>(ny) * w + nx];
                if (isRim(q)) {
                    with = q;
                    break;
                }
            }
            p = with;
        }
}

float TurnCacheAngle(float angle, bool smooth) {
    double a = std::fmod(static_cast<double>(angle), 360.0);
    if (!smooth) a = std::round(a / kTurnStepDegrees) * kTurnStepDegrees;
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return static_cast<float>(a + 0.0);  // -0 becomes 0: the cache hashes the angle's bits
}

namespace {

// (x * a) / 255 for the four 8-bit channels of a pixel at once.
inline std::uint32_t Scale(std::uint32_t p, std::uint32_t a) {
    std::uint32_t rb = (p & 0x00FF00FFu) * a;
    std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// Premultiplied "over".
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    return src + Scale(dst, 255u - (src >> 24));
}

}  // namespace

Sprite MakeSprite(const std::uint32_t* straight, int w, int h) {
    Sprite s;
    s.w = w;
    s.h = h;
    s.px.resize(static_cast<std::size_t>(w) * h);
    s.rowRuns.reserve(static_cast<std::size_t>(h) + 1);
    bool opaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        s.rowRuns.push_back(static_cast<std::uint32_t>(s.runs.size()));
        const std::uint32_t* in = straight + static_cast<std::size_t>(y) * w;
        std::uint32_t* out = s.px.data() + static_cast<std::size_t>(y) * w;
        int x = 0;
        while (x < w) {
            const std::uint32_t a = in[x] >> 24;
            if (a == 0) {
                out[x++] = 0;
                opaque = false;
                continue;
            }
            const bool full = a == 255;
            const int start = x;
            while (x < w) {
                const std::uint32_t p = in[x], pa = p >> 24;
                if (pa == 0 || (pa == 255) != full) break;
                out[x] = full ? p : (Scale(p | 0xFF000000u, pa) & 0x00FFFFFFu) | (pa << 24);
                ++x;
            }
            if (!full) opaque = false;
            s.runs.push_back(Sprite::Run{start, x - start, full});
        }
    }
    s.rowRuns.push_back(static_cast<std::uint32_t>(s.runs.size()));
    s.opaque = opaque;
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t a = s.rowRuns[static_cast<std::size_t>(y)],
                            b = s.rowRuns[static_cast<std::size_t>(y) + 1];
        if (a == b) continue;
        y0 = std::min(y0, y);
        y1 = y + 1;
        x0 = std::min(x0, s.runs[a].x);  // a row's runs go left to right
        x1 = std::max(x1, s.runs[b - 1].x + s.runs[b - 1].len);
    }
    if (y0 < y1) {
        s.boxX = x0;
        s.boxY = y0;
        s.boxW = x1 - x0;
        s.boxH = y1 - y0;
    }
    return s;
}

void BlitSprite(Canvas& c, const Sprite& s, int x, int y, std::uint8_t alpha, const Color* tint) {
    if (alpha == 0 || s.w == 0) return;
    const int ya = std::max(0, -y), yb = std::min(s.h, c.h - y);
    const int clipL = -x, clipR = c.w - x;  // visible sprite columns: clipL <= sx < clipR
    // A tinted sprite is white text whose alpha is its coverage: each coverage value maps to
    // one premultiplied pixel of the tint at the blit's opacity.
    std::uint32_t lut[256];
    if (tint) {
        for (std::uint32_t cov = 0; cov < 256; ++cov) {
            const std::uint32_t a = (cov * alpha + 127) / 255;
            lut[cov] = (a << 24) | (((a * tint->r + 127) / 255) << 16) |
                       (((a * tint->g + 127) / 255) << 8) | ((a * tint->b + 127) / 255);
        }
    }
    for (int sy = ya; sy < yb; ++sy) {
        const std::uint32_t* src = s.px.data() + static_cast<std::size_t>(sy) * s.w;
        std::uint32_t* dst = c.px + static_cast<std::ptrdiff_t>(y + sy) * c.stride + x;
        for (std::uint32_t r = s.rowRuns[static_cast<std::size_t>(sy)];
             r < s.rowRuns[static_cast<std::size_t>(sy) + 1]; ++r) {
            const Sprite::Run& run = s.runs[r];
            const int xa = std::max(run.x, clipL), xb = std::min(run.x + run.len, clipR);
            if (xa >= xb) continue;
            if (tint) {
                for (int sx = xa; sx < xb; ++sx) dst[sx] = Over(lut[src[sx] >> 24], dst[sx]);
            } else if (alpha == 255) {
                if (run.opaque) {
                    std::memcpy(dst + xa, src + xa, static_cast<std::size_t>(xb - xa) * 4);
                } else {
                    for (int sx = xa; sx < xb; ++sx) dst[sx] = Over(src[sx], dst[sx]);
                }
            } else {
                for (int sx = xa; sx < xb; ++sx) dst[sx] = Over(Scale(src[sx], alpha), dst[sx]);
            }
        }
    }
}

void FillRect(Canvas& c, int x, int y, int w, int h, Color color) {
    const int xa = std::max(0, x), xb = std::min(c.w, x + w);
    const int ya = std::max(0, y), yb = std::min(c.h, y + h);
    const std::uint32_t a = color.a;
    const std::uint32_t p = Scale(
        (0xFFu << 24) | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b,
        a);
    const std::uint32_t q = (p & 0x00FFFFFFu) | (a << 24);
    for (int yy = ya; yy < yb; ++yy) {
        std::uint32_t* row = c.px + static_cast<std::size_t>(yy) * c.stride;
        for (int xx = xa; xx < xb; ++xx) row[xx] = a == 255 ? q : Over(q, row[xx]);
    }
}

std::size_t Renderer::PicKeyHash::operator()(const PicKey& k) const {
    std::uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.w)) << 32 |
          static_cast<std::uint32_t>(k.h)) *
         0xC2B2AE3D27D4EB4Full;
    std::uint32_t a;
    static_assert(sizeof a == sizeof k.angle);
    std::memcpy(&a, &k.angle, sizeof a);
    h ^= (static_cast<std::uint64_t>(a) << 1 | (k.smooth ? 1u : 0u)) * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

Renderer::Renderer(FontLibrary* fonts) : fonts_(fonts) {}

Renderer::~Renderer() = default;

namespace {
std::size_t SpriteBytes(const Sprite& s) {
    return s.px.size() * sizeof(std::uint32_t) + s.runs.size() * sizeof(Sprite::Run) +
           s.rowRuns.size() * sizeof(std::uint32_t);
}
}  // namespace

Renderer::Cached& Renderer::MakePicture(const PixelData& pd, const PicKey& key) {
    int ow = 0, oh = 0;
    // Pixel art is turned from its grown copy (one per picture, shared by every angle and
    // size), then its rim is mended, so that its outline stays closed.
    const Grown* grown = nullptr;
    const std::size_t grownPixels = pd.argb.size() * 64;
    if (!key.smooth && key.angle != 0.0f && pd.width > 0 && grownPixels <= kMaxGrownPixels) {
        auto g = grown_.find(pd.id);
        if (g == grown_.end())
            g = grown_.emplace(pd.id, Grown{GrowPixelArt(pd), RimColours(pd), 0}).first;
        g->second.lastUsed = frame_no_;
        grown = &g->second;
        // A turn reads the grown copy (a few hundred kB) all over, and it has left the cache
        // since the last turn: read in order first, it comes in at the memory's full speed.
        const char* from = reinterpret_cast<const char*>(grown->px.argb.data());
        const std::size_t bytes = grown->px.argb.size() * sizeof(std::uint32_t);
        for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(from + i);
    }
    auto px = TransformPixels(grown ? grown->px : pd, key.w, key.h, key.smooth, key.angle, ow, oh);
    if (grown) CloseRim(px.get(), ow, oh, grown->rim);
    Cached c;
    c.sprite = MakeSprite(px.get(), ow, oh);
    c.bytes = SpriteBytes(c.sprite);
    c.sprite.uid = ++nextUid_;
    c.lastUsed = frame_no_;
    pictureBytes_ += c.bytes;
    ++made_;
    return pictures_.emplace(key, std::move(c)).first->second;
}

const Sprite* Renderer::Picture(const PixelData& pd, int w, int h, bool smooth, float angle) {
    // Most frames draw the pictures the frame before drew, in the same order: the one drawn at
    // this place then is asked first, without the cache's lookup (its nodes are far apart in
    // memory, and a lookup is a few trips there).
    const PicKey asked{pd.id, w, h, smooth, angle};
    if (Cached* same = picturesAsked_.AtPlace([&](const PicKey& k) { return k == asked; }))
        return &same->sprite;
    angle = TurnCacheAngle(angle, smooth);
    PicKey key{pd.id, w, h, smooth, angle};
    Cached* entry = nullptr;
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        entry = &it->second;
    } else {
        entry = &MakePicture(pd, key);
        // A picture whose two turns before this one are kept is spinning: its next turns are
        // made now, while its grown copy is in the cache, instead of one every few frames from
        // memory.
        if (!smooth && angle != 0.0f) {
            const auto kept = [&](int steps) {
                PicKey k = key;
                k.angle =
                    TurnCacheAngle(angle + static_cast<float>(steps) * kTurnStepDegrees, false);
                return pictures_.count(k) != 0;
            };
            const int way = kept(-1) && kept(-2) ? 1 : kept(1) && kept(2) ? -1 : 0;
            for (int i = 1; way != 0 && i <= kTurnsMadeAhead; ++i) {
                PicKey k = key;
                k.angle =
                    TurnCacheAngle(angle + static_cast<float>(way * i) * kTurnStepDegrees, false);
                if (k.angle != 0.0f && !pictures_.count(k)) MakePicture(pd, k);
            }
        }
    }
    entry->lastUsed = frame_no_;
    picturesAsked_.Put(asked, entry, frame_no_);
    return &entry->sprite;
}

Renderer::Cached* Renderer::TextEntry(const std::string& text, const FontSpec& font) {
    if (!fonts_ || text.empty()) return nullptr;
    // As with pictures: the text asked for at this place in the frame before is asked first.
    Cached* entry =
        textsAsked_.AtPlace([&](const TextKey& k) { return k.text == text && k.font == font; });
    if (!entry) {
        TextKey key{text, font};
        auto it = texts_.find(key);
        if (it == texts_.end()) {
            Cached c;
            const PixelData white = fonts_->RenderWhite(text, font);
            if (white.width > 0)
                c.sprite = MakeSprite(white.argb.data(), white.width, white.height);
            c.sprite.uid = ++nextUid_;
            it = texts_.emplace(key, std::move(c)).first;
            ++made_;
        }
        entry = &it->second;
        entry->lastUsed = frame_no_;
        textsAsked_.Put(std::move(key), entry, frame_no_);
    }
    return entry->sprite.w ? entry : nullptr;
}

const Sprite* Renderer::Text(const std::string& text, const FontSpec& font) {
    Cached* c = TextEntry(text, font);
    return c ? &c->sprite : nullptr;
}

const Sprite* Renderer::TextOutline(const std::string& text, const FontSpec& font) {
    Cached* c = TextEntry(text, font);
    if (!c) return nullptr;
    if (!c->hasOutline) {
        // The letters' coverage grown by one pixel each way (and down-right), one pixel of
        // margin all round; drawn at (-1, -1) under the text. The letters themselves are part
        // of it: a thin, partly covered stroke has the dark outline behind it, not the picture.
        const Sprite& t = c->sprite;
        const int w = t.w + 2, h = t.h + 2;
        std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0);
        auto cov = [&](int x, int y) -> std::uint32_t {
            if (x < 0 || y < 0 || x >= t.w || y >= t.h) return 0;
            return t.px[static_cast<std::size_t>(y) * t.w + x] >> 24;
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int sx = x - 1, sy = y - 1;
                std::uint32_t a = std::max({cov(sx, sy), cov(sx - 1, sy), cov(sx + 1, sy),
                                            cov(sx, sy - 1), cov(sx, sy + 1), cov(sx - 1, sy - 1)});
                if (a) px[static_cast<std::size_t>(y) * w + x] = (a << 24) | 0x00FFFFFFu;
            }
        }
        c->outline = MakeSprite(px.data(), w, h);
        c->outline.uid = ++nextUid_;
        c->hasOutline = true;
    }
    return &c->outline;
}

void Renderer::DrawPlate(int x, int y, int w, int h, Color color) {
    const int px = Label::kPlatePadX, py = Label::kPlatePadY;
    // A rectangle with its corners cut by two pixels, a little softer than a box.
    Fill(x - px + 2, y - py, w + 2 * px - 4, h + 2 * py, color);
    Fill(x - px, y - py + 2, 2, h + 2 * py - 4, color);
    Fill(x + w + px - 2, y - py + 2, 2, h + 2 * py - 4, color);
}

const std::string& Renderer::FittedLine(const ListBox::Item& item, int room) {
    // Measured by its shaped sprite, cached with the text: a line that fits costs nothing more.
    const Sprite* whole = Text(item.text, item.font);
    if (!fonts_ || !whole || whole->w <= room) return item.text;
    const TextKey key{
        item.text + '\x1f' + std::to_string(room) + '\x1f' + std::to_string(item.keepEnd),
        item.font};
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() > 256) fitted_.clear();  // lines of lists long gone
    const std::size_t keep = std::min(item.keepEnd, item.text.size());
    const std::string end = item.text.substr(item.text.size() - keep);
    const std::u32string head = DecodeUtf8(item.text.substr(0, item.text.size() - keep));
    std::size_t core = head.size();  // the head without the spaces that pad it
    while (core > 0 && head[core - 1] == U' ') --core;
    // The first n code points of the head, then the end; "…" where text was cut, not padding.
    auto line = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += EncodeUtf8(head[i]);
        return n < core ? s + "\u2026" + end : s + end;
    };
    auto fits = [&](std::size_t n) { return fonts_->Measure(line(n), item.font).first <= room; };
    auto most = [&](std::size_t lo, std::size_t hi) {  // the largest n in [lo, hi] that fits
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    // The padding goes first, losing nothing; then the text before it. Where even the kept end
    // alone is too wide, shortening helps nothing: the line is drawn as it is, clipped.
    std::string shown = item.text;
    if (fits(core))
        shown = line(most(core, head.size()));
    else if (core > 0 && fits(0))
        shown = line(most(0, core - 1));
    return fitted_.emplace(key, std::move(shown)).first->second;
}

void Renderer::DrawPicture(const Bitmap& b, float x, float y, float w, float h, bool smooth,
                           float angle, std::uint8_t alpha) {
    if (b.Empty() || alpha == 0) return;
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    if (iw <= 0 || ih <= 0) return;
    const Sprite* s = Picture(*b.Data(), iw, ih, smooth, angle);
    // A rotated picture's box is centred on the control's centre.
    const int dx = NearestPixel(x + w / 2.0f - s->w / 2.0f);
    const int dy = NearestPixel(y + h / 2.0f - s->h / 2.0f);
    Blit(*s, dx, dy, alpha);
}

void Renderer::DrawText(const std::string& text, const FontSpec& font, Color color, int x, int y) {
    if (color.a == 0) return;
    const Sprite* s = Text(text, font);
    if (!s) return;
    Blit(*s, x, y, color.a, &color);
}

void Renderer::DrawControl(const Control& c, float ox, float oy) {
    if (!c.Visible()) return;
    const float x = ox + c.X(), y = oy + c.Y();
    switch (c.Kind()) {
        case ControlKind::Image: {
            const auto& im = static_cast<const Image&>(c);
            std::uint8_t alpha = 255;
            if (const FadeEffect* f = im.Fade(); f && f->Enabled()) {
                float o = 1.0f - f->Progress() / 100.0f;
                alpha = static_cast<std::uint8_t>(std::clamp(std::lround(o * 255.0f), 0L, 255L));
            }
            DrawPicture(im.Picture(), x, y, c.Width(), c.Height(), im.Smooth(), im.RotationAngle(),
                        alpha);
            break;
        }
        case ControlKind::Rect: {
            const auto& r = static_cast<const Rect&>(c);
            if (r.Fill() == FillKind::Picture)
                DrawPicture(r.FillPicture(), x, y, c.Width(), c.Height(), true, 0.0f, 255);
            break;
        }
        case ControlKind::Label: {
            const auto& l = static_cast<const Label&>(c);
            if (const Sprite* t = Text(l.Text(), l.Font())) {
                int ty = static_cast<int>(std::lround(y + (c.Height() - t->h) / 2.0f));
                if (l.AutoSize()) ty = static_cast<int>(std::lround(y));
                const int tx = static_cast<int>(std::lround(x));
                if (l.Plate().a && l.FontColor().a) DrawPlate(tx, ty, t->w, t->h, l.Plate());
                if (l.Outline() && l.FontColor().a) {
                    const Color dark{40, 24, 12,
                                     static_cast<std::uint8_t>(l.FontColor().a * 3 / 4)};
                    if (const Sprite* o = TextOutline(l.Text(), l.Font()))
                        Blit(*o, tx - 1, ty - 1, dark.a, &dark);
                }
                DrawText(l.Text(), l.Font(), l.FontColor(), tx, ty);
            }
            break;
        }
        case ControlKind::ListBox: {
            const auto& lb = static_cast<const ListBox&>(c);
            // The lines are drawn into the box's own part of the canvas: nothing runs out of it.
            const int left = std::max(0, NearestPixel(x)), top = std::max(0, NearestPixel(y));
            const int right = std::min(canvas_.w, NearestPixel(x + c.Width()));
            const int bottom = std::min(canvas_.h, NearestPixel(y + c.Height()));
            if (left >= right || top >= bottom) break;
            const PixelRect whole = clip_;
            clip_ = PixelRect{left, top, right - left, bottom - top};
            const int textX = static_cast<int>(std::lround(x + kListIndent));
            const int room = static_cast<int>(c.Width()) - 2 * kListIndent;
            float iy = y;
            for (const auto& item : lb.Items()) {
                const std::string& shown = FittedLine(item, room);
                if (const Sprite* t = Text(shown, item.font)) {
                    int ty = static_cast<int>(std::lround(iy + (lb.ItemHeight() - t->h) / 2.0f));
                    DrawText(shown, item.font, item.color, textX, ty);
                }
                iy += lb.ItemHeight();
            }
            clip_ = whole;
            break;
        }
        case ControlKind::Container:
            break;
    }
    for (const Control* k : c.Children()) DrawControl(*k, x, y);
}

void Renderer::DrawBox(const MessageBoxView& box) {
    MessageBoxLayout L = LayoutMessageBox(box.text, fonts_, width_, height_);
    Fill(0, 0, width_, height_, Color{0, 0, 0, 96});
    Fill(L.panel.x + 6, L.panel.y + 6, L.panel.w, L.panel.h, Color{0, 0, 0, 110});
    Fill(L.panel.x, L.panel.y, L.panel.w, L.panel.h, Color{74, 46, 24, 255});
    Fill(L.panel.x + 4, L.panel.y + 4, L.panel.w - 8, L.panel.h - 8, Color{250, 236, 200, 255});
    FontSpec f;
    f.size = kMessageFontSize;
    f.bold = true;
    for (std::size_t i = 0; i < L.lines.size(); ++i) {
        const Sprite* t = Text(L.lines[i], f);
        int x = t ? L.panel.x + (L.panel.w - t->w) / 2 : L.textX;  // centred lines
        DrawText(L.lines[i], f, Color{50, 30, 10, 255}, x,
                 L.textY + static_cast<int>(i) * L.lineHeight);
    }
    Fill(L.ok.x, L.ok.y, L.ok.w, L.ok.h, Color{74, 46, 24, 255});
    Fill(L.ok.x + 3, L.ok.y + 3, L.ok.w - 6, L.ok.h - 6,
         box.okHot ? Color{255, 214, 92, 255} : Color{236, 180, 60, 255});
    if (const Sprite* t = Text("OK", f)) {
        DrawText("OK", f, Color{50, 30, 10, 255}, L.ok.x + (L.ok.w - t->w) / 2,
                 L.ok.y + (L.ok.h - t->h) / 2);
    }
}

void Renderer::Sweep() {
    picturesAsked_.MarkUsed(frame_no_);
    textsAsked_.MarkUsed(frame_no_);
    // Keep what was drawn lately, long enough for a spinning bonus to come round to its first
    // turns again (a degree a tick); past the budget the longest unused go first.
    auto drop = [this](auto it) {
        pictureBytes_ -= it->second.bytes;
        return pictures_.erase(it);
    };
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.lastUsed + kKeepPictureFrames < frame_no_)
            it = drop(it);
        else
            ++it;
    }
    if (pictureBytes_ > kPictureBudgetBytes) {
        std::vector<decltype(pictures_)::iterator> byAge;
        byAge.reserve(pictures_.size());
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it) byAge.push_back(it);
        std::sort(byAge.begin(), byAge.end(),
                  [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        // Never what this frame drew.
        for (auto it : byAge) {
            if (pictureBytes_ <= kPictureBudgetBytes || it->second.lastUsed >= frame_no_) break;
            drop(it);
        }
    }
    // A grown copy is only read when a new angle or size is turned: keep it while items of
    // that picture keep coming (a few seconds).
    for (auto it = grown_.begin(); it != grown_.end();) {
        if (it->second.lastUsed + 600 < frame_no_)
            it = grown_.erase(it);
        else
            ++it;
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + 120 < frame_no_)
            it = texts_.erase(it);
        else
            ++it;
    }
}

// True when the control is an unrotated, unfaded, fully opaque picture over the whole canvas
// (the backdrop): then the frame need not be cleared first.
bool Renderer::CoversCanvas(const Control& c, float ox, float oy) {
    if (c.Kind() != ControlKind::Image || !c.Visible()) return false;
    const auto& im = static_cast<const Image&>(c);
    if (im.Picture().Empty() || im.RotationAngle() != 0.0f) return false;
    if (im.Fade() && im.Fade()->Enabled()) return false;
    const float x = ox + c.X(), y = oy + c.Y();
    const int iw = static_cast<int>(std::lround(c.Width())),
              ih = static_cast<int>(std::lround(c.Height()));
    if (iw <= 0 || ih <= 0) return false;
    const Sprite* s = Picture(*im.Picture().Data(), iw, ih, im.Smooth(), 0.0f);
    const int dx = NearestPixel(x), dy = NearestPixel(y);
    return s->opaque && dx <= 0 && dy <= 0 && dx + s->w >= width_ && dy + s->h >= height_;
}

namespace {
inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}
}  // namespace

void Renderer::Push(Op op) {
    op.clip = clip_;
    std::uint64_t h = Mix(op.kind, op.sprite ? op.sprite->uid : 0);
    h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.clip.x)) << 32) |
                   static_cast<std::uint32_t>(op.clip.y));
    h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.clip.w)) << 32) |
                   static_cast<std::uint32_t>(op.clip.h));
    h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.x)) << 32) |
                   static_cast<std::uint32_t>(op.y));
    h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.w)) << 32) |
                   static_cast<std::uint32_t>(op.h));
    h = Mix(h, (std::uint64_t{op.alpha} << 40) | (std::uint64_t{op.tinted} << 32) |
                   (std::uint64_t{op.color.r} << 24) | (std::uint64_t{op.color.g} << 16) |
                   (std::uint64_t{op.color.b} << 8) | op.color.a);
    op.sig = h;
    ops_.push_back(op);
}

void Renderer::Blit(const Sprite& s, int x, int y, std::uint8_t alpha, const Color* tint) {
    if (alpha == 0 || s.boxW == 0) return;
    // Only the box of its visible pixels: the tiles it marks and the parts it is replayed in.
    const PixelRect outer = clip_;
    const int xa = std::max(outer.x, x + s.boxX), ya = std::max(outer.y, y + s.boxY);
    const int xb = std::min(outer.x + outer.w, x + s.boxX + s.boxW),
              yb = std::min(outer.y + outer.h, y + s.boxY + s.boxH);
    if (xa >= xb || ya >= yb) return;
    clip_ = PixelRect{xa, ya, xb - xa, yb - ya};
    Push(Op{Op::Blit,
            alpha,
            tint != nullptr,
            tint ? *tint : Color{0, 0, 0, 0},
            &s,
            x,
            y,
            s.w,
            s.h,
            {},
            0});
    clip_ = outer;
}

void Renderer::Fill(int x, int y, int w, int h, Color color) {
    Push(Op{Op::Fill, 0, true, color, nullptr, x, y, w, h, {}, 0});
}

// Composes one part of the canvas from every op that covers it, in order, each within its clip.
void Renderer::Replay(const PixelRect& area) {
    for (const Op& op : ops_) {
        // The part of the canvas the op may touch here: the area within its clip.
        const int xa = std::max(area.x, op.clip.x), ya = std::max(area.y, op.clip.y);
        const int xb = std::min(area.x + area.w, op.clip.x + op.clip.w),
                  yb = std::min(area.y + area.h, op.clip.y + op.clip.h);
        if (xa >= xb || ya >= yb || op.x >= xb || op.y >= yb || op.x + op.w <= xa ||
            op.y + op.h <= ya)
            continue;
        const PixelRect r{xa, ya, xb - xa, yb - ya};
        Canvas part{canvas_.px + static_cast<std::ptrdiff_t>(r.y) * canvas_.stride + r.x, r.w, r.h,
                    canvas_.stride};
        switch (op.kind) {
            case Op::Clear:
                for (int y = 0; y < part.h; ++y)
                    std::fill_n(part.px + static_cast<std::ptrdiff_t>(y) * part.stride, part.w,
                                0xFF000000u);
                break;
            case Op::Blit:
                BlitSprite(part, *op.sprite, op.x - r.x, op.y - r.y, op.alpha,
                           op.tinted ? &op.color : nullptr);
                break;
            case Op::Fill:
                FillRect(part, op.x - r.x, op.y - r.y, op.w, op.h, op.color);
                break;
        }
    }
}

PixelRect Renderer::ReplayAndCompare(const PixelRect& r) {
    const std::size_t w = static_cast<std::size_t>(r.w);
    auto row = [&](int y) {
        return canvas_.px + static_cast<std::ptrdiff_t>(r.y + y) * canvas_.stride + r.x;
    };
    // The part as it was. The canvas has mostly left the cache since the frame before (the
    // scaled copy of it went out in between), and its rows are short runs far apart: all of
    // them are asked for first, so that they come together.
    for (int y = 0; y < r.h; ++y) {
        const std::uint32_t* p = row(y);
        for (int x = 0; x < r.w; x += 16) __builtin_prefetch(p + x);
        __builtin_prefetch(p + r.w - 1);
    }
    before_.resize(w * static_cast<std::size_t>(r.h));
    auto was = [&](int y) { return before_.data() + static_cast<std::size_t>(y) * w; };
    for (int y = 0; y < r.h; ++y) std::copy_n(row(y), w, was(y));
    Replay(r);
    // The box of the differing pixels: its first and last rows found from each end, then each
    // row between searched from each end only as far as the box reaches already.
    const std::size_t bytes = w * sizeof(std::uint32_t);
    auto differs = [&](int y) { return std::memcmp(row(y), was(y), bytes) != 0; };
    int y0 = 0, y1 = r.h;
    while (y0 < r.h && !differs(y0)) ++y0;
    if (y0 == r.h) return PixelRect{r.x, r.y, 0, 0};
    while (!differs(y1 - 1)) --y1;
    int x0 = r.w, x1 = 0;
    for (int y = y0; y < y1 && (x0 > 0 || x1 < r.w); ++y) {
        const std::uint32_t* now = row(y);
        const std::uint32_t* before = was(y);
        int x = 0;
        while (x < x0 && now[x] == before[x]) ++x;
        x0 = std::min(x0, x);
        x = r.w;
        while (x > x1 && now[x - 1] == before[x - 1]) --x;
        x1 = std::max(x1, x);
    }
    return PixelRect{r.x + x0, r.y + y0, x1 - x0, y1 - y0};
}

void Renderer::ComposeInto(const Form& form, const MessageBoxView* box, Canvas target) {
    ComposeOn(form, box, target, false);
}

void Renderer::ComposeOn(const Form& form, const MessageBoxView* box, Canvas target, bool trim) {
    ++frame_no_;
    width_ = target.w;
    height_ = target.h;
    canvas_ = target;
    ops_.clear();
    picturesAsked_.at = 0;
    textsAsked_.at = 0;
    clip_ = PixelRect{0, 0, width_, height_};
    const auto& top = form.Children();
    if (top.empty() || !CoversCanvas(*top.front(), -form.X(), -form.Y()))
        Push(Op{Op::Clear, 0, false, Color{0, 0, 0, 0}, nullptr, 0, 0, width_, height_, {}, 0});
    DrawControl(form, -form.X(), -form.Y());
    if (box) DrawBox(*box);
    picturesAsked_.End(frame_no_);
    textsAsked_.End(frame_no_);

    // Each tile's list of ops, hashed in drawing order; a tile whose hash is what it was shows
    // what it showed.
    const int tilesX = (width_ + kTileW - 1) / kTileW, tilesY = (height_ + kTileH - 1) / kTileH;
    // The part of the canvas an op touches: its box within its clip and the canvas.
    const auto touched = [this](const Op& op) {
        const int xa = std::max({0, op.x, op.clip.x}), ya = std::max({0, op.y, op.clip.y});
        const int xb = std::min({width_, op.x + op.w, op.clip.x + op.clip.w}),
                  yb = std::min({height_, op.y + op.h, op.clip.y + op.clip.h});
        return PixelRect{xa, ya, xb - xa, yb - ya};
    };
    // The ops that come first and cover the whole canvas (the backdrop) are in every tile's
    // list at its start: mixed once, into the value every tile starts from.
    std::uint64_t start = 0x84222325CBF29CE4ull;
    std::size_t first = 0;
    for (; first < ops_.size(); ++first) {
        const PixelRect box = touched(ops_[first]);
        if (box.x > 0 || box.y > 0 || box.x + box.w < width_ || box.y + box.h < height_) break;
        start = Mix(start, ops_[first].sig);
    }
    tiles_.assign(static_cast<std::size_t>(tilesX) * tilesY, start);
    for (std::size_t i = first; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        const PixelRect box = touched(op);
        if (box.w <= 0 || box.h <= 0) continue;
        const int xa = box.x, ya = box.y, xb = box.x + box.w, yb = box.y + box.h;
        for (int ty = ya / kTileH; ty <= (yb - 1) / kTileH; ++ty)
            for (int tx = xa / kTileW; tx <= (xb - 1) / kTileW; ++tx) {
                std::uint64_t& t = tiles_[static_cast<std::size_t>(ty) * tilesX + tx];
                t = Mix(t, op.sig);
            }
    }
    const bool whole = !valid_ || wholeFrames_ || drawnOn_.px != target.px ||
                       drawnOn_.w != target.w || drawnOn_.h != target.h ||
                       drawnOn_.stride != target.stride || tilesBefore_.size() != tiles_.size();
    changed_.clear();
    if (whole) {
        changed_.push_back({0, 0, width_, height_});
    } else {
        for (int ty = 0; ty < tilesY; ++ty) {
            const std::size_t row = static_cast<std::size_t>(ty) * tilesX;
            for (int tx = 0; tx < tilesX;) {
                if (tiles_[row + tx] == tilesBefore_[row + tx]) {
                    ++tx;
                    continue;
                }
                const int from = tx;
                while (tx < tilesX && tiles_[row + tx] != tilesBefore_[row + tx]) ++tx;
                const int x = from * kTileW, y = ty * kTileH;
                PixelRect r{x, y, std::min(width_, tx * kTileW) - x,
                            std::min(height_, y + kTileH) - y};
                // The same run as the band above: one taller rectangle.
                bool joined = false;
                for (auto it = changed_.rbegin(); it != changed_.rend() && it->y + it->h >= y;
                     ++it) {
                    if (it->y + it->h == y && it->x == r.x && it->w == r.w) {
                        it->h += r.h;
                        joined = true;
                        break;
                    }
                }
                if (!joined) changed_.push_back(r);
            }
        }
    }
    if (whole || !trim) {
        for (const PixelRect& r : changed_) Replay(r);
    } else {
        for (PixelRect& r : changed_) r = ReplayAndCompare(r);
        std::erase_if(changed_, [](const PixelRect& r) { return r.w <= 0; });
    }
    tilesBefore_.swap(tiles_);
    drawnOn_ = target;
    valid_ = true;
    if (frame_no_ % 16 == 0) Sweep();
}

void Renderer::Compose(const Form& form, const MessageBoxView* box) {
    const int w = static_cast<int>(form.Width()), h = static_cast<int>(form.Height());
    if (w != width_ || h != height_ || frame_.size() != static_cast<std::size_t>(w) * h) {
        width_ = w;
        height_ = h;
        frame_.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
        valid_ = false;
    }
    ComposeOn(form, box, Canvas{frame_.data(), width_, height_, width_}, true);
}

MessageBoxLayout LayoutMessageBox(const std::string& text, FontLibrary* fonts, int windowW,
                                  int windowH) {
    MessageBoxLayout L;
    FontSpec f;
    f.size = kMessageFontSize;
    f.bold = true;
    auto measure = [&](const std::string& s) {
        return fonts ? fonts->Measure(s, f)
                     : std::pair<int, int>{static_cast<int>(s.size()) * 9, 24};
    };
    const int maxText = windowW - 64;
    // A piece of text as wide as a line at most: whole, or shortened in the middle with "…".
    auto fitted = [&](const std::string& piece) {
        if (measure(piece).first <= maxText) return piece;
        const std::u32string cps = DecodeUtf8(piece);
        auto keep = [&](std::size_t n) {  // n code points: the first n / 2 and the last n - n / 2
            std::string s;
            for (std::size_t i = 0; i < n / 2; ++i) s += EncodeUtf8(cps[i]);
            s += "\u2026";
            for (std::size_t i = cps.size() - (n - n / 2); i < cps.size(); ++i)
                s += EncodeUtf8(cps[i]);
            return s;
        };
        std::size_t lo = 0, hi = cps.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (measure(keep(mid)).first <= maxText)
                lo = mid;
            else
                hi = mid - 1;
        }
        return keep(lo);
    };
    // The pieces a line may break before: the words, and in a word too wide for a line (a long
    // path) each part up to and including a slash, glued to the part before it.
    struct Piece {
        std::string text;
        bool glued;
    };
    std::vector<Piece> pieces;
    auto addWord = [&](const std::string& word) {
        if (measure(word).first <= maxText) {
            pieces.push_back({word, false});
            return;
        }
        for (std::size_t from = 0; from < word.size();) {
            const std::size_t slash = word.find('/', from);
            const std::size_t to = slash == std::string::npos ? word.size() : slash + 1;
            pieces.push_back({fitted(word.substr(from, to - from)), from > 0});
            from = to;
        }
    };
    std::string word;
    for (char ch : text) {
        if (ch != ' ') {
            word += ch;
        } else if (!word.empty()) {
            addWord(word);
            word.clear();
        }
    }
    if (!word.empty()) addWord(word);
    // Filled line by line, a new one only where the next piece would not fit.
    std::string line;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const std::string cand = i == 0 ? p.text : line + (p.glued ? "" : " ") + p.text;
        if (i > 0 && measure(cand).first > maxText) {
            L.lines.push_back(line);
            line = p.text;
        } else {
            line = cand;
        }
    }
    if (!line.empty() || L.lines.empty()) L.lines.push_back(line);
    int textW = 0;
    L.lineHeight = measure("Ag").second;
    for (const auto& l : L.lines) textW = std::max(textW, measure(l).first);
    const int pad = 22;
    L.panel.w = std::max(260, textW + 2 * pad);
    L.panel.h = pad + L.lineHeight * static_cast<int>(L.lines.size()) + 16 + 40 + pad;
    L.panel.x = (windowW - L.panel.w) / 2;
    L.panel.y = (windowH - L.panel.h) / 2;
    L.textX = L.panel.x + pad;
    L.textY = L.panel.y + pad;
    L.ok = BoxRect{L.panel.x + (L.panel.w - 100) / 2, L.panel.y + L.panel.h - pad - 40, 100, 40};
    return L;
}

}  // namespace tk
