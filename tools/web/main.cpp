// Munchfall in the browser: the desktop game's start-up, with the page's canvas for a window.
// The page (tools/web/index.html) preloads the game folder to /game/, copies the player's
// folder ($HOME, with settings.toml and Records.dat) from the browser's storage before this
// starts, and scales the canvas to the browser window; the scene is always drawn at 1x.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "appinfo/GameInfo.h"
#include "common/Texts.h"
#include "game/Game.h"
#include "game/Startup.h"
#include "toolkit/SdlPlatform.h"
#include "toolkit/Settings.h"
#include "toolkit/Text.h"

namespace {

// The game folder the page preloads; it is read-only, so that Records.dat goes to the player's
// data folder, which the page keeps.
constexpr const char* kGameFolder = "/game/";

}  // namespace

// The page's own functions (index.html).
EM_JS(void, PageShowFailure, (const char* message), {
    if (Module.showFailure) Module.showFailure(UTF8ToString(message));
});
EM_JS(void, PageGameStarted, (), {
    if (Module.gameStarted) Module.gameStarted();
});

namespace {

// A failure before the first frame: said on the page in place of the canvas.
void ShowFailure(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", Texts::kWindowCaption, message.c_str());
    PageShowFailure(message.c_str());
}

}  // namespace

int main() {
    try {
        tk::SdlPlatform platform(GameInfo(), Texts::kWindowCaption, kSceneWidth, kSceneHeight);
        const std::string settingsPath = tk::SettingsPath(GameInfo());
        const tk::Settings settings = settingsPath.empty()
                                          ? tk::DefaultSettings(GameInfo())
                                          : tk::LoadSettings(settingsPath, GameInfo(), std::cerr);
        platform.SetKeyBindings(tk::KeyBindings(GameInfo().controls, settings.keys));
        // The canvas stays at the scene's own size; the page scales it.
        tk::Settings display = settings;
        display.windowScale = 1;
        display.fullscreen = false;
        platform.ApplyDisplaySettings(display);
        tk::FontLibrary fonts(kGameFolder, GameFaces());
        platform.SetFonts(&fonts);
        tk::Application app(platform, GameInfo().controls);
        app.SetFonts(&fonts);
        app.SetMinFrameInterval(tk::kTimerResolutionUs);
        Game game(app);
        game.folder = kGameFolder;
        game.installed = true;
        game.settings = settings;
        // The catalogues are preloaded with the rest; the language is the settings' or else the
        // browser's (emscripten gives LANG from the browser's first language).
        game.localeFolder = std::string(kGameFolder) + "locale/";
        if (const std::optional<Language> l = LanguageOfCode(settings.language))
            game.language = *l;
        else
            game.language = DesktopLanguage();
        game.settingsChanged = [&settingsPath](const tk::Settings& s) {
            if (settingsPath.empty()) return;
            try {
                tk::SaveSettings(s, settingsPath, GameInfo());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", Texts::kWindowCaption, e.what());
            }
        };
        StartUp(game);
        platform.ShowWindow();
        PageGameStarted();
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        ShowFailure(e.what());
        return 1;
    }
}
