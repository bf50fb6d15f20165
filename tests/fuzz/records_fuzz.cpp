// libFuzzer target: the high-score file as the game reads it at start-up, and the list built
// from it. Any crash or sanitizer report here is a bug.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

#include "TestGame.h"
#include "game/View.h"
#include "records/HighScores.h"
#include "toolkit/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempGameFolder* dir = new TempGameFolder("fuzz");
    static TestGame* game = new TestGame(dir->Path());
    {
        std::ofstream out(dir->File("Records.dat"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Game& g = game->g();
    tk::ListBox& list = *game->window().recordsList;
    g.records.places = {};
    list.Clear();
    try {
        LoadHighScores(g.records, g.folder);
        FillList(g.records, list, 0);
        FillList(g.records, list, size ? static_cast<std::int32_t>(data[0] % 12) : 0);
    } catch (const tk::Error&) {
        // A file the game cannot use is reported, never a crash.
    }
    return 0;
}
