// The settings file: defaults, a round trip, and bad input ignored item by item with a line
// that names it.
#include "toolkit/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "records/HighScores.h"

namespace {

namespace fs = std::filesystem;

// Counts newline characters, each true comparison adding 1, so a warning is counted only if it
// ends its line. Text without a newline gives 0.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// A missing file is a normal case, not bad input: loading gives the defaults and warns of nothing.
TEST(Settings, AMissingFileGivesTheDefaultsAndASavedOneReadsBackAsItWas) {
    TempGameFolder dir;
    std::ostringstream warn;
    // None of these nested folders exists in the new game folder, so the load meets a missing path
    // and the later save has to create it.
    const std::string path = dir.File("config/deep/munchfall/settings.toml");
    EXPECT_EQ(tk::LoadSettings(path, GameInfo(), warn), tk::DefaultSettings(GameInfo()));
    EXPECT_EQ(warn.str(), "");

    // The values have to be ones the loader accepts, such as a volume of 70 rather than 45, and
    // should differ from the defaults: a setting left out by the save would then read back as its
    // default and fail the comparison.
    tk::Settings s = tk::DefaultSettings(GameInfo());
    s.windowScale = 3;
    s.fullscreen = true;
    s.scaling = tk::Scaling::Whole;
    s.pauseOnFocusLoss = false;
    s.volume = 70;
    s.mute = true;
    s.padDeadZone = 0.4;
    s.keys["jump"] = {"W", "Keypad 8"};
    s.playerName = "Орк \"Grum\" \\ 2";     // quotes and a backslash survive the round trip
    tk::SaveSettings(s, path, GameInfo());  // makes its folders
    EXPECT_EQ(tk::LoadSettings(path, GameInfo(), warn), s);
    // The stream is the one given to the first load, so it being empty here covers both loads.
    EXPECT_EQ(warn.str(), "");
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_EQ(e.path().filename(), "settings.toml");  // no temporary file left
}

// Each text holds one fault. Where it opens with a good "volume = 40", that line shows that one
// bad item does not discard its neighbours.
TEST(Settings, EachBadItemIsIgnoredWithOneLineAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* text;
        int warnings;
        const char* named;  // what the warning names
    };
    const Case cases[] = {
        {"not TOML at all", "volume = = 3\n[[[", 1, "cannot be read"},
        {"an unknown key", "volume = 40\ncolour = \"red\"\n", 1, "colour"},
        {"a scale out of range", "volume = 40\nwindow_scale = 99\n", 1, "window_scale"},
        {"a volume off the steps", "volume = 45\n", 1, "volume"},
        {"a volume of the wrong type", "volume = \"loud\"\n", 1, "volume"},
        {"an unknown scaling", "volume = 40\nscaling = \"stretch\"\n", 1, "scaling"},
        {"a scaling that is no text", "volume = 40\nscaling = 2\n", 1, "scaling"},
        {"a flag that is not a flag", "volume = 40\nmute = 1\n", 1, "mute"},
        {"a dead zone out of range", "volume = 40\npad_dead_zone = 2.5\n", 1, "pad_dead_zone"},
        {"an unknown action", "volume = 40\n[keys]\nfly = [\"F\"]\n", 1, "keys.fly"},
        {"a binding that is no list", "volume = 40\n[keys]\njump = \"W\"\n", 1, "keys.jump"},
        {"an empty name", "volume = 40\nplayer_name = \"\"\n", 1, "player_name"},
        {"a name too long",
         "volume = 40\nplayer_name = \"0123456789012345678901234567890123456789x\"\n", 1,
         "player_name"},
        {"a name that is no text", "volume = 40\nplayer_name = 7\n", 1, "player_name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder dir;
        dir.Write("settings.toml", c.text);
        std::ostringstream warn;
        const tk::Settings s = tk::LoadSettings(dir.File("settings.toml"), GameInfo(), warn);
        EXPECT_EQ(Lines(warn.str()), c.warnings) << warn.str();
        EXPECT_NE(warn.str().find(c.named), std::string::npos) << warn.str();
        EXPECT_NE(warn.str().find(dir.File("settings.toml")), std::string::npos) << warn.str();
        // Whatever was good is kept; what was bad is the default.
        const bool readable = std::string(c.name) != "not TOML at all";
        // The volume is 40 only where the text starts with that good line. A volume of 45
        // therefore comes back as 100, the default, and is not rounded to a neighbouring step.
        EXPECT_EQ(s.volume, readable && std::string(c.text).find("volume = 40") == 0 ? 40 : 100);
        // Checked for each case, but it matters most for the binding given as plain text: "W"
        // outside a list must not replace the default keys.
        EXPECT_EQ(s.keys.at("jump"), GameInfo().controls.DefaultKeys().at("jump"));
        // A scale of 99 falls back to 0 and is not clamped to the largest one allowed.
        EXPECT_EQ(s.windowScale, 0);
        EXPECT_EQ(s.scaling, tk::Scaling::Fill);
        EXPECT_FALSE(s.mute);
        EXPECT_EQ(s.playerName, "");
    }
}

// Unlike a binding that is no list, a list with unknown names still replaces the defaults. For
// jump, "Foo" is dropped and "W" stays; for pause nothing is left, so the action ends up with no
// key at all.
TEST(Settings, AnUnknownKeyNameIsNamedAndTheActionKeepsTheKeysItKnows) {
    TempGameFolder dir;
    dir.Write("settings.toml", "[keys]\njump = [\"Foo\", \"W\"]\npause = [\"Bar\"]\n");
    std::ostringstream warn;
    const tk::Settings s = tk::LoadSettings(dir.File("settings.toml"), GameInfo(), warn);
    EXPECT_EQ(Lines(warn.str()), 2) << warn.str();
    EXPECT_NE(warn.str().find("unknown key name 'Foo' in 'keys.jump'"), std::string::npos)
        << warn.str();
    EXPECT_NE(warn.str().find("unknown key name 'Bar' in 'keys.pause'"), std::string::npos)
        << warn.str();
    EXPECT_EQ(s.keys.at("jump"), std::vector<std::string>{"W"});
    EXPECT_TRUE(s.keys.at("pause").empty());
}

// An absolute XDG_CONFIG_HOME wins over HOME; if it is unset or relative, the path falls back to
// .config under HOME.
TEST(Settings, TheFileLivesInTheConfigFolder) {
    struct Case {
        const char* config;  // null: unset
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/home/p", "/tmp/cfg/munchfall/settings.toml"},
        {nullptr, "/home/p", "/home/p/.config/munchfall/settings.toml"},
        {"relative/cfg", "/home/p", "/home/p/.config/munchfall/settings.toml"},  // not absolute
    };
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers serve only as null checks, which tell an unset variable from an
    // empty one.
    const std::string savedConfig = oldConfig ? oldConfig : "", savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        // An EXPECT lets the loop go on after a mismatch; an ASSERT would return before the
        // environment is restored and leave the changed variables to later tests in the process.
        EXPECT_EQ(tk::SettingsPath(GameInfo()), c.want);
    }
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace

// A result goes under the name the settings keep (a browser has no login, so its results
// have no other); where none was given or the file cannot say, under the login name ("Unknown"
// in a browser).
TEST(Settings, AResultIsEnteredUnderTheSettingsPlayerName) {
    const struct {
        const char* name;
        const char* text;  // null: no file
        const char* want;  // null: the login name
    } cases[] = {
        {"no settings yet", nullptr, nullptr},
        {"a name given", "volume = 40\nplayer_name = \"Гром\"\n", "Гром"},
        {"a damaged file", "player_name = \"Гром\n[[", nullptr},
        {"a name that is no text", "player_name = 3\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder dir;
        const ScopedEnv config("XDG_CONFIG_HOME", dir.Path().c_str());
        if (c.text) dir.Write("munchfall/settings.toml", c.text);
        std::ostringstream quiet;
        const tk::Settings s = tk::LoadSettings(tk::SettingsPath(GameInfo()), GameInfo(), quiet);
        HighScores table;
        // The table is new, so 100 takes first place. The fallback to the login name happens in
        // here, when the settings' name is empty.
        ASSERT_EQ(EnterResult(table, 100, s.playerName), 1);
        // The login name differs between machines, so the expected one is asked for at run time.
        EXPECT_EQ(EntryName(table.places[1]), c.want ? std::string(c.want) : PlayerName());
    }
}
