// Cost of one frame of a round, composed and shown in a real window at 1x, at 2x, fullscreen on
// 1920 x 1080 at 1x and filling it: our renderer and presentation against the careful plain
// SDL way at the same output, on SDL's software renderer and on its default one, for a busy
// scene and for one like a real round. The window benchmarks need a display (run them under
// Xvfb) and are skipped without one. Their times are wall-clock (UseRealTime) with the CPU time
// of the whole process (MeasureProcessCPUTime), so the threads of an OpenGL driver such as
// llvmpipe are counted. Before its loop each plain benchmark compares a frame of its own with
// ours at the same output, and the run ends with an error if they are not the same picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "TestGame.h"
#include "toolkit/Picture.h"
#include "toolkit/Render.h"
#include "toolkit/Text.h"
#include "toolkit/Viewport.h"
#include "toolkit/VirtualPlatform.h"

namespace {

// A round in progress. Busy, a stress scene: 40 items (3 of them spinning bonuses) falling
// 2 px a frame, 20 outlined tags recoloured every frame, the orc, plates, gauges. Real, like a real
// round: 15 items falling 1 to 6 px a frame, one of them a spinning bonus, 2 tags.
enum class Busyness { Busy, Real };
struct RoundScene {
    std::unique_ptr<TempGameFolder> temp;
    std::unique_ptr<TestGame> game;
    std::vector<tk::Image*> items;
    std::vector<tk::Label*> tags;
    int frame = 0;
    Busyness busyness;

    explicit RoundScene(Busyness b = Busyness::Busy) : busyness(b) {
        const bool busy = b == Busyness::Busy;
        const int itemCount = busy ? 40 : 15, bonusCount = busy ? 3 : 1, tagCount = busy ? 20 : 2;
        std::string folder = std::string(MUNCHFALL_GAME_DIR) + "/";
        if (!std::filesystem::exists(folder + "Food/Apple1.png")) {
            temp = std::make_unique<TempGameFolder>();
            folder = temp->Path();
        }
        game = std::make_unique<TestGame>(folder);
        game->Start();
        GameWindow& f = game->window();
        Game& s = game->g();
        f.scoreLabel->SetVisible(true);
        f.timeLabel->SetVisible(true);
        f.scoreLabel->SetText("Счет : 42 Очков");
        f.timeLabel->SetText("Время : 87 сек.");
        for (tk::Control* c :
             {static_cast<tk::Control*>(f.newGameButton), static_cast<tk::Control*>(f.exitButton),
              static_cast<tk::Control*>(f.recordsButton),
              static_cast<tk::Control*>(f.arrowToAutumn)})
            c->SetVisible(false);
        f.orc.head->SetPicture(s.pictures.orc[1][1][1]);
        f.orc.chest->SetPicture(s.pictures.orc[2][1][2]);
        f.orc.feet->SetPicture(s.pictures.orc[3][1][2]);
        f.orc.leftHand->SetPicture(s.pictures.orc[4][1][2]);
        f.orc.rightHand->SetPicture(s.pictures.orc[5][1][2]);
        f.orc.feet->SetPosition(300, 414);
        f.orc.head->SetPosition(300, 233);
        f.orc.chest->SetPosition(300, 308);
        f.orc.leftHand->SetPosition(365, 300);
        f.orc.rightHand->SetPosition(289, 300);
        for (int i = 0; i < itemCount; ++i) {
            auto* im = new tk::Image(f.itemLayer);
            bool bonus = i < bonusCount;
            int type = bonus ? 50 + i : 1 + i % 16;
            float size = bonus ? 80.0f : static_cast<float>(64 + i % 16);
            im->SetSize(size, size);
            im->SetPicture(s.pictures.items[type]);
            im->SetPosition(static_cast<float>((busy ? 15 : 50) * i + 10),
                            static_cast<float>((busy ? 12 : 37) * i - 60));
            im->SetRotationAngle(static_cast<float>(1 + (i * 37) % 359));
            new tk::FadeEffect(im);
            im->Fade()->SetEnabled(i % 5 == 0);
            im->Fade()->SetProgress(0.01f);
            items.push_back(im);
        }
        const char* texts[] = {"+1", "+2 КОМБО X2!", "-10 секунд!", "Магнит!", "+6 КОМБО X3!"};
        for (int i = 0; i < tagCount; ++i) {
            auto* l = new tk::Label(f.tagLayer);
            tk::FontSpec fs;
            fs.size = static_cast<float>(25 + 3 * (i % 3));
            fs.bold = true;
            l->SetFont(fs);
            l->SetAutoSize(true);
            l->SetOutline(true);
            l->SetText(texts[i % 5]);
            l->SetPosition(static_cast<float>(30 * i), static_cast<float>(100 + 15 * i));
            tags.push_back(l);
        }
        s.buffs.slowTime.level = 5.0;
        f.gauges.slowTime->SetY(560);
    }

    // What one tick changes: every item falls, bonuses spin, tags drift and fade.
    void Step() {
        ++frame;
        for (std::size_t i = 0; i < items.size(); ++i) {
            tk::Image* im = items[i];
            // Down by 2 px (busy) or 1 to 6 px (real), from -60 to 600 and round again.
            const float step = busyness == Busyness::Busy ? 2.0f : 1.0f + static_cast<float>(i % 6);
            im->SetY(std::fmod(im->Y() + 60.0f + step, 660.0f) - 60.0f);
            if (i < (busyness == Busyness::Busy ? 3u : 1u))
                im->SetRotationAngle(im->RotationAngle() + 1.0f);
        }
        for (tk::Label* l : tags) {
            l->SetX(l->X() + 0.5f);
            tk::Color c{40, 220, 40, static_cast<std::uint8_t>(255 - (frame * 3) % 240)};
            l->SetFontColor(c);
        }
    }
};

// The careful plain SDL way: every texture made once; a picture whose angle stays from one
// frame to the next turned once into a texture of its own, one that turns every frame turned by
// SDL_RenderCopyEx; opaque pictures copied without blending; each label's text and outline
// blended once into one texture, faded by its alpha modulation. At 1x (the scene centred, bars
// around it) it draws straight into the window; at any other scale into one 800 x 600 target
// texture, which is then drawn once, scaled, into the window (nearest at a whole scale, SDL's
// linear smoothing at a fractional one). The bars are filled every frame: SDL does not promise
// that anything of the frame before survives a present.
class PlainRenderer {
  public:
    PlainRenderer(SDL_Renderer* r, tk::FontLibrary* fonts, const tk::Viewport& v)
        : r_(r), fonts_(fonts), v_(v) {
        if (v.scale != 1) {
            scene_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       v.sceneW, v.sceneH);
            if (scene_) {
                SDL_SetTextureBlendMode(scene_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(scene_, v.scale == std::floor(v.scale)
                                                    ? SDL_ScaleModeNearest
                                                    : SDL_ScaleModeLinear);
            }
        }
    }
    ~PlainRenderer() {
        for (auto& [k, t] : pictures_) SDL_DestroyTexture(t.texture);
        for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
        if (scene_) SDL_DestroyTexture(scene_);
    }
    PlainRenderer(const PlainRenderer&) = delete;
    PlainRenderer& operator=(const PlainRenderer&) = delete;
    // False where the renderer has no target textures for a scale other than 1x.
    bool Ready() const { return v_.scale == 1 || scene_; }

    void Frame(const tk::Form& form) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetViewport(r_, nullptr);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        const SDL_Rect bars[] = {{0, 0, v_.outW, v_.y},
                                 {0, v_.y + v_.h, v_.outW, v_.outH - v_.y - v_.h},
                                 {0, v_.y, v_.x, v_.h},
                                 {v_.x + v_.w, v_.y, v_.outW - v_.x - v_.w, v_.h}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r_, &b);
        // The scene's opaque backdrop covers it whole: it needs no clear. What lies outside
        // the scene (the backdrop is wider, items fall past its foot) is clipped.
        const SDL_Rect scene{0, 0, v_.sceneW, v_.sceneH};
        if (scene_) {
            SDL_SetRenderTarget(r_, scene_);
        } else {
            const SDL_Rect at{v_.x, v_.y, v_.sceneW, v_.sceneH};
            SDL_RenderSetViewport(r_, &at);
        }
        SDL_RenderSetClipRect(r_, &scene);
        Draw(form, -form.X(), -form.Y());
        if (scene_) {
            SDL_SetRenderTarget(r_, nullptr);
            const SDL_Rect dst{v_.x, v_.y, v_.w, v_.h};
            SDL_RenderCopy(r_, scene_, nullptr, &dst);
        } else {
            SDL_RenderSetViewport(r_, nullptr);  // the window whole again (reading it back)
            SDL_RenderSetClipRect(r_, nullptr);
        }
    }

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully opaque: copied, not blended
    };

    static int Nearest(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

    void Draw(const tk::Control& c, float ox, float oy) {
        if (!c.Visible()) return;
        const float x = ox + c.X(), y = oy + c.Y();
        if (c.Kind() == tk::ControlKind::Image) {
            const auto& im = static_cast<const tk::Image&>(c);
            Uint8 a = 255;
            if (im.Fade() && im.Fade()->Enabled())
                a = static_cast<Uint8>(std::lround(255 * (1 - im.Fade()->Progress() / 100)));
            Picture(&c, im.Picture(), x, y, c.Width(), c.Height(), im.Smooth(), im.RotationAngle(),
                    a);
        } else if (c.Kind() == tk::ControlKind::Rect) {
            const auto& rc = static_cast<const tk::Rect&>(c);
            if (rc.Fill() == tk::FillKind::Picture)
                Picture(&c, rc.FillPicture(), x, y, c.Width(), c.Height(), true, 0, 255);
        } else if (c.Kind() == tk::ControlKind::Label) {
            Label(static_cast<const tk::Label&>(c), x, y);
        }
        for (const tk::Control* k : c.Children()) Draw(*k, x, y);
    }

    void Picture(const tk::Control* c, const tk::Bitmap& b, float x, float y, float w, float h,
                 bool smooth, float angle, Uint8 alpha) {
        const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        if (b.Empty() || alpha == 0 || iw <= 0 || ih <= 0) return;
        const auto [seen, first] = angles_.try_emplace(c, angle);
        const bool turnsNow = angle != 0 && (first || seen->second != angle);
        seen->second = angle;
        // Turned once: a picture that keeps its angle.
        const float turnedBy = turnsNow ? 0.0f : angle;
        const auto key = std::make_tuple(b.Data()->id, iw, ih, smooth, turnedBy);
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            int ow = 0, oh = 0;
            auto px = tk::TransformPixels(*b.Data(), iw, ih, smooth, turnedBy, ow, oh);
            it = pictures_.emplace(key, Upload(px.get(), ow, oh)).first;
        }
        const Texture& t = it->second;
        if (!t.texture) return;
        SDL_SetTextureBlendMode(t.texture, t.opaque && alpha == 255 && !turnsNow
                                               ? SDL_BLENDMODE_NONE
                                               : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(t.texture, alpha);
        // A turned picture's box is centred on the control's centre.
        const SDL_Rect dst{Nearest(x + w / 2.0f - t.w / 2.0f), Nearest(y + h / 2.0f - t.h / 2.0f),
                           t.w, t.h};
        if (turnsNow)
            SDL_RenderCopyEx(r_, t.texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopy(r_, t.texture, nullptr, &dst);
    }

    void Label(const tk::Label& l, float x, float y) {
        const tk::Color col = l.FontColor();
        if (col.a == 0 || l.Text().empty()) return;
        const auto key = std::make_tuple(l.Text(), l.Font().size, l.Font().bold, l.Outline(), col.r,
                                         col.g, col.b);
        auto it = texts_.find(key);
        if (it == texts_.end()) it = texts_.emplace(key, MakeText(l)).first;
        const Text& t = it->second;
        if (!t.texture) return;
        int ty = static_cast<int>(std::lround(y + (l.Height() - t.textH) / 2.0f));
        if (l.AutoSize()) ty = static_cast<int>(std::lround(y));
        const int tx = static_cast<int>(std::lround(x));
        SDL_SetTextureAlphaMod(t.texture, col.a);
        const SDL_Rect dst{tx - 1, ty - 1, t.w, t.h};
        SDL_RenderCopy(r_, t.texture, nullptr, &dst);
    }

    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, textH = 0;  // with a pixel of outline all round
    };
    // The label's letters over their outline (grown by a pixel, dark, three quarters opaque),
    // blended once, straight alpha.
    Text MakeText(const tk::Label& l) {
        Text t;
        const tk::PixelData s = fonts_->RenderWhite(l.Text(), l.Font());
        if (s.width <= 0) return t;
        t.w = s.width + 2;
        t.h = s.height + 2;
        t.textH = s.height;
        const tk::Color col = l.FontColor();
        auto cov = [&](int x, int y) -> float {
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
            return static_cast<float>(s.argb[static_cast<std::size_t>(y) * s.width + x] >> 24) /
                   255.0f;
        };
        std::vector<std::uint32_t> out(static_cast<std::size_t>(t.w) * t.h, 0);
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                const int sx = x - 1, sy = y - 1;
                const float text = cov(sx, sy);
                const float line =
                    l.Outline()
                        ? 0.75f * std::max({cov(sx, sy), cov(sx - 1, sy), cov(sx + 1, sy),
                                            cov(sx, sy - 1), cov(sx, sy + 1), cov(sx - 1, sy - 1)})
                        : 0.0f;
                const float a = text + line * (1 - text);
                if (a <= 0) continue;
                auto mix = [&](float fg, float bg) {
                    return static_cast<std::uint32_t>(
                        std::lround((fg * text + bg * line * (1 - text)) / a));
                };
                out[static_cast<std::size_t>(y) * t.w + x] =
                    (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) |
                    (mix(col.r, 40) << 16) | (mix(col.g, 24) << 8) | mix(col.b, 12);
            }
        }
        t.texture = Upload(out.data(), t.w, t.h).texture;
        if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        return t;
    }

    Texture Upload(const std::uint32_t* px, int w, int h) {
        Texture t{SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h),
                  w, h, true};
        if (!t.texture) return t;
        SDL_UpdateTexture(t.texture, nullptr, px, w * 4);
        for (int i = 0; i < w * h && t.opaque; ++i) t.opaque = px[i] >> 24 == 255;
        // Drawn at its own size: only a picture turning now is resampled.
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
        return t;
    }

    SDL_Renderer* r_;
    tk::FontLibrary* fonts_;
    tk::Viewport v_;
    SDL_Texture* scene_ = nullptr;  // the 800 x 600 frame, where it is scaled
    // By picture, size, smoothing and the angle it was turned by.
    std::map<std::tuple<std::uint64_t, int, int, bool, float>, Texture> pictures_;
    std::map<std::tuple<std::string, float, bool, bool, Uint8, Uint8, Uint8>, Text> texts_;
    // Each picture's angle the last time it was drawn: one that stays is turned once.
    std::unordered_map<const tk::Control*, float> angles_;
};

// Composing alone, offscreen: what the renderer itself costs.
void BM_FrameComposeOnly(benchmark::State& state) {
    RoundScene scene;
    tk::Snapshot snap(800, 600, &scene.game->fonts);
    for (auto _ : state) {
        scene.Step();
        snap.Draw(scene.game->window(), nullptr);
    }
}
BENCHMARK(BM_FrameComposeOnly)->Unit(benchmark::kMicrosecond);

// The outputs: a window at 1x, at 2x, and fullscreen on 1920 x 1080 (the scene at 1x, centred).
struct Output {
    int w, h;
    bool fill;  // the scene filling the output at a fractional scale (scaling = "fill")
};
constexpr Output kOutputs[] = {
    {800, 600, false}, {1600, 1200, false}, {1920, 1080, false}, {1920, 1080, true}};

// A real window on the display, or nothing (and the benchmark skipped) without one.
struct Window {
    SDL_Window* window = nullptr;
    explicit Window(const Output& o) {
        // The window's own surface as the game has it: the display's shared memory, not a
        // texture of some renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("munchfall bench", 0, 0, o.w, o.h, SDL_WINDOW_BORDERLESS);
        if (!window) return;
        SDL_ShowWindow(window);
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
    }
    ~Window() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

// Short names for files.
constexpr const char* kOutputTags[] = {"1x", "2x", "fullscreen", "fill"};

const char* OutputLabel(int i) {
    static const char* labels[] = {"window 1x 800x600", "window 2x 1600x1200",
                                   "fullscreen 1920x1080", "fullscreen 1920x1080 fill 1440x1080"};
    return labels[i];
}

// Ours, as the game shows a frame: composed at 800 x 600, the bars painted once, the frame
// scaled by its whole number (or sharp, to fill) into the window's surface where it changed,
// those parts sent.
void BM_FrameOurs(benchmark::State& state) {
    const Output o = kOutputs[state.range(0)];
    const Busyness busyness = state.range(1) ? Busyness::Real : Busyness::Busy;
    state.SetLabel(std::string(OutputLabel(static_cast<int>(state.range(0)))) +
                   (state.range(1) ? ", real round" : ", busy"));
    Window win(o);
    SDL_Surface* out = win.window ? SDL_GetWindowSurface(win.window) : nullptr;
    if (!out || out->format->BytesPerPixel != 4) {
        state.SkipWithError("no display with a 32-bit window surface (run under Xvfb)");
        return;
    }
    RoundScene scene(busyness);
    tk::Renderer composer(&scene.game->fonts);
    const tk::Viewport v = tk::FitViewport(800, 600, out->w, out->h, o.w, o.h, o.fill);
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    SDL_UpdateWindowSurface(win.window);
    tk::FramePresenter presenter;
    std::vector<SDL_Rect> rects;
    double changedArea = 0, sentArea = 0;
    for (auto _ : state) {
        scene.Step();
        composer.Compose(scene.game->window(), nullptr);
        for (const tk::PixelRect& r : composer.Changed()) changedArea += double(r.w) * r.h;
        rects.clear();
        for (const tk::PixelRect& r :
             presenter.Put(composer.Frame().data(), v, static_cast<std::uint32_t*>(out->pixels),
                           out->pitch / 4, &composer.Changed()))
            rects.push_back({r.x, r.y, r.w, r.h});
        for (const SDL_Rect& r : rects) sentArea += double(r.w) * r.h;
        SDL_UpdateWindowSurfaceRects(win.window, rects.data(), static_cast<int>(rects.size()));
    }
    state.counters["changed_share"] = changedArea / state.iterations() / (800.0 * 600.0);
    state.counters["sent_px"] = sentArea / state.iterations();
}
BENCHMARK(BM_FrameOurs)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A frame of a real round at 1x as the game makes it: composed straight into the window's
// surface, its changed parts sent, and then 32 MB written elsewhere. Only composing is timed,
// in the thread's CPU time. In the game a
// frame comes 15.6 ms after the one before, the display server has read the surface in between
// and the caches hold other things: the hot loop above keeps the frame, the backdrop and the
// sprites cached and so times composing far below what it costs in the game.
void BM_FrameIntoWindowCold(benchmark::State& state) {
    const Output o = kOutputs[0];
    Window win(o);
    SDL_Surface* out = win.window ? SDL_GetWindowSurface(win.window) : nullptr;
    if (!out || out->format->BytesPerPixel != 4) {
        state.SkipWithError("no display with a 32-bit window surface (run under Xvfb)");
        return;
    }
    RoundScene scene(Busyness::Real);
    tk::Renderer composer(&scene.game->fonts);
    std::vector<std::uint64_t> other(std::size_t{32} << 17);  // 32 MB
    std::vector<SDL_Rect> rects;
    double changedArea = 0;
    const auto threadCpu = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
    };
    for (auto _ : state) {
        scene.Step();
        const double t0 = threadCpu();
        composer.ComposeInto(scene.game->window(), nullptr,
                             tk::Canvas{static_cast<std::uint32_t*>(out->pixels), 800, 600,
                                        out->pitch / 4});
        state.SetIterationTime(threadCpu() - t0);
        rects.clear();
        for (const tk::PixelRect& r : composer.Changed()) {
            rects.push_back({r.x, r.y, r.w, r.h});
            changedArea += double(r.w) * r.h;
        }
        SDL_UpdateWindowSurfaceRects(win.window, rects.data(), static_cast<int>(rects.size()));
        for (std::size_t i = 0; i < other.size(); i += 8) other[i] += i;
        benchmark::DoNotOptimize(other.data());
    }
    state.counters["changed_share"] = changedArea / state.iterations() / (800.0 * 600.0);
}
BENCHMARK(BM_FrameIntoWindowCold)->Unit(benchmark::kMicrosecond)->UseManualTime();

// How far a frame `b` is from the frame `a` of the same picture, both w x h, shown at `scale`
// output pixels per scene pixel. A pixel differs where a channel of `b` lies more than 48
// outside the range that channel takes in `a` within a scene pixel of it (`reach` output
// pixels each way): smoothing (SDL's linear scaling at fill, SDL_RenderCopyEx turning the
// spinning bonus, the letters' edges) gives values between neighbours, and edges a pixel away
// where the two round a position differently, and neither is another picture. The mean is
// the plain difference per channel, pixel by pixel.
struct Difference {
    double differing;  // share of the scene's pixels
    double mean;       // of 255, over the output
};
Difference Compare(const std::uint32_t* a, const std::uint32_t* b, int w, int h,
                   const tk::Viewport& v) {
    const int reach = static_cast<int>(std::ceil(v.scale));
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
    std::vector<std::uint8_t> far(static_cast<std::size_t>(w) * h, 0);
    std::vector<std::uint8_t> lo(far.size()), hi(far.size());
    double sum = 0;
    for (int sh : {16, 8, 0}) {
        const auto ch = [sh](std::uint32_t p) { return static_cast<int>((p >> sh) & 255); };
        // The channel's least and greatest within reach: across, then down.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int l = 255, g = 0;
                for (int nx = std::max(0, x - reach); nx <= std::min(w - 1, x + reach); ++nx) {
                    l = std::min(l, ch(a[at(nx, y)]));
                    g = std::max(g, ch(a[at(nx, y)]));
                }
                lo[at(x, y)] = static_cast<std::uint8_t>(l);
                hi[at(x, y)] = static_cast<std::uint8_t>(g);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int l = 255, g = 0;
                for (int ny = std::max(0, y - reach); ny <= std::min(h - 1, y + reach); ++ny) {
                    l = std::min<int>(l, lo[at(x, ny)]);
                    g = std::max<int>(g, hi[at(x, ny)]);
                }
                const int v = ch(b[at(x, y)]);
                if (std::max(l - v, v - g) > 48) far[at(x, y)] = 1;
                sum += std::abs(v - ch(a[at(x, y)]));
            }
    }
    const double n = static_cast<double>(w) * h;
    return {static_cast<double>(std::count(far.begin(), far.end(), 1)) / (double(v.w) * v.h),
            sum / (3.0 * n)};
}

// Our frame as the window shows it at the viewport's scale: composed whole, put on black.
std::vector<std::uint32_t> OursAt(RoundScene& scene, const tk::Viewport& v) {
    tk::Renderer ours(&scene.game->fonts);
    ours.Compose(scene.game->window(), nullptr);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(v.outW) * v.outH, 0xFF000000u);
    tk::FramePresenter presenter;
    presenter.Put(ours.Frame().data(), v, out.data(), v.outW);
    return out;
}

const char* SceneName(Busyness b) {
    return b == Busyness::Busy ? "busy" : "real round";
}

// The plain way, on SDL's software renderer (range 1 = 0) or on its default one (= 1; OpenGL
// on Mesa's llvmpipe under Xvfb), for the busy scene (range 2 = 0) or the real round (= 1).
// Before the loop a frame of it is compared with ours at the same output: a different picture
// ends the whole run with an error, its two frames saved. The software renderer's pair is saved
// always: frame-ours-<output>-<scene>.png and frame-plain-... in the working folder.
void BM_FramePlainSdl(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Output o = kOutputs[which];
    const bool software = state.range(1) == 0;
    const Busyness busyness = state.range(2) ? Busyness::Real : Busyness::Busy;
    Window win(o);
    SDL_Renderer* r = nullptr;
    if (win.window) {
        // Naming a driver turns SDL's batching off unless it is asked for.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        r = SDL_CreateRenderer(win.window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    }
    if (!r) {
        state.SkipWithError("no display to open a window on (run under Xvfb)");
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(std::string(OutputLabel(which)) + ", " + SceneName(busyness) + ", " + info.name);
    {
        RoundScene scene(busyness);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        const tk::Viewport v = tk::FitViewport(800, 600, ow, oh, o.w, o.h, o.fill);
        PlainRenderer plain(r, &scene.game->fonts, v);
        if (!plain.Ready()) {
            state.SkipWithError("the renderer has no target textures");
            SDL_DestroyRenderer(r);
            return;
        }
        // The same picture both ways: items spread over the frame, and the plain way's
        // second frame, where the items that keep their angle are already turned once.
        for (int i = 0; i < 90; ++i) scene.Step();
        plain.Frame(scene.game->window());
        scene.Step();
        plain.Frame(scene.game->window());
        std::vector<std::uint32_t> px(static_cast<std::size_t>(ow) * oh);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), ow * 4);
        const std::vector<std::uint32_t> ours = OursAt(scene, v);
        const Difference d = Compare(ours.data(), px.data(), ow, oh, v);
        state.counters["differing_share"] = d.differing;
        state.counters["mean_difference"] = d.mean;
        // Measured: at most 0.04 % of the scene's pixels differ (edges of the letters and of
        // the turned items), the mean at most 2.2 (fill); one item missing is 0.85 %.
        const bool same = d.differing <= 0.0025 && d.mean <= 3;
        if (software || !same) {
            const std::string tag = std::string(kOutputTags[which]) + "-" +
                                    (busyness == Busyness::Busy ? "busy" : "real") +
                                    (software ? "" : "-" + std::string(info.name));
            for (std::uint32_t& p : px) p |= 0xFF000000u;
            tk::SavePng("frame-ours-" + tag + ".png", ow, oh, ours.data());
            tk::SavePng("frame-plain-" + tag + ".png", ow, oh, px.data());
            if (!same) {
                std::fprintf(stderr,
                             "BM_FramePlainSdl: the plain way draws another picture than ours at "
                             "%s, %s, %s: %.2f %% of the pixels differ, mean difference %.2f; "
                             "see frame-ours-%s.png and frame-plain-%s.png\n",
                             OutputLabel(which), SceneName(busyness), info.name, 100 * d.differing,
                             d.mean, tag.c_str(), tag.c_str());
                std::exit(1);
            }
        }
        for (auto _ : state) {
            scene.Step();
            plain.Frame(scene.game->window());
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
}
BENCHMARK(BM_FramePlainSdl)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

namespace {

// The fill path's resampling alone: a whole 800 x 600 frame to 1440 x 1080 (a 1080p screen).
void BM_SharpScaleWholeFrame(benchmark::State& state) {
    std::vector<std::uint32_t> scene(800 * 600);
    for (std::size_t i = 0; i < scene.size(); ++i)
        scene[i] = 0xFF000000u | (static_cast<std::uint32_t>(i) * 2654435761u & 0xFFFFFFu);
    const tk::Viewport v = tk::FitViewport(800, 600, 1920, 1080, 1920, 1080, true);
    tk::SharpScaler sharp;
    sharp.Prepare(v);
    std::vector<std::uint32_t> out(1920 * 1080);
    for (auto _ : state) {
        sharp.Resample(scene.data(), 800, out.data() + v.x, 1920, 0, 0, v.w, v.h);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SharpScaleWholeFrame)->Unit(benchmark::kMicrosecond);

// What a larger output adds to a frame of a real round, alone: 128 ticks composed once, their
// changed parts kept; then, frame after frame, those parts written back into one scene frame
// (as the composer leaves them, just written) and put through the presenter with them, into
// memory of the output's size (no display). At 1x the game composes straight into the window;
// the 1x row is the writing back and a copy, for scale.
void BM_PresentChanged(benchmark::State& state) {
    const Output o = kOutputs[state.range(0)];
    state.SetLabel(OutputLabel(static_cast<int>(state.range(0))));
    RoundScene scene(Busyness::Real);
    tk::Renderer composer(&scene.game->fonts);
    composer.Compose(scene.game->window(), nullptr);  // the first frame is whole
    std::vector<std::uint32_t> frame = composer.Frame();
    struct Tick {
        std::vector<tk::PixelRect> changed;
        std::vector<std::uint32_t> pixels;  // of the changed parts, row after row
    };
    std::vector<Tick> ticks(128);
    double changedArea = 0;
    for (Tick& t : ticks) {
        scene.Step();
        composer.Compose(scene.game->window(), nullptr);
        t.changed = composer.Changed();
        for (const tk::PixelRect& r : t.changed) {
            changedArea += double(r.w) * r.h;
            for (int y = r.y; y < r.y + r.h; ++y) {
                const auto row = composer.Frame().begin() + y * 800 + r.x;
                t.pixels.insert(t.pixels.end(), row, row + r.w);
            }
        }
    }
    const tk::Viewport v = tk::FitViewport(800, 600, o.w, o.h, o.w, o.h, o.fill);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(o.w) * o.h);
    tk::FramePresenter presenter;
    presenter.Put(frame.data(), v, out.data(), o.w);
    std::size_t i = 0;
    double sentArea = 0;
    for (auto _ : state) {
        const Tick& t = ticks[i++ % ticks.size()];
        const std::uint32_t* from = t.pixels.data();
        for (const tk::PixelRect& r : t.changed)
            for (int y = r.y; y < r.y + r.h; ++y, from += r.w)
                std::copy_n(from, r.w, frame.data() + y * 800 + r.x);
        for (const tk::PixelRect& r : presenter.Put(frame.data(), v, out.data(), o.w, &t.changed))
            sentArea += double(r.w) * r.h;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["changed_share"] = changedArea / ticks.size() / (800.0 * 600.0);
    state.counters["sent_px"] = sentArea / state.iterations();
}
BENCHMARK(BM_PresentChanged)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
