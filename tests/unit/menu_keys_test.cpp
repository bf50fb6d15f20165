// The keyboard in the menus, through the runner as a player's keys would come: physical keys by
// name, whatever the settings bind them to; and the screen in front, as the dump names it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "game/Game.h"
#include "game/Pause.h"
#include "game/Screens.h"
#include "game/Startup.h"
#include "records_bytes.h"
#include "sim_run.h"
#include "toolkit/Settings.h"

namespace {

struct Play {
    int status = -1;
    std::string output;
    std::map<int, nlohmann::json> dumps;  // by ms
    // The files after the run ("" where there is none).
    std::string settings, records, recordsBak;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a script (with a settings file, if any, and a Records.dat) and dumps at each of `ms`.
Play RunPlay(const std::string& script, const std::string& settings, const std::vector<int>& ms,
             const std::string& records = "") {
    TempGameFolder dir;
    dir.Write("play.script", script);
    if (!records.empty()) dir.Write("Records.dat", records);
    std::string args =
        "--folder " + Quoted(dir.Path()) + " --script " + Quoted(dir.File("play.script"));
    for (int m : ms)
        args += " --dump " + std::to_string(m) + ":" + Quoted(dir.File(std::to_string(m)));
    if (!settings.empty()) {
        dir.Write("settings.toml", settings);
        args += " --settings " + Quoted(dir.File("settings.toml"));
    }
    const SimOutcome ran = RunSim(args);
    Play p{ran.status,
           ran.output,
           {},
           Contents(dir.File("settings.toml")),
           Contents(dir.File("Records.dat")),
           Contents(dir.File("Records.dat.bak"))};
    if (p.status != 0) return p;
    for (int m : ms) {
        std::ifstream in(dir.File(std::to_string(m)));
        p.dumps[m] = nlohmann::json::parse(in);
    }
    return p;
}

// A tap of a key at `ms`: down, and up 40 ms later.
std::string Tap(int ms, const std::string& key) {
    return std::to_string(ms) + " key down " + key + "\n" + std::to_string(ms + 40) + " key up " +
           key + "\n";
}

TEST(MenuKeys, TheMenuIsPlayedFromTheKeyboardAlone) {
    struct Case {
        const char* what;
        std::string script;
        const char* screen;     // at 1000 ms
        const char* highlight;  // the dump's name of what is highlighted then, or "" for none
    };
    const Case cases[] = {
        {"Down then Return starts a round", Tap(100, "Down") + Tap(200, "Return"), "round", ""},
        {"Tab then Keypad Enter", Tap(100, "Tab") + Tap(200, "Keypad Enter"), "round", ""},
        {"Down then Space", Tap(100, "Down") + Tap(200, "Space"), "round", ""},
        {"Return with nothing highlighted does nothing", Tap(100, "Return"), "menu", ""},
        {"Up from nothing comes to the arrow", Tap(100, "Up"), "menu", "ChangeLevelRight"},
        {"Up goes round the top", Tap(100, "Down") + Tap(200, "Up"), "menu", "ChangeLevelRight"},
        {"Shift+Tab goes back",
         "100 key down Left Shift\n" + Tap(150, "Tab") + "300 key up Left Shift\n", "menu",
         "ChangeLevelRight"},
        {"Down, Down, Return opens the records",
         Tap(100, "Down") + Tap(200, "Down") + Tap(300, "Return"), "records", "Records"},
        {"and Escape closes them",
         Tap(100, "Down") + Tap(200, "Down") + Tap(300, "Return") + Tap(400, "Escape"), "menu",
         "Records"},
        {"the pointer takes over from the keys", Tap(100, "Down") + "200 move 10 10\n", "menu", ""},
        {"Return on the arrow walks to the other place", Tap(100, "Up") + Tap(200, "Return"),
         "transition", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Play p = RunPlay(c.script, "", {1000});
        ASSERT_EQ(p.status, 0) << p.output;
        const nlohmann::json& d = p.dumps.at(1000);
        EXPECT_EQ(d["Screen"], c.screen);
        EXPECT_EQ(d["PadHighlight"], *c.highlight ? nlohmann::json(c.highlight) : nullptr);
    }
}

TEST(MenuKeys, TheMenuKeysArePhysicalWhateverTheyAreBoundTo) {
    // Jump on W: W jumps in the round and Space does not, yet Space still presses in the menu.
    const std::string settings = "[keys]\njump = [\"W\"]\n";
    const std::string start = Tap(100, "Down") + Tap(200, "Space");
    const Play w = RunPlay(start + "1000 key down W\n", settings, {1100});
    const Play space = RunPlay(start + "1000 key down Space\n", settings, {1100});
    ASSERT_EQ(w.status, 0) << w.output;
    ASSERT_EQ(space.status, 0) << space.output;
    EXPECT_EQ(w.dumps.at(1100)["Screen"], "round");
    EXPECT_EQ(space.dumps.at(1100)["Screen"], "round");
    EXPECT_NE(w.dumps.at(1100)["Jump"], 0);  // charging
    EXPECT_EQ(space.dumps.at(1100)["Jump"], 0);
}

TEST(MenuKeys, TheDumpNamesTheScreenInFront) {
    // A round from the keys, paused and resumed, played out to its box, closed; then the walk
    // to the autumn valley.
    const std::string script = Tap(100, "Down") + Tap(200, "Return") + Tap(2000, "P") +
                               Tap(3000, "P") + Tap(124000, "Return") + "125000 click 700 575\n";
    const Play p = RunPlay(script, "", {50, 1000, 2500, 3500, 123000, 125100});
    ASSERT_EQ(p.status, 0) << p.output;
    const std::pair<int, const char*> want[] = {{50, "menu"},        {1000, "round"},
                                                {2500, "paused"},    {3500, "round"},
                                                {123000, "message"}, {125100, "transition"}};
    for (const auto& [ms, screen] : want) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(p.dumps.at(ms)["Screen"], screen);
    }
}

// Taps of the same key, 100 ms apart from `ms` on.
std::string Taps(int ms, const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Tap(ms + 100 * i, key);
    return s;
}

const std::string kStart = Tap(100, "Down") + Tap(200, "Return");  // a round from the keys
const std::string kTable = WholeTable({Slot("ann", 900), Slot("bob", 40)});

TEST(PauseMenu, LeavingTheRoundAsksOnceAndEntersNothing) {
    // Esc pauses at Continue; Down three times comes to Leave the round; Return asks, Return
    // confirms.
    const std::string leave = kStart + Tap(5000, "Escape") + Taps(5100, "Down", 3);
    const Play p = RunPlay(leave + Tap(5500, "Return") + Tap(5600, "Return"), "",
                           {4900, 5050, 5450, 5550, 6000, 130000}, kTable);
    ASSERT_EQ(p.status, 0) << p.output;
    EXPECT_EQ(p.dumps.at(5050)["Screen"], "paused");
    EXPECT_EQ(p.dumps.at(5050)["Choice"], "Продолжить");
    EXPECT_EQ(p.dumps.at(5450)["Choice"], "Выйти из раунда");
    EXPECT_EQ(p.dumps.at(5550)["Screen"], "confirm");
    EXPECT_EQ(p.dumps.at(5550)["Choice"], "Да");
    for (int ms : {6000, 130000}) {  // back in the menu, and no round end comes later
        SCOPED_TRACE(ms);
        const nlohmann::json& d = p.dumps.at(ms);
        EXPECT_EQ(d["Screen"], "menu");
        EXPECT_EQ(d["Paused"], false);
        EXPECT_EQ(d["PauseOverlay"], false);
        EXPECT_EQ(d["MessageBox"], nullptr);
        EXPECT_EQ(d["visible"]["NewGame"], true);
        EXPECT_EQ(d["timers"]["Timer1"]["enabled"], false);
        EXPECT_EQ(d["timers"]["Menu"]["enabled"], false);
        EXPECT_EQ(d["FallingItems"].size(), 0u);
        EXPECT_EQ(d["RecordsLoad"], p.dumps.at(4900)["RecordsLoad"]);
    }
    EXPECT_EQ(p.records, kTable);  // not written

    // Escape at the question goes back to the pause menu on Leave the round; Return on Quit
    // ends the game with the round not entered.
    const Play cancel = RunPlay(leave + Tap(5500, "Return") + Tap(5600, "Escape"), "", {5700});
    ASSERT_EQ(cancel.status, 0) << cancel.output;
    EXPECT_EQ(cancel.dumps.at(5700)["Screen"], "paused");
    EXPECT_EQ(cancel.dumps.at(5700)["Choice"], "Выйти из раунда");
    const Play quit = RunPlay(leave + Tap(5500, "Down") + Tap(5600, "Return"), "", {9000}, kTable);
    EXPECT_EQ(quit.status, 1);
    EXPECT_NE(quit.output.find("the game ended at 5600 ms"), std::string::npos) << quit.output;
    EXPECT_EQ(quit.records, kTable);
}

TEST(PauseMenu, PauseKeysStartAndAClickOffTheChoicesGoOnAtOnce) {
    const std::pair<const char*, std::string> ways[] = {
        {"P", Tap(5500, "P")},
        {"Pause", Tap(5500, "Pause")},
        {"Start", "5500 pad down Start\n5540 pad up Start\n"},
        {"Escape", Tap(5500, "Escape")},
        {"Return on Continue, Up twice away",
         "5420 key down Up\n5430 key up Up\n5440 key down Up\n5450 key up Up\n" +
             Tap(5500, "Return")},
        {"a click off the choices", "5500 click 60 560\n"},
    };
    for (const auto& [what, resume] : ways) {
        SCOPED_TRACE(what);
        const Play p =
            RunPlay(kStart + Tap(5000, "P") + Taps(5100, "Down", 2) + resume, "", {5400, 5600});
        ASSERT_EQ(p.status, 0) << p.output;
        EXPECT_EQ(p.dumps.at(5400)["Choice"], "Как играть");
        EXPECT_EQ(p.dumps.at(5600)["Screen"], "round");
    }
}

TEST(Options, FromThePauseMenuAChangeAppliesAtOnceAndTheFileSaysSo) {
    // Options is the pause menu's second choice; the volume the options' first.
    const std::string script = kStart + Tap(5000, "P") + Tap(5100, "Down") + Tap(5200, "Return") +
                               Tap(5300, "Left") + Tap(5400, "Left") + Tap(5500, "Escape");
    const Play p = RunPlay(script, "volume = 100\n", {5250, 5450, 5600});
    ASSERT_EQ(p.status, 0) << p.output;
    EXPECT_EQ(p.dumps.at(5250)["Screen"], "options");
    EXPECT_EQ(p.dumps.at(5250)["Choice"], "Громкость:  100 %");
    EXPECT_EQ(p.dumps.at(5450)["PlayerVolume"]["Percent"], 80);
    EXPECT_NEAR(p.dumps.at(5450)["PlayerVolume"]["Master"].get<double>(), 0.8, 1e-6);
    EXPECT_EQ(p.dumps.at(5600)["Screen"], "paused");  // Escape goes back, still paused
    EXPECT_EQ(p.dumps.at(5600)["Choice"], "Настройки");
    EXPECT_NE(p.settings.find("volume = 80"), std::string::npos) << p.settings;
}

// From the menu: Options is its fourth control; the jump key the options' eleventh row.
const std::string kToJumpRow = Taps(100, "Down", 4) + Tap(600, "Return") + Taps(700, "Down", 10);

TEST(Options, ANewKeyBindsAtOnceAndIsTakenFromTheActionThatHadIt) {
    struct Case {
        const char* what;
        const char* key;
        std::vector<std::string> jump, walkLeft;
    };
    const Case cases[] = {
        {"W, free", "W", {"W"}, {"A", "Left"}},
        {"A, walking left's", "A", {"A"}, {"Left"}},
        {"Escape changes nothing", "Escape", {"Space", "Up"}, {"A", "Left"}},
        {"Return is the message box's", "Return", {"Space", "Up"}, {"A", "Left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the menu, then a round: the new key held at 3500, Space at 4000.
        const std::string script = kToJumpRow + Tap(1700, "Return") + Tap(1800, c.key) +
                                   Tap(1900, "Escape") + Tap(2000, "Down") + Tap(2100, "Return") +
                                   "3500 key down " + c.key + "\n3700 key up " + c.key + "\n" +
                                   Tap(4000, "Space");
        const Play p =
            RunPlay(script, "pause_on_focus_loss = true\n", {1750, 1850, 2050, 3600, 4020});
        ASSERT_EQ(p.status, 0) << p.output;
        EXPECT_EQ(p.dumps.at(1750)["Choice"], "Прыжок:  нажмите клавишу (Esc — отмена)");
        EXPECT_EQ(p.dumps.at(1850)["Screen"], "options");
        EXPECT_EQ(p.dumps.at(2050)["Screen"], "menu");
        const tk::Settings s = [&] {
            TempGameFolder d;
            d.Write("s.toml", p.settings);
            std::ostringstream warn;
            return tk::LoadSettings(d.File("s.toml"), GameInfo(), warn);
        }();
        EXPECT_EQ(s.keys.at("jump"), c.jump);
        EXPECT_EQ(s.keys.at("walk_left"), c.walkLeft);
        if (c.jump == std::vector<std::string>{c.key}) {
            EXPECT_NE(p.dumps.at(3600)["Jump"], 0);  // the new key jumps
            EXPECT_EQ(p.dumps.at(4020)["Jump"], 2);  // Space does not: still in the air
        }
    }
}

TEST(Options, ResettingTheRecordsAsksOnceAndKeepsTheOldTableBesideIt) {
    // The options' reset row is the second to last; Up twice from the top comes to it.
    const std::string ask =
        Taps(100, "Down", 4) + Tap(600, "Return") + Taps(700, "Up", 2) + Tap(1000, "Return");
    const Play no = RunPlay(ask + Tap(1100, "Escape"), "", {1050, 1200}, kTable);
    ASSERT_EQ(no.status, 0) << no.output;
    EXPECT_EQ(no.dumps.at(1050)["Screen"], "confirm");
    EXPECT_EQ(no.dumps.at(1200)["Screen"], "options");
    EXPECT_EQ(no.records, kTable);
    EXPECT_EQ(no.recordsBak, "");

    const Play yes = RunPlay(ask + Tap(1100, "Return"), "", {1200}, kTable);
    ASSERT_EQ(yes.status, 0) << yes.output;
    EXPECT_EQ(yes.dumps.at(1200)["Screen"], "options");
    EXPECT_EQ(yes.recordsBak, kTable);
    EXPECT_EQ(yes.records, WholeTable({}));
    EXPECT_EQ(yes.dumps.at(1200)["RecordsLoad"][0]["Score"], 0);
}

TEST(Screens, EveryLineHasItsGlyphsAndFitsTheSceneInBothLanguages) {
    for (Language language : {Language::Russian, Language::English})
        for (Panel p : {Panel::PauseMenu, Panel::Options, Panel::Help, Panel::ConfirmLeave,
                        Panel::ConfirmReset, Panel::NamePicker}) {
            SCOPED_TRACE(language == Language::Russian ? "ru" : "en");
            TempGameFolder dir;
            TestGame t{dir.Path()};
            t.Start();
            UseLanguage(t.g(), language);
            t.Click(100, 660, 58);
            t.At(500, [&] {
                if (p == Panel::PauseMenu)
                    PauseRound(t.g());
                else
                    OpenPanel(t.g(), p);
            });
            t.RunUntil(600);
            const MenuPanel& m = t.window().panel;
            std::vector<const tk::Label*> shown = {m.title, m.note, t.window().pauseTitle,
                                                   t.window().pauseHint};
            shown.insert(shown.end(), m.rows.begin(), m.rows.end());
            shown.insert(shown.end(), m.keyLabels.begin(), m.keyLabels.end());
            // Each key's letter or word on its own cap.
            for (std::size_t k = 0; k < m.keyLabels.size(); ++k) {
                const tk::Label* l = m.keyLabels[k];
                const tk::Image* cap = m.keyCaps[k];
                if (!l->Visible()) continue;
                SCOPED_TRACE(l->Text());
                EXPECT_TRUE(cap->Visible());
                EXPECT_GE(l->X(), cap->X());
                EXPECT_LE(l->X() + l->Width(), cap->X() + cap->Width());
                EXPECT_GE(l->Y(), cap->Y() - 2);
                EXPECT_LE(l->Y() + l->Height(), cap->Y() + cap->Height() + 2);
            }
            int lines = 0;
            for (const tk::Label* l : shown) {
                if (!l->Visible()) continue;
                SCOPED_TRACE(l->Text());
                ++lines;
                EXPECT_EQ(t.fonts.MissingGlyphs(l->Text(), l->Font()), U"");
                EXPECT_GE(l->X(), 0);
                EXPECT_LE(l->X() + l->Width(), 800);
                EXPECT_LE(l->Y() + l->Height(), 600);
            }
            EXPECT_GE(lines, 4);
        }
}

// The name results go under, typed on the options screen: letters as the layout makes them.
TEST(Options, TheNameIsTypedAndEmptyIsTheLoginNameAgain) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // Text events, or a key by its name in brackets
        std::string kept;
    };
    const Case cases[] = {
        {"a Cyrillic name, a letter taken back", {"Ор", "кк", "[Backspace]", "[Return]"}, "Орк"},
        {"spaces round it go", {" ", "Bo b ", "[Keypad Enter]"}, "Bo b"},
        {"Escape keeps the old one", {"Zed", "[Escape]"}, "old"},
        {"nothing is the login name", {"  ", "[Return]"}, ""},
        {"a name stops at 40 bytes",
         {std::string(39, 'x'), "ab", "y", "[Return]"},
         std::string(39, 'x') + "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder dir;
        TestGame t{dir.Path()};
        t.g().settings.playerName = "old";
        t.Start();
        double ms = 100;
        t.At(ms, [&] { OpenPanel(t.g(), Panel::Options); });
        auto post = [&](tk::Event e) {
            t.platform.Post(static_cast<std::int64_t>(ms += 10) * 1000, e);
        };
        tk::Event up;
        up.type = tk::Event::KeyDown;
        up.keyName = "Up";
        for (int i = 0; i < 3; ++i) post(up);  // the name row, third from the end
        tk::Event enter = up;
        enter.keyName = "Return";
        post(enter);
        for (const std::string& typed : c.typed) {
            tk::Event e;
            if (typed.front() == '[') {
                e.type = tk::Event::KeyDown;
                e.keyName = typed.substr(1, typed.size() - 2);
            } else {
                e.type = tk::Event::Text;
                e.text = typed;
            }
            post(e);
        }
        t.RunUntil(ms + 10);
        EXPECT_EQ(t.g().settings.playerName, c.kept);
        EXPECT_EQ(t.g().screens.open, std::vector<Panel>{Panel::Options});
    }
}

// The settings a run left in its file.
tk::Settings SettingsOf(const Play& p) {
    TempGameFolder d;
    d.Write("s.toml", p.settings);
    std::ostringstream warn;
    return tk::LoadSettings(d.File("s.toml"), GameInfo(), warn);
}

// The board a name is picked on, from the menu with a pad alone: Down four times and South open
// the options, Up three times comes to the name, South opens the board on "A".
const std::string kPadToBoard = [] {
    std::string s;
    int ms = 100;
    const auto press = [&](const char* b) {
        s += std::to_string(ms) + " pad down " + b + "\n" + std::to_string(ms + 30) + " pad up " +
             b + "\n";
        ms += 60;
    };
    for (int i = 0; i < 4; ++i) press("Down");
    press("South");
    for (int i = 0; i < 3; ++i) press("Up");
    press("South");  // at 580
    return s;
}();

// Pad presses from `ms` on, 60 ms apart: "D" down, "U" up, "L", "R", "S" south, "T" start.
std::string PadKeys(int ms, const std::string& keys) {
    std::string s;
    for (char k : keys) {
        const char* b = k == 'D'   ? "Down"
                        : k == 'U' ? "Up"
                        : k == 'L' ? "Left"
                        : k == 'R' ? "Right"
                        : k == 'S' ? "South"
                                   : "Start";
        s += std::to_string(ms) + " pad down " + b + "\n" + std::to_string(ms + 30) + " pad up " +
             b + "\n";
        ms += 60;
    }
    return s;
}

TEST(NamePicker, APadAlonePicksTheNameAndStartKeepsIt) {
    // Down three rows to "А", right six to "Ё": a capital, then the board shows small letters;
    // right to "ж", Start keeps "Ёж".
    const std::string script =
        kPadToBoard + PadKeys(1000, "DDDRRRRRRS") + PadKeys(2000, "RS") + PadKeys(3000, "T");
    const Play p = RunPlay(script, "player_name = \"old\"\n", {700, 1530, 1700, 2030, 3100});
    ASSERT_EQ(p.status, 0) << p.output;
    EXPECT_EQ(p.dumps.at(700)["Screen"], "options");
    EXPECT_EQ(p.dumps.at(700)["Choice"], "A");
    EXPECT_EQ(p.dumps.at(1530)["Choice"], "Ё");
    EXPECT_EQ(p.dumps.at(1700)["Choice"], "ё");  // small letters after the first
    EXPECT_EQ(p.dumps.at(2030)["Choice"], "ж");
    EXPECT_EQ(p.dumps.at(3100)["Screen"], "options");  // back on the name's row
    EXPECT_EQ(p.dumps.at(3100)["Choice"], "Имя в рекордах:  Ёж");
    EXPECT_EQ(SettingsOf(p).playerName, "Ёж") << p.settings;
}

TEST(NamePicker, TheBoardIsWalkedRoundItsEdgesAndItsWideKeysDoWhatTheySay) {
    struct Case {
        const char* what;
        std::string keys;    // pad presses after the board opens
        const char* choice;  // highlighted at the end
        const char* kept;    // the name in the settings then ("old": not changed)
    };
    const Case cases[] = {
        {"Left from A goes round to the row's end", "L", "L", "old"},
        {"Up from A goes round to Space, the key below it", "U", "Пробел", "old"},
        {"Down from the last letters comes to the wide key under them", "LUUD", "Отмена", "old"},
        {"the wide row goes round too", "UL", "Отмена", "old"},
        // "A", "a", then over Space to the case key, up to "D" (the key above it) as a capital.
        {"a capital, small letters, capitals again", "SSURSDST", nullptr, "AaD"},
        {"Delete takes the last letter back", "SSURRST", nullptr, "A"},
        {"Cancel keeps the old name", "SSULS", "Имя в рекордах:  old", "old"},
        {"Done keeps the name picked", "SRSURRRS", "Имя в рекордах:  Ab", "Ab"},
        {"Done on nothing is the login name again", "URRRS", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Play p =
            RunPlay(kPadToBoard + PadKeys(1000, c.keys), "player_name = \"old\"\n", {2000});
        ASSERT_EQ(p.status, 0) << p.output;
        if (c.choice) {
            EXPECT_EQ(p.dumps.at(2000)["Choice"], c.choice);
        }
        EXPECT_EQ(SettingsOf(p).playerName, c.kept);
    }
}

// The board from the keyboard's arrows and the pointer, and where a name runs out of room.
TEST(NamePicker, ArrowsThePointerAndTypedLettersWorkTheBoardAlike) {
    struct Case {
        const char* what;
        std::vector<std::string> input;  // a key by name, "@X,Y" a click, "'text" typed
        std::string draft;               // on the board at the end
        bool open;                       // the board still in front
    };
    // Key centres: the top row's first at (114, 140), 52 px apart; the wide row at y 430.
    const Case cases[] = {
        {"Right, Return", {"Right", "Return"}, "B", true},
        {"Backspace takes a letter back", {"Return", "Return", "Backspace"}, "A", true},
        {"a click on a key", {"@166,140"}, "B", true},
        {"a click off the keys does nothing", {"@60,140", "@400,500"}, "", true},
        {"Escape cancels", {"Return", "Escape"}, "", false},
        {"typed letters, then Return is Done", {"'Zed", "Return"}, "", false},
        {"twenty Cyrillic letters fill the 40 bytes; even an \"I\" is not taken",
         {"'ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "Down", "Return"},
         "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
         true},
        {"a space still fits 39 bytes",
         {"'" + std::string(39, 'x'), "Left", "Left", "Left", "Return"},
         std::string(39, 'x') + " ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder dir;
        TestGame t{dir.Path()};
        t.Start();
        double ms = 100;
        t.At(ms, [&] {
            OpenPanel(t.g(), Panel::Options);
            OpenPanel(t.g(), Panel::NamePicker);
        });
        for (const std::string& in : c.input) {
            ms += 20;
            if (in.front() == '@') {
                const auto comma = in.find(',');
                t.Click(ms, std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
                continue;
            }
            tk::Event e;
            if (in.front() == '\'') {
                e.type = tk::Event::Text;
                e.text = in.substr(1);
            } else {
                e.type = tk::Event::KeyDown;
                e.keyName = in;
            }
            t.platform.Post(static_cast<std::int64_t>(ms) * 1000, e);
        }
        t.RunUntil(ms + 10);
        const std::vector<Panel>& open = t.g().screens.open;
        EXPECT_EQ(!open.empty() && open.back() == Panel::NamePicker, c.open);
        if (c.open) {
            EXPECT_EQ(t.g().screens.picker.draft, c.draft);
        }
    }
}

}  // namespace
