// Cost of one frame of a typical round scene: our renderer (cached transformed pictures,
// shaped text) against the plain way (every control scaled and rotated anew each frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "TestGame.h"
#include "toolkit/Render.h"
#include "toolkit/Text.h"
#include "toolkit/VirtualPlatform.h"

namespace {

// A round in progress: 40 items (3 of them spinning bonuses), 20 tags, the orc, plates, gauges.
struct RoundScene {
    std::unique_ptr<TempGameFolder> temp;
    std::unique_ptr<TestGame> game;
    std::vector<tk::Image*> items;
    std::vector<tk::Label*> tags;
    int frame = 0;

    RoundScene() {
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
        for (int i = 0; i < 40; ++i) {
            auto* im = new tk::Image(f.itemLayer);
            bool bonus = i < 3;
            int type = bonus ? 50 + i : 1 + i % 16;
            float size = bonus ? 80.0f : static_cast<float>(64 + i % 16);
            im->SetSize(size, size);
            im->SetPicture(s.items.pictures[type]);
            im->SetPosition(static_cast<float>(15 * i + 10), static_cast<float>(12 * i - 60));
            im->SetRotationAngle(static_cast<float>(1 + (i * 37) % 359));
            new tk::FadeEffect(im);
            im->Fade()->SetEnabled(i % 5 == 0);
            im->Fade()->SetProgress(0.01f);
            items.push_back(im);
        }
        const char* texts[] = {"+1", "+2 КОМБО X2!", "-10 секунд!", "Магнит!", "+6 КОМБО X3!"};
        for (int i = 0; i < 20; ++i) {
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
            im->SetY(std::fmod(im->Y() + 2.0f, 660.0f) - 60.0f);
            if (i < 3) im->SetRotationAngle(im->RotationAngle() + 1.0f);
        }
        for (tk::Label* l : tags) {
            l->SetX(l->X() + 0.5f);
            tk::Color c{40, 220, 40, static_cast<std::uint8_t>(255 - (frame * 3) % 240)};
            l->SetFontColor(c);
        }
    }
};

// The plain way: one SDL_RenderCopyEx per control per frame from the picture's own texture.
class PlainRenderer {
  public:
    PlainRenderer(SDL_Renderer* r, tk::FontLibrary* fonts) : r_(r), fonts_(fonts) {}
    ~PlainRenderer() {
        for (auto& [k, t] : tex_) SDL_DestroyTexture(t);
    }
    void Draw(const tk::Control& c, float ox, float oy) {
        if (!c.Visible()) return;
        float x = ox + c.X(), y = oy + c.Y();
        SDL_FRect dst{x, y, c.Width(), c.Height()};
        if (c.Kind() == tk::ControlKind::Image) {
            const auto& im = static_cast<const tk::Image&>(c);
            if (SDL_Texture* t = Texture(im.Picture(), !im.Smooth())) {
                Uint8 a = 255;
                if (im.Fade() && im.Fade()->Enabled())
                    a = static_cast<Uint8>(255 * (1 - im.Fade()->Progress() / 100));
                SDL_SetTextureAlphaMod(t, a);
                SDL_RenderCopyExF(r_, t, nullptr, &dst, im.RotationAngle(), nullptr, SDL_FLIP_NONE);
            }
        } else if (c.Kind() == tk::ControlKind::Rect) {
            const auto& rc = static_cast<const tk::Rect&>(c);
            if (rc.Fill() == tk::FillKind::Picture)
                if (SDL_Texture* t = Texture(rc.FillPicture(), false))
                    SDL_RenderCopyExF(r_, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
        } else if (c.Kind() == tk::ControlKind::Label) {
            const auto& l = static_cast<const tk::Label&>(c);
            // Text shaped every frame, as a naive label would.
            const tk::PixelData s = fonts_->RenderWhite(l.Text(), l.Font());
            if (s.width > 0) {
                SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STATIC, s.width, s.height);
                SDL_UpdateTexture(t, nullptr, s.argb.data(), s.width * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                tk::Color col = l.FontColor();
                SDL_SetTextureColorMod(t, col.r, col.g, col.b);
                SDL_SetTextureAlphaMod(t, col.a);
                SDL_FRect d{x, y, static_cast<float>(s.width), static_cast<float>(s.height)};
                if (l.Outline()) {
                    SDL_SetTextureColorMod(t, 40, 24, 12);
                    for (auto [ox, oy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}}) {
                        SDL_FRect o{x + ox, y + oy, d.w, d.h};
                        SDL_RenderCopyF(r_, t, nullptr, &o);
                    }
                    SDL_SetTextureColorMod(t, col.r, col.g, col.b);
                }
                SDL_RenderCopyF(r_, t, nullptr, &d);
                SDL_DestroyTexture(t);
            }
        }
        for (const tk::Control* k : c.Children()) Draw(*k, x, y);
    }

  private:
    SDL_Texture* Texture(const tk::Bitmap& b, bool nearest) {
        if (b.Empty()) return nullptr;
        auto key = std::make_pair(b.Data()->id, nearest);
        auto it = tex_.find(key);
        if (it != tex_.end()) return it->second;
        const tk::PixelData& pd = *b.Data();
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           pd.width, pd.height);
        SDL_UpdateTexture(t, nullptr, pd.argb.data(), pd.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        tex_[key] = t;
        return t;
    }
    SDL_Renderer* r_;
    tk::FontLibrary* fonts_;
    std::map<std::pair<std::uint64_t, bool>, SDL_Texture*> tex_;
};

void BM_FrameOurRenderer(benchmark::State& state) {
    RoundScene scene;
    tk::Snapshot snap(800, 600, &scene.game->fonts);
    for (auto _ : state) {
        scene.Step();
        snap.Draw(scene.game->window(), nullptr);
    }
}
BENCHMARK(BM_FrameOurRenderer)->Unit(benchmark::kMicrosecond);

void BM_FramePlainWay(benchmark::State& state) {
    RoundScene scene;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
        PlainRenderer plain(r, &scene.game->fonts);
        for (auto _ : state) {
            scene.Step();
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            plain.Draw(scene.game->window(), 0, 0);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}
BENCHMARK(BM_FramePlainWay)->Unit(benchmark::kMicrosecond);

}  // namespace
