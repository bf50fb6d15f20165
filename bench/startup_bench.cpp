// Start-up to the first frame: the form with its embedded pictures, the 61 picture files, the
// high-score file, the music track opened by the mixer, the fonts, and one composed frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "game/Startup.h"
#include "toolkit/Render.h"

namespace {

// The virtual machine, but with the real SDL_mixer behind the media player.
class MixerPlatform : public tk::VirtualPlatform {
  public:
    MixerPlatform() : audio_(tk::OpenMixerAudio()) {}
    tk::AudioBackend& Audio() override { return *audio_; }

  private:
    std::unique_ptr<tk::AudioBackend> audio_;
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string folder = std::string(MUNCHFALL_GAME_DIR) + "/";
    std::unique_ptr<TempGameFolder> temp;
    if (!std::filesystem::exists(folder + "music/main.mp3")) {
        temp = std::make_unique<TempGameFolder>();
        folder = temp->Path();
    }
    for (auto _ : state) {
        auto platform = std::make_unique<MixerPlatform>();
        auto fonts = std::make_unique<tk::FontLibrary>(folder, GameFaces());
        auto app = std::make_unique<tk::Application>(*platform, GameInfo().controls);
        app->SetFonts(fonts.get());
        auto game = std::make_unique<Game>(*app);
        game->folder = folder;
        game->localeFolder = std::string(MUNCHFALL_GAME_DIR) + "/locale/";
        StartUp(*game);
        auto renderer = std::make_unique<tk::Renderer>(fonts.get());
        renderer->Compose(game->window, nullptr);
        benchmark::DoNotOptimize(renderer->Frame().data());
        // Tearing down (the audio thread joins) is not start-up.
        state.PauseTiming();
        renderer.reset();
        game.reset();
        app.reset();
        fonts.reset();
        platform.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
