/*
 * Builds a throwaway game folder on disk and plays the game in it on a virtual clock. The name
 * lists decide which pictures and sounds the folder gets, and the folder must be filled before the
 * game is built on it. Input calls only queue events at a virtual time; nothing handles them until
 * the loop is run. A test therefore starts the game, queues its input, runs to a moment and then
 * looks at the state.
 */
#include "TestGame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "appinfo/GameInfo.h"
#include "game/Startup.h"

namespace fs = std::filesystem;

// Built on the first call and kept for the whole run, so the reference stays valid. The order
// matters: 16 foods first, then 6 bonuses, 22 in all.
const std::vector<std::string>& ItemPictureFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (const char* f : {"Apple1", "Apple2", "Apple3", "Banana1", "Banana2", "Banana3",
                              "WaterMelon1", "WaterMelon2", "WaterMelon3", "Carrot1", "Carrot2",
                              "Meat1", "Meat2", "Meat3", "NoEat1", "NoEat2"})
            v.push_back(std::string("Food/") + f + ".png");
        for (const char* b : {"Time", "Clock", "FruitsToTime", "Speed", "Magnet", "Sponge"})
            v.push_back(std::string("Bonuses/") + b + ".png");
        return v;
    }();
    return files;
}

// 18 menu pictures, the 22 items, then 17 for each side of the orc (4 parts x 3 pictures + 5
// torsos): 74 files.
const std::vector<std::string>& GameFolderPictures() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v = {"GUI/NewGame1.png", "GUI/NewGame2.png", "GUI/Records1.png",
                                      "GUI/Records2.png", "GUI/Exit1.png",    "GUI/Exit2.png",
                                      "GUI/Flag.png",     "GUI/Flag1.png",    "GUI/ArrowR.png",
                                      "GUI/ArrowRC.png",  "GUI/Options1.png", "GUI/Options2.png",
                                      "GUI/Help1.png",    "GUI/Help2.png",    "GUI/Key1.png",
                                      "GUI/Key2.png",     "GUI/KeyWide1.png", "GUI/KeyWide2.png"};
        v.insert(v.end(), ItemPictureFiles().begin(), ItemPictureFiles().end());
        for (const char* side : {"OrcRight", "OrcLeft"}) {
            for (const char* p : {"Head", "Foot", "HandRight", "HandLeft"})
                for (int k = 1; k <= 3; ++k)
                    v.push_back(std::string(side) + "/" + p + std::to_string(k) + ".png");
            for (int k = 1; k <= 5; ++k)
                v.push_back(std::string(side) + "/Torso" + std::to_string(k) + ".png");
        }
        return v;
    }();
    return files;
}

const std::vector<std::string>& EnglishButtonPictures() {
    static const std::vector<std::string> files = {
        "GUI/en/NewGame1.png", "GUI/en/NewGame2.png", "GUI/en/Records1.png", "GUI/en/Records2.png",
        "GUI/en/Exit1.png",    "GUI/en/Exit2.png",    "GUI/en/Options1.png", "GUI/en/Options2.png",
        "GUI/en/Help1.png",    "GUI/en/Help2.png"};
    return files;
}

TempGameFolder::TempGameFolder(const std::string& name) {
    // mkdtemp overwrites the six X's in place, so it needs a writable copy that ends in a zero
    // byte.
    std::string tmpl = (fs::temp_directory_path() / "munchfall-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    root_ = buf.data();
    // The named folder sits inside the unique one, so tests may share a name without meeting, and
    // removing root_ takes everything.
    path_ = root_ + "/" + name + "/";
    fs::create_directories(path_);
    // The value runs on through both loops, so no two pictures are given the same one.
    std::uint32_t colour = 0xFF4080C0u;
    for (const std::string& f : GameFolderPictures()) {
        WritePicture(f, 8, 8, colour);
        colour += 0x00051309u;
    }
    for (const std::string& f : EnglishButtonPictures()) {
        WritePicture(f, 8, 8, colour);
        colour += 0x00051309u;
    }
    for (const std::string& name : SoundEffectNames()) WriteSound("sfx/" + name + ".wav");
    fs::create_directories(path_ + "fonts");
    for (const auto& e : fs::directory_iterator(MUNCHFALL_FONT_DIR)) {
        if (e.path().extension() == ".woff")
            fs::copy_file(e.path(), path_ + "fonts/" + e.path().filename().string());
    }
}

TempGameFolder::~TempGameFolder() {
    // Each entry gets its rights before the iterator steps on, so a locked folder can be entered.
    // An error from setting rights ends the walk, but the removal is still tried.
    std::error_code ec;
    // Folders made read-only by a test must be writable again to be removed.
    for (auto it = fs::recursive_directory_iterator(root_, ec);
         !ec && it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

// A file that is already gone is no error.
void TempGameFolder::Remove(const std::string& rel) const {
    fs::remove(path_ + rel);
}

// Opening with trunc empties the file and the temporary closes it at once, leaving a file that
// exists but holds zero bytes.
void TempGameFolder::Truncate(const std::string& rel) const {
    std::ofstream(path_ + rel, std::ios::binary | std::ios::trunc);
}

// Replaces the whole file, making its parent folders first. Binary mode keeps the bytes exactly as
// given.
void TempGameFolder::Write(const std::string& rel, const std::string& bytes) const {
    fs::create_directories(fs::path(path_ + rel).parent_path());
    std::ofstream out(path_ + rel, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// bite1 to bite8, then 14 single names: 22 files.
const std::vector<std::string>& SoundEffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int k = 1; k <= 8; ++k) v.push_back("bite" + std::to_string(k));
        for (const char* n : {"bonus_slow", "bonus_time", "bonus_points", "bonus_speed",
                              "bonus_magnet", "bonus_sponge", "boot", "stone", "land", "whoosh",
                              "tick", "fanfare", "cadence", "click"})
            v.push_back(n);
        return v;
    }();
    return names;
}

void TempGameFolder::WriteSound(const std::string& rel) const {
    fs::create_directories(fs::path(path_ + rel).parent_path());
    // 10 ms of silence, 22050 Hz mono.
    const std::uint32_t samples = 220, data = samples * 2;
    std::string w = "RIFF";
    // WAV numbers are stored low byte first whatever the host's order: 22050 (0x5622) becomes 22
    // 56 00 00.
    auto u32 = [&w](std::uint32_t v) {
        for (int b = 0; b < 4; ++b) w += static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    auto u16 = [&w](std::uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out its own first 8 bytes: 36 of headers + 440 of samples = 476, in a
    // file of 484.
    u32(36 + data);
    w += "WAVEfmt ";
    // The format block is 16 bytes: PCM, one channel, the sample rate, bytes per second (22050 x 2
    // = 44100), bytes per sample frame, bits per sample. These must agree with the data size
    // above.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    w += "data";
    u32(data);
    w.append(data, '\0');
    Write(rel, w);
}

void TempGameFolder::WritePicture(const std::string& rel, int w, int h, std::uint32_t argb) const {
    fs::create_directories(fs::path(path_ + rel).parent_path());
    // Widened before multiplying, so the pixel count is not worked out in int.
    const std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, argb);
    tk::SavePng(path_ + rel, w, h, px.data());
}

TestGame::TestGame(const std::string& folder) : fonts(folder, GameFaces()) {
    app = std::make_unique<tk::Application>(platform, GameInfo().controls);
    app->SetFonts(&fonts);
    game = std::make_unique<Game>(*app);
    // The constructor is not told the folders, so both must be set before Start.
    game->folder = folder;
    // The catalogues of the build, in the game's first language, as the runner plays.
    game->localeFolder = MUNCHFALL_GAME_DIR "/locale/";
}

TestGame::~TestGame() {
    // The game was built on *app, so it goes first; the platform and fonts are members and outlive
    // both.
    game.reset();
    app.reset();
}

void TestGame::Start() {
    StartUp(*game);
}

// Rounds to the nearest microsecond, so a product just short of a whole number does not lose one:
// 15.625 ms gives 15625.
static std::int64_t Us(double ms) {
    return static_cast<std::int64_t>(std::llround(ms * 1000.0));
}

double TestGame::NowMs() const {
    return static_cast<double>(platform.GetClock().NowUs()) / 1000.0;
}

// Stops the loop with an event of its own at `ms`. Events queued for later stay for the next run.
void TestGame::RunUntil(double ms) {
    tk::Event stop;
    stop.type = tk::Event::Call;
    stop.afterTimers = true;  // the timers due at that instant fire first
    stop.call = [this] { app->Terminate(); };
    platform.Post(Us(ms), stop);
    app->Run();
    // Clears the stop request, so the same application can be run again.
    app->ClearTerminate();
}

// Takes the action, not a physical key, so key bindings play no part here.
void TestGame::KeyDown(double ms, tk::ActionId k) {
    tk::Event e;
    e.type = tk::Event::KeyDown;
    e.key = k;
    platform.Post(Us(ms), e);
}
void TestGame::KeyUp(double ms, tk::ActionId k) {
    tk::Event e;
    e.type = tk::Event::KeyUp;
    e.key = k;
    platform.Post(Us(ms), e);
}
void TestGame::Move(double ms, float x, float y) {
    tk::Event e;
    e.type = tk::Event::PointerMove;
    e.x = x;
    e.y = y;
    platform.Post(Us(ms), e);
}
void TestGame::Click(double ms, float x, float y) {
    // The pointer is moved first so the press finds it in place. All three events share one time
    // and rely on being handled in the order posted.
    Move(ms, x, y);
    tk::Event e;
    e.x = x;
    e.y = y;
    e.type = tk::Event::PointerDown;
    platform.Post(Us(ms), e);
    e.type = tk::Event::PointerUp;
    platform.Post(Us(ms), e);
}
// Unlike the stop in RunUntil, this comes before the timers due at the same moment. Whatever `f`
// captures by reference must live until the loop reaches it.
void TestGame::At(double ms, std::function<void()> f) {
    tk::Event e;
    e.type = tk::Event::Call;
    e.call = std::move(f);
    platform.Post(Us(ms), e);
}
