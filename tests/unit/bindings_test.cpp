// Key bindings: which physical key does what, by default and as the settings file rebinds it,
// in the toolkit's table and through the real SDL platform's translation of scancodes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "sim_run.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Language.h"
#include "toolkit/SdlPlatform.h"
#include "toolkit/Settings.h"
#include "toolkit/VirtualPlatform.h"

namespace {

using Bindings = std::map<std::string, std::vector<std::string>>;

struct Named {
    const char* name;  // as the settings file and the runner's scripts spell it
    tk::ActionId key;
};

// Every default binding, spelt in any case, and keys that are bound to nothing.
TEST(KeyBindings, DefaultsWalkJumpPauseAndSoundWithTheBoxKeysFixed) {
    const tk::KeyBindings keys(GameInfo().controls);
    const Named cases[] = {
        {"A", Action::WalkLeft},      {"Left", Action::WalkLeft},
        {"left", Action::WalkLeft},   {"D", Action::WalkRight},
        {"Right", Action::WalkRight}, {"Space", Action::Jump},
        {"Up", Action::Jump},         {"P", Action::Pause},
        {"Pause", Action::Pause},     {"M", Action::Mute},
        {"-", Action::VolumeDown},    {"Keypad -", Action::VolumeDown},
        {"=", Action::VolumeUp},      {"Keypad +", Action::VolumeUp},
        {"Return", Action::Confirm},  {"Keypad Enter", Action::Confirm},
        {"Escape", Action::Cancel},  // the box's key, and it pauses while bound to the pause
        {"W", tk::kNoAction},         {"Down", tk::kNoAction},
        {"F", tk::kNoAction},         {"", tk::kNoAction},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys.Of(c.name), c.key);
    }
    EXPECT_TRUE(keys.Bound("Escape", Action::Pause));
    EXPECT_TRUE(keys.Bound("escape", Action::Pause));
    EXPECT_FALSE(keys.Bound("Escape", Action::Jump));
}

TEST(KeyBindings, TheSettingsRebindActionByActionAndUnknownNamesAreLeftOut) {
    const Bindings settings = {
        {"jump", {"W"}},                    // Space and Up no longer jump
        {"walk_left", {"J", "NoSuchKey"}},  // a name no keyboard has (the platform skips it)
        {"dance", {"K"}},                   // no such action: ignored
        {"pause", {"P"}},                   // Escape no longer pauses, still closes a box
        {"mute", {"Return", "D"}},          // Return stays the box's; D walks right first
    };
    const tk::KeyBindings keys(GameInfo().controls, settings);
    const Named cases[] = {
        {"W", Action::Jump},
        {"Space", tk::kNoAction},
        {"Up", tk::kNoAction},
        {"J", Action::WalkLeft},
        {"A", tk::kNoAction},
        {"Left", tk::kNoAction},
        {"NoSuchKey", Action::WalkLeft},
        {"K", tk::kNoAction},
        {"D", Action::WalkRight},
        {"Right", Action::WalkRight},
        {"P", Action::Pause},
        {"Pause", tk::kNoAction},
        {"Escape", Action::Cancel},
        {"Return", Action::Confirm},
        {"M", tk::kNoAction},
        {"-", Action::VolumeDown},
        {"=", Action::VolumeUp},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys.Of(c.name), c.key);
    }
    EXPECT_FALSE(keys.Bound("Escape", Action::Pause));
    EXPECT_TRUE(keys.Bound("D", Action::Mute));
    // An action bound to no key at all is allowed: nothing does it.
    const tk::KeyBindings silent(GameInfo().controls, Bindings{{"mute", {}}});
    EXPECT_EQ(silent.Of("M"), tk::kNoAction);
}

// The toolkit keeps no list of its own: another application's actions, settings names,
// default keys, box keys and pad buttons work as the game's do, its settings live under its own
// id, speak with its own name and start from its own defaults, and its own languages are the
// ones a setting, the desktop and the catalogues choose from.
TEST(KeyBindings, AnotherApplicationsControlsAndNameAreItsOwn) {
    enum class Ship { Back, Ok, Thrust, Fire };  // numbered unlike the game's
    tk::AppInfo app;
    app.title = "Starboard";
    app.id = "starboard";
    app.controls.actions = {{"fire", Ship::Fire, {"Space"}}, {"thrust", Ship::Thrust, {"Up", "W"}}};
    app.controls.fixedKeys = {{"Return", Ship::Ok}, {"Escape", Ship::Back}};
    app.controls.boxOk = Ship::Ok;
    app.controls.boxCancel = Ship::Back;
    app.controls.padHolds[static_cast<std::size_t>(tk::PadButton::South)] = Ship::Fire;
    app.languages = {{"en", "English", ""}, {"de", "Deutsch", "de"}, {"fr", "Français", "fr-v2"}};
    app.defaults.volume = 60;
    app.defaults.padDeadZone = 0.1;
    app.defaults.fullscreen = true;

    TempGameFolder dir;
    const ScopedEnv config("XDG_CONFIG_HOME", dir.Path().c_str());
    const std::string path = tk::SettingsPath(app);
    EXPECT_EQ(path, dir.Path() + "/starboard/settings.toml");
    // The game's own action and language are none of this one's.
    dir.Write("starboard/settings.toml",
              "language = \"ru\"\nvolume = 70\n[keys]\nfire = [\"F\"]\njump = [\"J\"]\n");
    std::ostringstream warnings;
    const tk::Settings s = tk::LoadSettings(path, app, warnings);
    // (The file's keys are read in name order.)
    EXPECT_EQ(warnings.str(),
              "Starboard: " + path +
                  ": unknown action 'keys.jump' is ignored; the default is used\n"
                  "Starboard: " +
                  path +
                  ": 'language' must be \"auto\" (the desktop's), \"en\", \"de\" or \"fr\"; the "
                  "default is used\n");
    EXPECT_EQ(s.keys, Bindings({{"fire", {"F"}}, {"thrust", {"Up", "W"}}}));
    EXPECT_EQ(s.volume, 70);
    EXPECT_EQ(s.padDeadZone, 0.1);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.language, "auto");
    dir.Write("starboard/settings.toml", "language = \"de\"\n");
    EXPECT_EQ(tk::LoadSettings(path, app, warnings).language, "de");
    tk::Settings defaults = app.defaults;
    defaults.keys = app.controls.DefaultKeys();
    EXPECT_EQ(tk::DefaultSettings(app), defaults);

    // Its languages: by their codes and from the desktop, the first where it asks for none of
    // them; each catalogue under its own folder and name.
    EXPECT_EQ(tk::LanguageFromCode(app, "fr"), 2u);
    EXPECT_EQ(tk::LanguageFromCode(app, "ru"), std::nullopt);
    const struct {
        const char* lang;
        const char* list;
        std::size_t want;
    } desktops[] = {{"de_AT.UTF-8", nullptr, 1},
                    {"ru_RU.UTF-8", nullptr, 0},
                    {"en_US.UTF-8", "ru:fr_CA", 2},
                    {"C", "de", 0}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.lang);
        const auto get = [&d](const char* name) -> const char* {
            return std::string_view(name) == "LANG"       ? d.lang
                   : std::string_view(name) == "LANGUAGE" ? d.list
                                                          : nullptr;
        };
        EXPECT_EQ(tk::LanguageFromEnvironment(app, get), d.want);
    }
    std::ostringstream noCatalogue;
    EXPECT_TRUE(tk::LoadCatalogue("/nonexistent/", app.languages[0], app, noCatalogue).Empty());
    EXPECT_EQ(noCatalogue.str(), "");
    EXPECT_TRUE(tk::LoadCatalogue("/nonexistent/", app.languages[2], app, noCatalogue).Empty());
    EXPECT_EQ(
        noCatalogue.str().rfind("Starboard: /nonexistent/fr-v2/LC_MESSAGES/starboard.mo: ", 0), 0u)
        << noCatalogue.str();
    EXPECT_NE(noCatalogue.str().find("; the texts are shown in English\n"), std::string::npos);

    const tk::KeyBindings keys(app.controls, s.keys);
    const Named cases[] = {
        {"F", Ship::Fire},    {"Space", tk::kNoAction}, {"w", Ship::Thrust},  {"Up", Ship::Thrust},
        {"Return", Ship::Ok}, {"Escape", Ship::Back},   {"A", tk::kNoAction}, {"J", tk::kNoAction},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys.Of(c.name), c.key);
    }

    EXPECT_EQ(tk::SaveSettings(s, path, app), "");
    std::ifstream saved(path);
    std::string first;
    std::getline(saved, first);
    EXPECT_EQ(first, "# Starboard's settings.");  // and no word of the game's after it

    // Its pad's south button holds its own action; its own keys close a message box.
    tk::VirtualPlatform vp;
    tk::Application loop(vp, app.controls);
    tk::Form form(64, 48);
    loop.SetForm(&form);
    auto post = [&vp](std::int64_t ms, tk::Event e) { vp.Post(ms * 1000, std::move(e)); };
    tk::Event south;
    south.type = tk::Event::PadButtonDown;
    south.button = tk::PadButton::South;
    post(1, south);
    bool fired = false, closed = false, stillOpen = false;
    tk::Event probe;
    probe.type = tk::Event::Call;
    probe.call = [&] {
        fired = loop.Keys().Down(Ship::Fire);
        loop.ShowMessage("Docked");
        closed = true;
        loop.Terminate();
    };
    post(2, probe);
    tk::Event back;
    back.type = tk::Event::KeyDown;
    back.key = Ship::Back;
    post(3, back);
    tk::Event late;  // only comes while the box is still open
    late.type = tk::Event::Call;
    late.call = [&] {
        stillOpen = loop.OpenMessage() != nullptr;
        loop.Terminate();
    };
    post(4, late);
    loop.Run();
    EXPECT_TRUE(fired);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(stillOpen);
}

struct BindingsOnSdl : ::testing::Test {
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    tk::SdlPlatform platform{GameInfo(), "bindings", 64, 48};

    void SetUp() override {
        while (platform.PollEvent()) {
        }
    }
    void Push(Uint32 type, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // What a press and release of the key comes out as: Count when nothing.
    tk::ActionId PressOf(SDL_Scancode scancode) {
        Push(SDL_KEYDOWN, scancode);
        Push(SDL_KEYUP, scancode);
        const std::optional<tk::Event> down = platform.PollEvent();
        if (!down) return tk::kNoAction;
        const std::optional<tk::Event> up = platform.PollEvent();
        EXPECT_TRUE(up.has_value());
        EXPECT_EQ(down->type, tk::Event::KeyDown);
        if (up) {
            EXPECT_EQ(up->type, tk::Event::KeyUp);
            EXPECT_EQ(up->key, down->key);
        }
        EXPECT_FALSE(platform.PollEvent().has_value());
        return down->key;
    }
};

struct Scan {
    const char* what;
    SDL_Scancode scancode;
    tk::ActionId key;
};

// The arrows feed the very key state the movement tick polls for A, D and Space.
TEST_F(BindingsOnSdl, ArrowsWalkAndJumpAndTheNewKeysPauseAndSetTheSound) {
    const Scan cases[] = {
        {"left arrow", SDL_SCANCODE_LEFT, Action::WalkLeft},
        {"right arrow", SDL_SCANCODE_RIGHT, Action::WalkRight},
        {"up arrow", SDL_SCANCODE_UP, Action::Jump},
        {"down arrow", SDL_SCANCODE_DOWN, tk::kNoAction},
        {"P", SDL_SCANCODE_P, Action::Pause},
        {"Pause", SDL_SCANCODE_PAUSE, Action::Pause},
        {"Escape", SDL_SCANCODE_ESCAPE, Action::Cancel},
        {"M", SDL_SCANCODE_M, Action::Mute},
        {"minus", SDL_SCANCODE_MINUS, Action::VolumeDown},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, Action::VolumeDown},
        {"equals", SDL_SCANCODE_EQUALS, Action::VolumeUp},
        {"keypad plus", SDL_SCANCODE_KP_PLUS, Action::VolumeUp},
    };
    for (const Scan& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PressOf(c.scancode), c.key);
    }
}

TEST_F(BindingsOnSdl, RebindingFromTheSettingsTakesEffectAndUnknownNamesAreIgnored) {
    platform.SetKeyBindings(tk::KeyBindings(
        GameInfo().controls,
        Bindings{{"jump", {"W", "Not a key"}}, {"walk_left", {"keypad 4"}}, {"pause", {}}}));
    const Scan cases[] = {
        {"W jumps", SDL_SCANCODE_W, Action::Jump},
        {"Space no longer", SDL_SCANCODE_SPACE, tk::kNoAction},
        {"up arrow no longer", SDL_SCANCODE_UP, tk::kNoAction},
        {"keypad 4 walks left", SDL_SCANCODE_KP_4, Action::WalkLeft},
        {"A no longer", SDL_SCANCODE_A, tk::kNoAction},
        {"D as before", SDL_SCANCODE_D, Action::WalkRight},
        {"P unbound", SDL_SCANCODE_P, tk::kNoAction},
        {"Escape still the box's", SDL_SCANCODE_ESCAPE, Action::Cancel},
        {"Return still the box's", SDL_SCANCODE_RETURN, Action::Confirm},
    };
    for (const Scan& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PressOf(c.scancode), c.key);
    }
}

TEST_F(BindingsOnSdl, TheWindowLosingTheFocusOrBeingMinimisedIsAFocusLoss) {
    struct Case {
        const char* what;
        Uint8 windowEvent;
        std::optional<tk::Event::Type> type;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, tk::Event::FocusLost},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, tk::Event::FocusLost},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, tk::Event::FocusGained},
        {"restored", SDL_WINDOWEVENT_RESTORED, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // SDL ends each round of polling at a marker of its own, so poll a few rounds; the
        // dummy driver may add window events of its own, and only ours is looked for.
        std::optional<tk::Event> got;
        for (int round = 0; round < 3 && !(got && c.type && got->type == *c.type); ++round) {
            while ((got = platform.PollEvent()) && !(c.type && got->type == *c.type)) {
            }
        }
        EXPECT_EQ(got ? std::optional(got->type) : std::nullopt, c.type);
    }
}

// ---- The runner's scripts name physical keys --------------------------------------------

struct SimRun {
    int status = -1;
    std::string output;  // stdout and stderr
    nlohmann::json dump;
};

// Runs the runner on a script (and a settings file, if any), dumping at `dumpMs`. A settings
// text of "missing" names a file that is not there.
SimRun RunScript(const std::string& script, const std::string& settings, int dumpMs) {
    TempGameFolder dir;
    dir.Write("play.script", script);
    std::string args = "--folder " + Quoted(dir.Path()) + " --script " +
                       Quoted(dir.File("play.script")) + " --dump " + std::to_string(dumpMs) + ":" +
                       Quoted(dir.File("dump.json"));
    if (!settings.empty()) {
        if (settings != "missing") dir.Write("settings.toml", settings);
        args += " --settings " + Quoted(dir.File("settings.toml"));
    }
    const SimOutcome ran = RunSim(args);
    SimRun r;
    r.status = ran.status;
    r.output = ran.output;
    if (r.status == 0) {
        std::ifstream in(dir.File("dump.json"));
        r.dump = nlohmann::json::parse(in);
        r.dump.erase("Path");
        r.dump["MediaPlayer1"].erase("FileName");
    }
    return r;
}

// A round in which the orc walks right, then left, then jumps, with the keys named.
std::string Walk(const std::string& right, const std::string& left, const std::string& jump) {
    return "100 click 660 58\n"
           "500 key down " +
           right + "\n900 key up " + right + "\n" + "1000 key down " + left + "\n1200 key up " +
           left + "\n" + "1300 key down " + jump + "\n1500 key up " + jump + "\n";
}

TEST(SimKeys, EveryKeyBoundToAnActionPlaysAsTheDefaultKeysDo) {
    const SimRun letters = RunScript(Walk("D", "A", "Space"), "", 2500);
    ASSERT_EQ(letters.status, 0) << letters.output;
    EXPECT_NE(letters.dump["FootIm"]["X"], 300.0);  // it did walk
    struct Case {
        const char* what;
        std::string script, settings;
    };
    const Case cases[] = {
        {"the arrows", Walk("Right", "Left", "Up"), ""},
        {"names in another case", Walk("right", "a", "SPACE"), ""},
        {"keys of the settings file", Walk("L", "J", "W"),
         "[keys]\nwalk_right = [\"L\"]\nwalk_left = [\"J\"]\njump = [\"W\", \"Keypad 8\"]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SimRun r = RunScript(c.script, c.settings, 2500);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.dump, letters.dump) << nlohmann::json::diff(letters.dump, r.dump).dump(1);
    }
}

TEST(SimKeys, TheSoundKeysAndTheFocusAreScriptLinesAndBadOnesAreNamed) {
    const SimRun sound = RunScript(
        "100 key down Minus\n110 key up Minus\n200 key down -\n300 key down M\n"
        "400 key down M\n500 key down Equals\n600 key down =\n700 key down =\n",
        "", 800);
    ASSERT_EQ(sound.status, 0) << sound.output;
    EXPECT_EQ(sound.dump["PlayerVolume"]["Percent"],
              100);  // 90, 80, muted, unmuted, 90, 100 and no higher
    EXPECT_EQ(sound.dump["PlayerVolume"]["Mute"], false);
    EXPECT_EQ(sound.dump["VolumeLabel"], "Громкость 100 %");

    const SimRun focus =
        RunScript("100 click 660 58\n1000 focus lost\n1500 focus gained\n", "", 2000);
    ASSERT_EQ(focus.status, 0) << focus.output;
    EXPECT_EQ(focus.dump["Paused"], true);
    const SimRun off =
        RunScript("100 click 660 58\n1000 focus lost\n", "pause_on_focus_loss = false\n", 2000);
    ASSERT_EQ(off.status, 0) << off.output;
    EXPECT_EQ(off.dump["Paused"], false);

    struct Bad {
        const char* script;
        const char* settings;
        const char* message;
    };
    const Bad bad[] = {
        {"100 key down Foo\n", "", "'Foo' is no key SDL knows"},
        {"100 key down\n", "", "expected 'key down|up NAME'"},
        {"100 focus\n", "", "expected 'focus lost' or 'focus gained'"},
        {"100 focus sideways\n", "", "expected 'focus lost' or 'focus gained'"},
        {"100 focus lost now\n", "", "unexpected 'now'"},
        {"100 key down A\n", "missing", "Cannot read settings"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.script);
        const SimRun r = RunScript(b.script, b.settings, 200);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(b.message), std::string::npos) << r.output;
        if (std::string(b.settings) != "missing") {
            EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;
        }
    }
}

}  // namespace
