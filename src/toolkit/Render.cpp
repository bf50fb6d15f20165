#include "toolkit/Render.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "toolkit/Text.h"

namespace tk {

namespace {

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

std::uint32_t SampleNearest(const PixelData& s, float fx, float fy) {
    int sx = std::clamp(static_cast<int>(std::floor(fx)), 0, s.width - 1);
    int sy = std::clamp(static_cast<int>(std::floor(fy)), 0, s.height - 1);
    return s.argb[static_cast<std::size_t>(sy) * s.width + sx];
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
    std::unique_ptr<std::uint32_t[]> out(new std::uint32_t[static_cast<std::size_t>(outW) * outH]);
    const float kx = static_cast<float>(src.width) / static_cast<float>(w);
    const float ky = static_cast<float>(src.height) / static_cast<float>(h);
    const double cx = outW / 2.0, cy = outH / 2.0;
    for (int y = 0; y < outH; ++y) {
        std::uint32_t* row = out.get() + static_cast<std::size_t>(y) * outW;
        for (int x = 0; x < outW; ++x) {
            double u = x + 0.5, v = y + 0.5;
            if (rotated) {
                // Inverse of a clockwise turn (y points down), about the box centre.
                double px = u - cx, py = v - cy;
                u = px * c + py * s + w / 2.0;
                v = -px * s + py * c + h / 2.0;
                if (u < 0 || v < 0 || u >= w || v >= h) {
                    row[x] = 0;
                    continue;
                }
            }
            float fx = static_cast<float>(u) * kx, fy = static_cast<float>(v) * ky;
            row[x] = smooth ? SampleLinear(src, fx, fy) : SampleNearest(src, fx, fy);
        }
    }
    return out;
}

std::size_t Renderer::PicKeyHash::operator()(const PicKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.id);
    h ^= std::hash<int>()(k.w * 73856093 ^ k.h * 19349663) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<float>()(k.angle) + (k.smooth ? 0x51ed27 : 0) + (h << 6) + (h >> 2);
    return h;
}

Renderer::Renderer(SDL_Renderer* target, FontLibrary* fonts) : r_(target), fonts_(fonts) {}

Renderer::~Renderer() {
    for (auto& [k, c] : pictures_) SDL_DestroyTexture(c.tex);
    for (auto& [k, c] : texts_) SDL_DestroyTexture(c.tex);
}

const Renderer::Cached* Renderer::Picture(const PixelData& pd, int w, int h, bool smooth,
                                          float angle) {
    PicKey key{pd.id, w, h, smooth, angle};
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        int ow = 0, oh = 0;
        auto px = TransformPixels(pd, w, h, smooth, angle, ow, oh);
        Cached c;
        c.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ow, oh);
        if (c.tex) {
            SDL_UpdateTexture(c.tex, nullptr, px.get(), ow * 4);
            // Fully opaque pictures (the backdrop) are copied, not blended: much cheaper.
            const std::size_t n = static_cast<std::size_t>(ow) * oh;
            bool opaque = true;
            for (std::size_t i = 0; i < n && opaque; ++i) opaque = (px[i] >> 24) == 255;
            c.opaque = opaque;
            SDL_SetTextureBlendMode(c.tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        c.w = ow;
        c.h = oh;
        it = pictures_.emplace(key, c).first;
    }
    it->second.lastUsed = frame_;
    return it->second.tex ? &it->second : nullptr;
}

const Renderer::Cached* Renderer::Text(const std::string& text, const FontSpec& font) {
    if (!fonts_ || text.empty()) return nullptr;
    TextKey key{text, font};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Cached c;
        if (SDL_Surface* s = fonts_->RenderWhite(text, font)) {
            c.tex = SDL_CreateTextureFromSurface(r_, s);
            c.w = s->w;
            c.h = s->h;
            SDL_FreeSurface(s);
            if (c.tex) SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
        }
        it = texts_.emplace(std::move(key), c).first;
    }
    it->second.lastUsed = frame_;
    return it->second.tex ? &it->second : nullptr;
}

void Renderer::DrawPicture(const Bitmap& b, float x, float y, float w, float h, bool smooth,
                           float angle, std::uint8_t alpha) {
    if (b.Empty() || alpha == 0) return;
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    if (iw <= 0 || ih <= 0) return;
    const Cached* c = Picture(*b.Data(), iw, ih, smooth, angle);
    if (!c) return;
    // A rotated picture's box is centred on the control's centre.
    int dx = static_cast<int>(std::lround(x + w / 2.0f - c->w / 2.0f));
    int dy = static_cast<int>(std::lround(y + h / 2.0f - c->h / 2.0f));
    SDL_Rect dst{dx, dy, c->w, c->h};
    if (c->opaque) {
        // A faded opaque picture needs blending after all.
        SDL_SetTextureBlendMode(c->tex, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureAlphaMod(c->tex, alpha);
    SDL_RenderCopy(r_, c->tex, nullptr, &dst);
}

void Renderer::DrawText(const std::string& text, const FontSpec& font, Color color, int x, int y) {
    if (color.a == 0) return;
    const Cached* c = Text(text, font);
    if (!c) return;
    SDL_SetTextureColorMod(c->tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(c->tex, color.a);
    SDL_Rect dst{x, y, c->w, c->h};
    SDL_RenderCopy(r_, c->tex, nullptr, &dst);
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
            if (const Cached* t = Text(l.Text(), l.Font())) {
                int ty = static_cast<int>(std::lround(y + (c.Height() - t->h) / 2.0f));
                if (l.AutoSize()) ty = static_cast<int>(std::lround(y));
                DrawText(l.Text(), l.Font(), l.FontColor(), static_cast<int>(std::lround(x)), ty);
            }
            break;
        }
        case ControlKind::ListBox: {
            const auto& lb = static_cast<const ListBox&>(c);
            float iy = y;
            for (const auto& item : lb.Items()) {
                if (const Cached* t = Text(item.text, item.font)) {
                    int ty = static_cast<int>(std::lround(iy + (lb.ItemHeight() - t->h) / 2.0f));
                    DrawText(item.text, item.font, item.color, static_cast<int>(std::lround(x + 3)),
                             ty);
                }
                iy += lb.ItemHeight();
            }
            break;
        }
        case ControlKind::Container:
            break;
    }
    for (const Control* k : c.Children()) DrawControl(*k, x, y);
}

void Renderer::DrawBox(const MessageBoxView& box) {
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(r_, &ww, &wh);
    MessageBoxLayout L = LayoutMessageBox(box.text, fonts_, ww, wh);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 96);
    SDL_Rect all{0, 0, ww, wh};
    SDL_RenderFillRect(r_, &all);
    SDL_Rect shadow{L.panel.x + 6, L.panel.y + 6, L.panel.w, L.panel.h};
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 110);
    SDL_RenderFillRect(r_, &shadow);
    SDL_Rect panel{L.panel.x, L.panel.y, L.panel.w, L.panel.h};
    SDL_SetRenderDrawColor(r_, 74, 46, 24, 255);
    SDL_RenderFillRect(r_, &panel);
    SDL_Rect inner{panel.x + 4, panel.y + 4, panel.w - 8, panel.h - 8};
    SDL_SetRenderDrawColor(r_, 250, 236, 200, 255);
    SDL_RenderFillRect(r_, &inner);
    FontSpec f;
    f.size = kMessageFontSize;
    f.bold = true;
    for (std::size_t i = 0; i < L.lines.size(); ++i) {
        const Cached* t = Text(L.lines[i], f);
        int x = t ? L.panel.x + (L.panel.w - t->w) / 2 : L.textX;  // centred lines
        DrawText(L.lines[i], f, Color{50, 30, 10, 255}, x,
                 L.textY + static_cast<int>(i) * L.lineHeight);
    }
    SDL_Rect ok{L.ok.x, L.ok.y, L.ok.w, L.ok.h};
    SDL_SetRenderDrawColor(r_, 74, 46, 24, 255);
    SDL_RenderFillRect(r_, &ok);
    SDL_Rect okIn{ok.x + 3, ok.y + 3, ok.w - 6, ok.h - 6};
    if (box.okHot)
        SDL_SetRenderDrawColor(r_, 255, 214, 92, 255);
    else
        SDL_SetRenderDrawColor(r_, 236, 180, 60, 255);
    SDL_RenderFillRect(r_, &okIn);
    if (const Cached* t = Text("OK", f)) {
        DrawText("OK", f, Color{50, 30, 10, 255}, ok.x + (ok.w - t->w) / 2,
                 ok.y + (ok.h - t->h) / 2);
    }
}

void Renderer::Sweep() {
    // Keep what was drawn lately; a picture that changes every tick (a spinning bonus) frees
    // its older angles here.
    const std::uint64_t keep = 4;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.lastUsed + keep < frame_) {
            SDL_DestroyTexture(it->second.tex);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + 120 < frame_) {
            SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Draw(const Form& form, const MessageBoxView* box) {
    ++frame_;
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    DrawControl(form, -form.X(), -form.Y());
    if (box) DrawBox(*box);
    if (frame_ % 16 == 0) Sweep();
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
    const int maxText = windowW - 80;
    // Wrap at spaces only when the line does not fit the window.
    std::string line, word;
    auto flushWord = [&]() {
        if (word.empty()) return;
        std::string cand = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure(cand).first > maxText) {
            L.lines.push_back(line);
            line = word;
        } else {
            line = cand;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ')
            flushWord();
        else
            word += ch;
    }
    flushWord();
    if (!line.empty() || L.lines.empty()) L.lines.push_back(line);
    int textW = 0;
    L.lineHeight = measure("Ag").second;
    for (const auto& l : L.lines) textW = std::max(textW, measure(l).first);
    const int pad = 24;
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
