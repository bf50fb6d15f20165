// Cost of one frame of a typical round scene, composed and shown in a real window at 1x, at 2x
// and fullscreen on 1920 x 1080: our renderer and presentation against the careful plain SDL
// way at the same output size, on SDL's software renderer and on its default one. The window
// benchmarks need a display (run them under Xvfb) and are skipped without one. Their times are
// wall-clock (UseRealTime) with the CPU time of the whole process (MeasureProcessCPUTime), so
// the threads of an OpenGL driver such as llvmpipe are counted. Before the loops one frame of
// each way is saved (frame-ours.bmp, frame-plain.bmp in the working folder) and compared.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "TestGame.h"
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
        f.orc.head->SetPicture(s.orc.pictures[1][1][1]);
        f.orc.chest->SetPicture(s.orc.pictures[2][1][2]);
        f.orc.feet->SetPicture(s.orc.pictures[3][1][2]);
        f.orc.leftHand->SetPicture(s.orc.pictures[4][1][2]);
        f.orc.rightHand->SetPicture(s.orc.pictures[5][1][2]);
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
            im->SetPicture(s.items.pictures[type]);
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

// The careful plain SDL way, at an output scale with the scene placed at (ox, oy): every texture
// made once; each picture scaled once to the size it is drawn at, turned by SDL_RenderCopyEx;
// each label's text and outline blended once into one texture, faded by its alpha modulation.
class PlainRenderer {
  public:
    PlainRenderer(SDL_Renderer* r, tk::FontLibrary* fonts, int scale, int ox, int oy)
        : r_(r), fonts_(fonts), scale_(scale), ox_(ox), oy_(oy) {}
    ~PlainRenderer() {
        for (auto& [k, t] : pictures_) SDL_DestroyTexture(t);
        for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    }
    PlainRenderer(const PlainRenderer&) = delete;
    PlainRenderer& operator=(const PlainRenderer&) = delete;

    void Frame(const tk::Form& form) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        Draw(form, -form.X(), -form.Y());
    }

  private:
    SDL_Rect Place(float x, float y, int w, int h) const {
        return {ox_ + static_cast<int>(std::floor(x * scale_ + 0.5f)),
                oy_ + static_cast<int>(std::floor(y * scale_ + 0.5f)), w, h};
    }
    void Draw(const tk::Control& c, float ox, float oy) {
        if (!c.Visible()) return;
        const float x = ox + c.X(), y = oy + c.Y();
        if (c.Kind() == tk::ControlKind::Image) {
            const auto& im = static_cast<const tk::Image&>(c);
            Uint8 a = 255;
            if (im.Fade() && im.Fade()->Enabled())
                a = static_cast<Uint8>(std::lround(255 * (1 - im.Fade()->Progress() / 100)));
            Picture(im.Picture(), x, y, c.Width(), c.Height(), im.Smooth(), im.RotationAngle(), a);
        } else if (c.Kind() == tk::ControlKind::Rect) {
            const auto& rc = static_cast<const tk::Rect&>(c);
            if (rc.Fill() == tk::FillKind::Picture)
                Picture(rc.FillPicture(), x, y, c.Width(), c.Height(), true, 0, 255);
        } else if (c.Kind() == tk::ControlKind::Label) {
            Label(static_cast<const tk::Label&>(c), x, y);
        }
        for (const tk::Control* k : c.Children()) Draw(*k, x, y);
    }

    void Picture(const tk::Bitmap& b, float x, float y, float w, float h, bool smooth, float angle,
                 Uint8 alpha) {
        const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        if (b.Empty() || alpha == 0 || iw <= 0 || ih <= 0) return;
        const auto key = std::make_tuple(b.Data()->id, iw, ih, smooth);
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            // Scaled once to its size in the output, never again.
            int ow = 0, oh = 0;
            auto px =
                tk::TransformPixels(*b.Data(), iw * scale_, ih * scale_, smooth, 0.0f, ow, oh);
            it = pictures_.emplace(key, Upload(px.get(), ow, oh)).first;
        }
        SDL_SetTextureAlphaMod(it->second, alpha);
        const SDL_Rect dst = Place(x, y, iw * scale_, ih * scale_);
        SDL_RenderCopyEx(r_, it->second, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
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
        const SDL_Rect dst = Place(static_cast<float>(tx - 1), static_cast<float>(ty - 1),
                                   t.w * scale_, t.h * scale_);
        SDL_RenderCopy(r_, t.texture, nullptr, &dst);
    }

    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, textH = 0;  // with a pixel of outline all round
    };
    // The label's letters over their outline (grown by a pixel, dark, three quarters opaque),
    // blended once, straight alpha, scaled to the output once.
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
        tk::PixelData out;
        out.width = t.w;
        out.height = t.h;
        out.argb.assign(static_cast<std::size_t>(t.w) * t.h, 0);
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
                out.argb[static_cast<std::size_t>(y) * t.w + x] =
                    (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) |
                    (mix(col.r, 40) << 16) | (mix(col.g, 24) << 8) | mix(col.b, 12);
            }
        }
        int ow = 0, oh = 0;
        auto px = tk::TransformPixels(out, t.w * scale_, t.h * scale_, false, 0.0f, ow, oh);
        t.texture = Upload(px.get(), ow, oh);
        return t;
    }

    SDL_Texture* Upload(const std::uint32_t* px, int w, int h) {
        SDL_Texture* t =
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, px, w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Drawn at its own size: only a turned picture is resampled.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    SDL_Renderer* r_;
    tk::FontLibrary* fonts_;
    int scale_, ox_, oy_;
    std::map<std::tuple<std::uint64_t, int, int, bool>, SDL_Texture*> pictures_;
    std::map<std::tuple<std::string, float, bool, bool, Uint8, Uint8, Uint8>, Text> texts_;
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
// The plain way draws the first three; fill is ours only.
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

// Pixels of two 800 x 600 frames whose colour differs by more than a step in any channel, and
// the mean difference per channel.
std::pair<double, double> Difference(const std::uint32_t* a, const std::uint32_t* b, int n) {
    long far = 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        int worst = 0;
        for (int sh : {16, 8, 0}) {
            const int d = std::abs(static_cast<int>((a[i] >> sh) & 255) -
                                   static_cast<int>((b[i] >> sh) & 255));
            worst = std::max(worst, d);
            sum += d;
        }
        if (worst > 48) ++far;
    }
    return {static_cast<double>(far) / n, sum / (3.0 * n)};
}

void SaveBmp(const std::uint32_t* px, int w, int h, int pitch, const char* path) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(px), w, h,
                                                            32, pitch, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SaveBMP(s, path);
        SDL_FreeSurface(s);
    }
}

// The plain way, on SDL's software renderer (range 1 = 0) or on its default one (= 1; OpenGL
// on Mesa's llvmpipe under Xvfb).
void BM_FramePlainSdl(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Output o = kOutputs[which];
    const bool software = state.range(1) == 0;
    state.SetLabel(std::string(OutputLabel(which)) + (software ? ", software" : ", default"));
    Window win(o);
    SDL_Renderer* r = nullptr;
    if (win.window) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "");
        r = SDL_CreateRenderer(win.window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    }
    if (!r) {
        state.SkipWithError("no display to open a window on (run under Xvfb)");
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(std::string(OutputLabel(which)) + ", " + info.name);
    {
        RoundScene scene;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        const tk::Viewport v = tk::FitViewport(800, 600, ow, oh, o.w, o.h);
        PlainRenderer plain(r, &scene.game->fonts, static_cast<int>(v.scale), v.x, v.y);
        if (which == 0 && software) {
            // Both ways draw the same scene: one frame of each, saved and compared.
            for (int i = 0; i < 90; ++i) scene.Step();  // items spread over the picture
            tk::Renderer ours(&scene.game->fonts);
            ours.Compose(scene.game->window(), nullptr);
            plain.Frame(scene.game->window());
            std::vector<std::uint32_t> px(800 * 600);
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 800 * 4);
            SaveBmp(ours.Frame().data(), 800, 600, 800 * 4, "frame-ours.bmp");
            SaveBmp(px.data(), 800, 600, 800 * 4, "frame-plain.bmp");
            const auto [far, mean] = Difference(ours.Frame().data(), px.data(), 800 * 600);
            state.counters["differing_share"] = far;
            state.counters["mean_difference"] = mean;
            if (far > 0.03 || mean > 4) {
                state.SkipWithError("the two ways do not draw the same scene");
                SDL_DestroyRenderer(r);
                return;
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
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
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

}  // namespace
