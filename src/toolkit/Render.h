#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "toolkit/Modal.h"
#include "toolkit/Scene.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace tk {

class FontLibrary;

// Draws the scene tree with an SDL renderer (the software one). Each picture is scaled and
// rotated once into a cached texture and reused until its picture, size or angle changes, so
// a frame is plain blits. Text is shaped once per text and font and tinted at draw time.
class Renderer {
  public:
    Renderer(SDL_Renderer* target, FontLibrary* fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws the whole scene, then the message box if one is given. Does not present.
    void Draw(const Form& form, const MessageBoxView* box);

    std::size_t CachedTextures() const { return pictures_.size() + texts_.size(); }

  private:
    struct PicKey {
        std::uint64_t id;
        int w, h;
        bool smooth;
        float angle;
        bool operator==(const PicKey&) const = default;
    };
    struct PicKeyHash {
        std::size_t operator()(const PicKey& k) const;
    };
    struct Cached {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;            // texture size
        std::uint64_t lastUsed = 0;  // frame number
        bool opaque = false;         // every pixel has alpha 255
    };
    struct TextKey {
        std::string text;
        FontSpec font;
        bool operator<(const TextKey& o) const {
            return std::tie(text, font.family, font.size, font.bold, font.underline) <
                   std::tie(o.text, o.font.family, o.font.size, o.font.bold, o.font.underline);
        }
    };

    void DrawControl(const Control& c, float ox, float oy);
    void DrawPicture(const Bitmap& b, float x, float y, float w, float h, bool smooth, float angle,
                     std::uint8_t alpha);
    void DrawText(const std::string& text, const FontSpec& font, Color color, int x, int y);
    const Cached* Picture(const PixelData& pd, int w, int h, bool smooth, float angle);
    const Cached* Text(const std::string& text, const FontSpec& font);
    void DrawBox(const MessageBoxView& box);
    void Sweep();

    SDL_Renderer* r_;
    FontLibrary* fonts_;
    std::uint64_t frame_ = 0;
    std::unordered_map<PicKey, Cached, PicKeyHash> pictures_;
    std::map<TextKey, Cached> texts_;
};

// Scales (and rotates about the centre, clockwise degrees) straight-alpha ARGB pixels into a
// new buffer of the rotated bounding box; the box's size is returned in outW/outH.
std::unique_ptr<std::uint32_t[]> TransformPixels(const PixelData& src, int w, int h, bool smooth,
                                                 float angle, int& outW, int& outH);

}  // namespace tk
