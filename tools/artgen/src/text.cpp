/*
 * Draws a caption whose characters may be spread over two font files. The text is decoded to code
 * points and grouped into runs that share a subset, then each run is encoded again, measured and
 * drawn from left to right into one image. Fonts are opened on first use and cached until the Text
 * object goes away.
 */
#include "text.h"

#include <SDL2/SDL_ttf.h>

#include <stdexcept>

namespace art {

namespace {

// The lead byte gives the sequence length and the top bits, and each following byte adds six more:
// D0 96 gives 0x10, then 0x10 << 6 | 0x16 = U+0416.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

}  // namespace

Text::Text(std::string fontDir) : dir_(std::move(fontDir)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
}

Text::~Text() {
    // The cache owns the fonts, so pointers returned by font() end with this object.
    for (auto& [k, f] : cache_) TTF_CloseFont(f);
}

_TTF_Font* Text::font(const std::string& subset, int size, bool bold, int outline) {
    // The outline is part of the key because it is set on the font itself: a shared handle would
    // change for its other users.
    auto key = std::make_tuple(subset, size, bold, outline);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::string path = dir_ + "/comic-relief-" + subset + (bold ? "-700" : "-400") + "-normal.woff";
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontOutline(f, outline);
    cache_[key] = f;
    return f;
}

Image Text::render(const std::string& utf8, int size, bool bold, Rgba fill, int outline,
                   Rgba outlineColour) {
    // Split into runs that one subset file can draw, latin first.
    std::vector<std::pair<std::string, std::vector<char32_t>>> runs;
    for (char32_t c : decode(utf8)) {
        std::string subset;
        // The order matters: a character present in both files comes from latin.
        for (const char* s : {"latin", "cyrillic"})
            if (TTF_GlyphIsProvided32(font(s, size, bold, 0), c)) {
                subset = s;
                break;
            }
        if (subset.empty())
            throw std::runtime_error("font has no glyph for U+" + std::to_string(c));
        // A space joins whatever run it follows so words keep their kerning.
        if (c == U' ' && !runs.empty()) subset = runs.back().first;
        if (runs.empty() || runs.back().first != subset) runs.push_back({subset, {}});
        runs.back().second.push_back(c);
    }
    int width = 0, height = 0;
    std::vector<int> advances;
    for (auto& [subset, cps] : runs) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font(subset, size, bold, 0), encode(cps).c_str(), &w, &h);
        advances.push_back(w);
        width += w;
        height = std::max(height, h);
    }
    // An empty caption has no runs and gives a square of 2 * outline.
    Image out(width + 2 * outline, height + 2 * outline);
    SDL_Color fc{fill.r, fill.g, fill.b, 255},
        oc{outlineColour.r, outlineColour.g, outlineColour.b, 255};
    // All rings are drawn before any fill, so the ring of one run can't cover the letters of its
    // neighbour. Without an outline only the fill pass runs.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        int pen = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto& [subset, cps] = runs[i];
            TTF_Font* f = font(subset, size, bold, pass == 0 ? outline : 0);
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, encode(cps).c_str(), pass == 0 ? oc : fc);
            if (!s) throw std::runtime_error(std::string("TTF render: ") + TTF_GetError());
            // Outlined glyphs extend `outline` pixels further on each side, so the fill is shifted
            // to sit centred in its ring. With outline 2 and runs 30 and 20 wide, rings start at 0
            // and 30, fills at 2 and 32.
            blit(out, takeSurface(s, "caption \"" + utf8 + "\""), pen + (pass == 0 ? 0 : outline),
                 pass == 0 ? 0 : outline);
            // Both passes step by the plain widths, which keeps them aligned.
            pen += advances[i];
        }
    }
    return out;
}

}  // namespace art
