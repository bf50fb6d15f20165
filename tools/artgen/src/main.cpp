// munchfall_artgen: draws every picture of the game and writes them as PNG files.
//
//   munchfall_artgen --assets DIR --fonts DIR --game-dir DIR --embed-dir DIR
//                    [--icon-dir DIR] [--contact-sheet FILE]
//
// --assets holds the text sources (palette.txt, captions.txt); --fonts the
// Comic Relief .woff files. --icon-dir gets the desktop icons, <n>x<n>.png for
// every size of the icon theme (the window's icon, GUI/Icon.png, is one of the
// game's pictures). With --contact-sheet it also writes a preview sheet and two
// mock scenes (scene-menu.png, scene-round.png next to the sheet).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "art.h"
#include "gui.h"
#include "icon.h"
#include "preview.h"

namespace fs = std::filesystem;

namespace {

void write(const std::string& root, const art::Pictures& pics) {
    for (const auto& [rel, img] : pics) {
        fs::path out = fs::path(root) / rel;
        fs::create_directories(out.parent_path());
        art::savePng(img, out.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
    for (const char* need : {"--assets", "--fonts", "--game-dir", "--embed-dir"})
        if (!opt.count(need)) {
            std::fprintf(stderr, "munchfall_artgen: missing %s DIR\n", need);
            return 2;
        }
    int rc = 0;
    try {
        if (SDL_Init(0) != 0) throw std::runtime_error(SDL_GetError());
        art::setAssetsDir(opt["--assets"]);
        art::loadPalette(art::assetPath("palette.txt"));
        art::Text text(opt["--fonts"]);

        art::Pictures game;
        auto bonuses = art::bonusPictures();
        auto orc = art::orcPictures();
        for (auto group :
             {art::foodPictures(), bonuses, orc, art::guiPictures(text), art::windowIcon(orc)})
            for (auto& p : group) game.push_back(std::move(p));
        art::Pictures embed = art::embeddedPictures(bonuses);

        write(opt["--game-dir"], game);
        write(opt["--embed-dir"], embed);
        if (opt.count("--icon-dir")) write(opt["--icon-dir"], art::desktopIcons(orc));
        if (opt.count("--contact-sheet"))
            art::writePreviews(opt["--contact-sheet"], game, embed, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "munchfall_artgen: %s\n", e.what());
        rc = 1;
    }
    TTF_Quit();
    SDL_Quit();
    return rc;
}
