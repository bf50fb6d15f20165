#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "toolkit/Modal.h"
#include "toolkit/Scene.h"
#include "toolkit/Viewport.h"

namespace tk {

class FontLibrary;

// A picture ready to be blended: premultiplied ARGB, with each row cut into runs of fully
// opaque pixels (copied) and of partly transparent ones (blended); fully transparent pixels
// are in no run and cost nothing. Pixel art is almost all opaque runs.
struct Sprite {
    struct Run {
        std::int32_t x, len;
        bool opaque;
    };
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // premultiplied ARGB8888
    std::vector<Run> runs;          // all rows' runs, row by row
    std::vector<std::uint32_t>
        rowRuns;            // h + 1 entries: row y's runs are [rowRuns[y], rowRuns[y+1])
    bool opaque = false;    // every pixel fully opaque
    std::uint64_t uid = 0;  // which of a renderer's cached sprites this is (its pixels)
    // The box of its pixels that are not fully transparent, in sprite pixels (empty if none):
    // a turned or padded picture is mostly clear, and what lies outside this never changes
    // the canvas.
    int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
};

// Premultiplied ARGB pixels in memory (the frame being composed).
struct Canvas {
    std::uint32_t* px;
    int w, h;
    int stride;  // pixels from one row to the next
};

// Blends a sprite at (x, y), clipped to the canvas. `alpha` scales its opacity; with `tint` the
// sprite's colour is multiplied by it (white text becomes coloured text).
void BlitSprite(Canvas& c, const Sprite& s, int x, int y, std::uint8_t alpha,
                const Color* tint = nullptr);
// Blends a plain colour (straight alpha) over a rectangle.
void FillRect(Canvas& c, int x, int y, int w, int h, Color color);

// Draws the scene tree. Every picture is scaled and rotated once into a cached sprite, reused
// until its picture, size or angle changes; text is shaped once per text and font and tinted
// when blended. The frame is composed in memory by our own blender, and kept: the scene is
// walked every frame into a list of what is drawn where, and only the 16 x 8 tiles whose list
// changed (something moved into, out of or changed in them) are composed again, each from
// everything that covers it, in order, so that its pixels are what a whole redraw gives.
class Renderer {
  public:
    explicit Renderer(FontLibrary* fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Composes the whole scene (and the message box if one is given) into memory: the frame
    // is then in Frame().
    void Compose(const Form& form, const MessageBoxView* box);
    // Composes straight into pixels the caller owns (a locked window texture), as large as the
    // form.
    void ComposeInto(const Form& form, const MessageBoxView* box, Canvas target);
    const std::vector<std::uint32_t>& Frame() const { return frame_; }
    // The parts of the frame the last Compose or ComposeInto drew anew, in scene pixels; the
    // rest is as the frame before left it. After Compose, each part is cut down to the box of
    // the pixels that differ from the frame before (parts that came out the same are left out):
    // that frame is scaled to be shown, and scaling and sending pixels that came out the same
    // cost more than comparing them.
    const std::vector<PixelRect>& Changed() const { return changed_; }
    // The next frame is drawn whole (its target was painted over).
    void Invalidate() { valid_ = false; }
    // Every frame drawn whole, as if nothing were kept (to compare the two ways).
    void SetWholeFrames(bool whole) { wholeFrames_ = whole; }
    // Scene pixels: narrow, so that a falling item marks little more than itself.
    static constexpr int kTileW = 16, kTileH = 8;

    std::size_t CachedSprites() const { return pictures_.size() + texts_.size(); }
    // Memory held by the cached pictures (their pixels and runs).
    std::size_t CachedPictureBytes() const { return pictureBytes_; }
    // A picture not drawn for this many frames is dropped: more than a full turn of a bonus
    // spinning a degree a tick, so all its turns stay.
    static constexpr std::uint64_t kKeepPictureFrames = 400;
    // Past this the pictures unused longest are dropped first.
    static constexpr std::size_t kPictureBudgetBytes = std::size_t{48} << 20;
    // Pictures scaled and texts shaped since the renderer was made: a frame drawn wholly from
    // the cache adds none.
    std::uint64_t SpritesMade() const { return made_; }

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
        Sprite sprite;
        Sprite outline;  // text only: the letters grown by a pixel, made on demand
        bool hasOutline = false;
        std::uint64_t lastUsed = 0;  // frame number
        std::size_t bytes = 0;       // pictures only: what the sprite holds
    };
    struct Grown {
        PixelData px;                    // the picture 8 times larger (GrowPixelArt)
        std::vector<std::uint32_t> rim;  // RimColours of the picture, commonest first
        std::uint64_t lastUsed = 0;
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
    const Sprite* Picture(const PixelData& pd, int w, int h, bool smooth, float angle);
    Cached& MakePicture(const PixelData& pd, const PicKey& key);
    // What a frame asked a cache for, in order, with the entries it got. Most frames ask for
    // what the frame before asked for, in the same order: the entry at the same place is tried
    // first, without the cache's lookup (its nodes are far apart in memory, and a lookup is a
    // few trips there). The entries listed are the cache's, whose nodes stay where they are.
    template <class Key>
    struct AskedInOrder {
        struct Asked {
            Key key;
            Cached* entry;
        };
        std::vector<Asked> list;
        std::size_t at = 0;  // the next place this frame

        // The entry at this place if `same` takes its key, else nullptr.
        template <class Same>
        Cached* AtPlace(const Same& same) {
            return at < list.size() && same(list[at].key) ? list[at++].entry : nullptr;
        }
        // What was looked up instead, at this place; what held it was drawn the frame before.
        void Put(Key key, Cached* entry, std::uint64_t frame) {
            if (at < list.size()) {
                Cached* was = list[at].entry;
                was->lastUsed = std::max(was->lastUsed, frame - 1);
                list[at] = Asked{std::move(key), entry};
            } else {
                list.push_back(Asked{std::move(key), entry});
            }
            ++at;
        }
        // The frame has asked for all it draws: what the frame before asked for past that
        // was drawn then.
        void End(std::uint64_t frame) {
            for (std::size_t i = at; i < list.size(); ++i)
                list[i].entry->lastUsed = std::max(list[i].entry->lastUsed, frame - 1);
            list.resize(at);
        }
        // Before a sweep: this frame's entries, got without a lookup, were drawn now.
        void MarkUsed(std::uint64_t frame) {
            for (const Asked& a : list) a.entry->lastUsed = frame;
        }
    };
    AskedInOrder<PicKey> picturesAsked_;  // the angle as asked, unrounded
    // Turns of a spinning picture made at once, ahead of the one drawn.
    static constexpr int kTurnsMadeAhead = 8;
    Cached* TextEntry(const std::string& text, const FontSpec& font);
    const Sprite* Text(const std::string& text, const FontSpec& font);
    const Sprite* TextOutline(const std::string& text, const FontSpec& font);
    void DrawBox(const MessageBoxView& box);
    void DrawPlate(int x, int y, int w, int h, Color color);
    // A list line as it is drawn in `room` px: whole where it fits, else shortened with "…"
    // before the end it keeps in view.
    const std::string& FittedLine(const ListBox::Item& item, int room);
    static constexpr int kListIndent = 3;  // px between the box's edges and its lines
    void Sweep();
    // What one frame draws, in order: the list the tiles are compared by and composed from.
    struct Op {
        enum Kind : std::uint8_t { Clear, Blit, Fill } kind;
        std::uint8_t alpha;  // Blit: the sprite's opacity
        bool tinted;         // Blit: coloured by `color`; Fill: `color` is the fill
        Color color;
        const Sprite* sprite;
        int x, y, w, h;  // where, on the canvas (w, h: the sprite's or the fill's)
        PixelRect clip;  // what of the canvas it may touch
        std::uint64_t sig;
    };
    void Blit(const Sprite& s, int x, int y, std::uint8_t alpha, const Color* tint = nullptr);
    void Fill(int x, int y, int w, int h, Color color);
    void Push(Op op);
    void Replay(const PixelRect& r);
    // ComposeInto; with `trim`, the changed parts cut down to what differs (see Changed).
    void ComposeOn(const Form& form, const MessageBoxView* box, Canvas target, bool trim);
    // Replays r and returns the box of its pixels that differ from what they were (empty if none).
    PixelRect ReplayAndCompare(const PixelRect& r);

    FontLibrary* fonts_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> frame_;
    Canvas canvas_{nullptr, 0, 0, 0};
    bool CoversCanvas(const Control& c, float ox, float oy);
    std::uint64_t frame_no_ = 0;
    std::uint64_t made_ = 0;
    std::uint64_t nextUid_ = 0;
    std::vector<Op> ops_;
    PixelRect clip_{0, 0, 0, 0};  // the clip of the ops drawn now (a list's box)
    std::vector<std::uint64_t> tiles_, tilesBefore_;  // each tile's list, hashed
    bool valid_ = false;                              // the target holds the last frame
    bool wholeFrames_ = false;
    Canvas drawnOn_{nullptr, 0, 0, 0};
    std::vector<PixelRect> changed_;
    std::vector<std::uint32_t> before_;  // a part's pixels before it is composed again
    std::size_t pictureBytes_ = 0;
    std::unordered_map<PicKey, Cached, PicKeyHash> pictures_;
    std::unordered_map<std::uint64_t, Grown> grown_;  // by picture id
    std::map<TextKey, Cached> texts_;
    AskedInOrder<TextKey> textsAsked_;
    std::map<TextKey, std::string> fitted_;  // shortened list lines, by line, room and end kept
};

// Scales (and rotates about the centre, clockwise degrees) straight-alpha ARGB pixels into a
// new buffer of the rotated bounding box; the box's size is returned in outW/outH.
std::unique_ptr<std::uint32_t[]> TransformPixels(const PixelData& src, int w, int h, bool smooth,
                                                 float angle, int& outW, int& outH);

// Pixel art grown 8 times by three passes of an edge-aware doubling (Scale2x): corners where
// two equal neighbours meet are filled, so a diagonal staircase becomes a solid band. A picture
// turned from this copy, sampled nearest at the size it is shown, keeps its outline closed at
// every angle and uses no colour the picture does not have. Fully transparent pixels all count
// as one colour.
PixelData GrowPixelArt(const PixelData& src);
// The colours of a picture's rim: its opaque pixels that touch a clear one (or the edge) side by
// side. Pixel art outlines its silhouette in them.
std::vector<std::uint32_t> RimColours(const PixelData& src);
// Mends a turned picture's silhouette (straight ARGB, w x h): an opaque pixel beside a clear one
// that is not in a rim colour takes the rim colour of a neighbour (else the commonest rim
// colour), so the outline of the unturned picture stays closed around the turned one.
void CloseRim(std::uint32_t* px, int w, int h, const std::vector<std::uint32_t>& rim);
// The most pixels a grown copy may have: larger pictures turn straight from their own pixels.
constexpr std::size_t kMaxGrownPixels = std::size_t{4096} * 4096;

// The angle a turned picture is cached under: a whole number of steps in [0, 360), clockwise.
// Pixel art turns by the step: a lap of a spinning bonus is 120 sprites, and a step moves its
// rim by about two pixels. Smooth pictures keep their exact angle, brought into [0, 360).
constexpr float kTurnStepDegrees = 3.0f;
float TurnCacheAngle(float angle, bool smooth);

// Premultiplies straight-alpha pixels into a sprite and finds its visible spans.
Sprite MakeSprite(const std::uint32_t* straight, int w, int h);

}  // namespace tk
