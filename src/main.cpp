// Munchfall: the game window. Takes no arguments; the game folder is the executable's folder.
#include <exception>

#include "common/Texts.h"
#include "game/Game.h"
#include "game/Startup.h"
#include "toolkit/Install.h"
#include "toolkit/SdlPlatform.h"
#include "toolkit/Text.h"

int main() {
    const char* caption = texts::kWindowCaption;
    try {
        tk::SdlPlatform platform(caption, 800, 600);
        const tk::GameFolders folders = tk::FindGameFolders();
        tk::FontLibrary fonts(folders.data);
        platform.SetFonts(&fonts);
        tk::Application app(platform);
        app.SetFonts(&fonts);
        // One frame per system timer tick at most: the two 64 Hz game ticks share it.
        app.SetMinFrameInterval(tk::kTimerResolutionUs);
        Game game(app);
        game.folder = folders.data;
        game.installed = folders.installed;
        try {
            StartUp(game);
        } catch (const std::exception& e) {
            // Nothing of the game is shown: the error, then the end.
            platform.ShowFatalError(caption, e.what());
            return 1;
        }
        platform.SetIcon(game.orc.pictures[1][1][1]);  // the orc's head, facing right
        platform.ShowWindow();
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        tk::ReportFatalError(caption, e.what());
        return 1;
    }
}
