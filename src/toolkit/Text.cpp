/*
 * Turns a font request into an ordered list of open SDL_ttf fonts, then measures or draws a line
 * of text with them. Fonts takes the files from Chain and opens each at the wanted pixel size;
 * Measure and RenderWhite then have Split cut the text into runs that share a font. Resolved
 * chains and opened fonts stay cached in Impl until the FontLibrary is destroyed, so a font
 * installed later is not noticed for a family already looked up.
 */
#include "toolkit/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef TK_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace tk {

namespace {

bool FileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Asks fontconfig for the best face of a family; returns (family found, file).
// Without fontconfig (the browser) nothing matches, and the chain keeps to the bundled faces.
std::pair<std::string, std::string> FcMatch(const std::string& family, bool bold) {
    std::pair<std::string, std::string> res;
#ifdef TK_NO_FONTCONFIG
    (void)family;
    (void)bold;
#else
    if (!FcInit()) return res;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    // The configuration's rules and the defaults must be applied to the pattern before
    // FcFontMatch, which may then answer with a substitute family.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, pat, &r);
    if (m) {
        FcChar8* fam = nullptr;
        FcChar8* file = nullptr;
        // The strings belong to the matched pattern, so they are copied into res before it is
        // destroyed.
        if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            res.first = reinterpret_cast<const char*>(fam);
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file)
            res.second = reinterpret_cast<const char*>(file);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
#endif
    return res;
}

}  // namespace

struct FontLibrary::Impl {
    struct Face {
        std::string file;
        bool realBold = false;  // the file is a bold face: no synthetic emboldening
    };
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    const std::vector<Face>& Chain(const std::string& family, bool bold);
    TTF_Font* Open(const Face& face, int px, const FontSpec& fs);
    std::vector<TTF_Font*> Fonts(const FontSpec& fs);
    std::vector<Run> Split(const std::string& utf8, const std::vector<TTF_Font*>& fonts);

    // Joined to the face names as it stands, with no separator added between them.
    std::string folder_;
    FontFaces faces_;
    std::map<std::pair<std::string, bool>, std::vector<Face>> chains_;
    // Keyed by file and pixel size but not by style; a null entry records a file that failed to
    // open, so it is not tried again.
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

FontLibrary::FontLibrary(std::string dataFolder, FontFaces faces)
    : impl_(std::make_unique<Impl>()) {
    impl_->folder_ = std::move(dataFolder);
    impl_->faces_ = std::move(faces);
    // SDL_ttf is never shut down here; whoever calls TTF_Quit must do so after this object has
    // closed its fonts.
    if (!TTF_WasInit()) TTF_Init();
}

FontLibrary::~FontLibrary() {
    for (auto& [k, f] : impl_->open_) {
        if (f) TTF_CloseFont(f);
    }
}

const std::vector<FontLibrary::Impl::Face>& FontLibrary::Impl::Chain(const std::string& asked,
                                                                     bool bold) {
    // The default name is filled in before the key is made, so an empty request and the default
    // family share one cache entry.
    const std::string& family = asked.empty() ? faces_.family : asked;
    auto key = std::make_pair(Lower(family), bold);
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;
    std::vector<Face> chain;
    auto [fam, file] = FcMatch(family, bold);
    // Fontconfig offers some face even for an unknown family, so its answer counts only if the
    // name is the one asked for, ignoring case.
    if (!file.empty() && Lower(fam) == key.first && FileExists(file)) {
        chain.push_back({file, bold});
    }
    for (const std::string& own : bold ? faces_.bold : faces_.regular) {
        const std::string p = folder_ + own;
        if (FileExists(p)) chain.push_back({p, bold});
    }
    auto [dfam, dfile] = FcMatch("DejaVu Sans", bold);
    if (!dfile.empty() && FileExists(dfile)) {
        chain.push_back({dfile, Lower(dfam) == "dejavu sans" && bold});
    }
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        // This is the regular face, so it is marked as not bold and a bold request gets synthetic
        // emboldening.
        if (FileExists(p)) chain.push_back({p, false});
    }
    // Map entries do not move when others are added, so the returned reference outlives later
    // lookups.
    return chains_.emplace(key, std::move(chain)).first->second;
}

TTF_Font* FontLibrary::Impl::Open(const Face& face, int px, const FontSpec& fs) {
    auto key = std::make_pair(face.file, px);
    TTF_Font* f;
    auto it = open_.find(key);
    if (it != open_.end()) {
        f = it->second;
    } else {
        f = TTF_OpenFont(face.file.c_str(), px);
        open_.emplace(key, f);
    }
    if (f) {
        int style = TTF_STYLE_NORMAL;
        if (fs.bold && !face.realBold) style |= TTF_STYLE_BOLD;
        // Bold and regular requests can share one open font, so the style is set on every request.
        // It is compared first because setting it flushes SDL_ttf's glyph cache.
        if (TTF_GetFontStyle(f) != style) TTF_SetFontStyle(f, style);
    }
    return f;
}

std::vector<TTF_Font*> FontLibrary::Impl::Fonts(const FontSpec& fs) {
    // SDL_ttf gets a whole pixel size: 12.5 becomes 13, and anything that rounds below 1 becomes
    // 1.
    int px = std::max(1, static_cast<int>(std::lround(fs.size)));
    std::vector<TTF_Font*> fonts;
    for (const Face& face : Chain(fs.family, fs.bold)) {
        if (TTF_Font* f = Open(face, px, fs)) fonts.push_back(f);
    }
    return fonts;
}

// Needs at least one font; the callers return early on an empty list. A character that no font has
// stays with the first one, which draws its missing-glyph shape.
std::vector<FontLibrary::Impl::Run> FontLibrary::Impl::Split(const std::string& utf8,
                                                             const std::vector<TTF_Font*>& fonts) {
    std::vector<Run> runs;
    for (char32_t cp : DecodeUtf8(utf8)) {
        TTF_Font* pick = fonts.front();
        for (TTF_Font* f : fonts) {
            if (TTF_GlyphIsProvided32(f, cp)) {
                pick = f;
                break;
            }
        }
        if (runs.empty() || runs.back().font != pick) runs.push_back({pick, {}});
        runs.back().text += EncodeUtf8(cp);
    }
    return runs;
}

std::pair<int, int> FontLibrary::Measure(const std::string& utf8, const FontSpec& fs) {
    auto fonts = impl_->Fonts(fs);
    if (fonts.empty()) return {0, 0};
    int w = 0;
    // The line height is the first font's alone, even if a fallback font in the text is taller;
    // empty text thus has width 0 but a full height.
    int h = TTF_FontHeight(fonts.front());
    for (const Impl::Run& r : impl_->Split(utf8, fonts)) {
        int rw = 0, rh = 0;
        TTF_SizeUTF8(r.font, r.text.c_str(), &rw, &rh);
        w += rw;
    }
    return {w, h};
}

PixelData FontLibrary::RenderWhite(const std::string& utf8, const FontSpec& fs) {
    PixelData px;
    auto fonts = impl_->Fonts(fs);
    if (fonts.empty() || utf8.empty()) return px;
    auto [w, h] = Measure(utf8, fs);
    if (w <= 0 || h <= 0) return px;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return px;
    SDL_FillRect(out, nullptr, 0);
    const int ascent = TTF_FontAscent(fonts.front());
    int x = 0;
    for (const Impl::Run& r : impl_->Split(utf8, fonts)) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        // Puts all runs on one baseline: with a first-font ascent of 15, a run whose ascent is 12
        // starts at y = 3. A run with a greater ascent starts above 0 and loses its top rows.
        SDL_Rect dst{x, ascent - TTF_FontAscent(r.font), s->w, s->h};
        SDL_BlitSurface(s, nullptr, out, &dst);
        // A run that failed to render was skipped above and takes up no width.
        x += s->w;
        SDL_FreeSurface(s);
    }
    if (fs.underline) {
        // Thickness grows with the size: 14 gives 1 pixel, 28 gives 2. The line sits about a tenth
        // of the size below the baseline, moved up where it would leave the image.
        int thick = std::max(1, static_cast<int>(std::lround(fs.size / 14.0f)));
        int y = std::min(h - thick, ascent + std::max(1, static_cast<int>(fs.size / 10.0f)));
        SDL_Rect line{0, y, w, thick};
        SDL_FillRect(out, &line, 0xFFFFFFFFu);
    }
    px.width = w;
    px.height = h;
    px.argb.resize(static_cast<std::size_t>(w) * h);
    SDL_LockSurface(out);
    // Copied row by row because the surface's pitch may be larger than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(px.argb.data() + static_cast<std::size_t>(y) * w,
                    static_cast<const unsigned char*>(out->pixels) + y * out->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(out);
    SDL_FreeSurface(out);
    return px;
}

// Keeps text order and repeats; with no font at all, every character is reported.
std::u32string FontLibrary::MissingGlyphs(const std::string& utf8, const FontSpec& fs) {
    auto fonts = impl_->Fonts(fs);
    std::u32string missing;
    for (char32_t cp : DecodeUtf8(utf8)) {
        bool found = false;
        for (TTF_Font* f : fonts) {
            if (TTF_GlyphIsProvided32(f, cp)) {
                found = true;
                break;
            }
        }
        if (!found) missing.push_back(cp);
    }
    return missing;
}

std::vector<std::string> FontLibrary::ChainFiles(const FontSpec& fs) {
    std::vector<std::string> v;
    for (const Impl::Face& f : impl_->Chain(fs.family, fs.bold)) v.push_back(f.file);
    return v;
}

}  // namespace tk
