// munchfall_artgen: draws every picture of the game and writes them as PNG files.
//
//   munchfall_artgen --palette FILE --fonts DIR --game-dir DIR --embed-dir DIR
//                    [--contact-sheet FILE]
//
// With --contact-sheet it also writes a preview sheet and two mock scenes
// (scene-menu.png, scene-round.png next to the sheet).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "art.h"
#include "preview.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
    for (const char* need : {"--palette", "--fonts", "--game-dir", "--embed-dir"})
        if (!opt.count(need)) {
            std::fprintf(stderr, "munchfall_artgen: missing %s\n", need);
            return 2;
        }
    try {
        if (SDL_Init(0) != 0) throw std::runtime_error(SDL_GetError());
        art::loadPalette(opt["--palette"]);
        art::Text text(opt["--fonts"]);

        art::Pictures game, embed;
        auto food = art::foodPictures();
        auto bonuses = art::bonusPictures();
        auto orc = art::orcPictures();
        auto gui = art::guiPictures(text);
        for (auto* g : {&food, &bonuses, &orc, &gui})
            for (auto& p : *g) game.push_back(p);
        embed = art::embeddedPictures(bonuses);

        auto write = [](const std::string& root, const art::Pictures& pics) {
            for (const auto& [rel, img] : pics) {
                fs::path out = fs::path(root) / rel;
                fs::create_directories(out.parent_path());
                art::savePng(img, out.string());
            }
        };
        write(opt["--game-dir"], game);
        write(opt["--embed-dir"], embed);

        if (opt.count("--contact-sheet"))
            art::writePreviews(opt["--contact-sheet"], game, embed, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "munchfall_artgen: %s\n", e.what());
        return 1;
    }
    TTF_Quit();
    SDL_Quit();
    return 0;
}
