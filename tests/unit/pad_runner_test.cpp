// A gamepad in the headless runner's script: the recorded two-round play, its walking and
// jumping keys played on a pad instead, computes what the keys compute; the menu's highlight
// shows in the dump; and pad lines the runner cannot play are script errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "sim_run.h"

namespace {

constexpr int kMoments[] = {30000, 60000, 121500, 124500, 190500, 249000, 259500};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays a script in a fresh game folder, dumping at each of the moments (ms, fractions
// allowed).
std::vector<nlohmann::json> Play(const std::string& script, const std::vector<std::string>& at) {
    TempGameFolder dir;
    dir.Write("play.script", script);
    std::string args =
        "--folder " + Quoted(dir.Path()) + " --script " + Quoted(dir.File("play.script"));
    for (std::size_t i = 0; i < at.size(); ++i)
        args += " --dump " + at[i] + ":" + Quoted(dir.File(std::to_string(i) + ".json"));
    const SimOutcome r = RunSim(args);
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<nlohmann::json> dumps;
    for (std::size_t i = 0; i < at.size(); ++i) {
        nlohmann::json j =
            nlohmann::json::parse(ReadFile(dir.File(std::to_string(i) + ".json")), nullptr, false);
        // The folder's own paths differ from run to run.
        if (j.is_object()) {
            j.erase("Path");
            j["MediaPlayer1"].erase("FileName");
        }
        dumps.push_back(j);
    }
    return dumps;
}

// A line of the recorded play that presses or lets go of a walking or jumping key.
struct KeyLine {
    std::string time, dir, key;
};
std::optional<KeyLine> AsKeyLine(const std::string& line) {
    static const std::regex keyLine(R"(^(\S+) key (down|up) (A|D|Space)\s*$)");
    std::smatch m;
    if (!std::regex_match(line, m, keyLine)) return std::nullopt;
    return KeyLine{m[1].str(), m[2].str(), m[3].str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(PadRunner, TheRecordedPlayOnAPadComputesWhatItsKeysCompute) {
    const std::string keys = ReadFile(std::string(MUNCHFALL_GOLDEN_DIR) + "two_rounds.script");
    const std::vector<std::string> lines = Lines(keys);
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> moments;
    for (int ms : kMoments) moments.push_back(std::to_string(ms));
    // The play goes on pressing Space at random while a round's result box is open, where it
    // does nothing; South closes the box, as Return does. So a jump pressed with the box open
    // stays on the keyboard: the key run is asked, just before each press, whether a box is
    // open.
    std::vector<std::size_t> spacePresses;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<KeyLine> k = AsKeyLine(lines[i]);
        if (k && k->key == "Space" && k->dir == "down") {
            spacePresses.push_back(i);
            moments.push_back(std::to_string(std::stod(k->time) - 0.001));
        }
    }
    const std::vector<nlohmann::json> want = Play(keys, moments);
    std::vector<bool> keptOnKeys(lines.size(), false);
    bool anyOnPad = false;
    for (std::size_t n = 0; n < spacePresses.size(); ++n) {
        const nlohmann::json& before = want[std::size(kMoments) + n];
        ASSERT_TRUE(before.is_object());
        const bool boxOpen = !before["MessageBox"].is_null();
        anyOnPad = anyOnPad || !boxOpen;
        // The press and the release after it.
        for (std::size_t i = spacePresses[n]; i < lines.size(); ++i) {
            const std::optional<KeyLine> k = AsKeyLine(lines[i]);
            if (!k || k->key != "Space") continue;
            keptOnKeys[i] = boxOpen;
            if (k->dir == "up") break;
        }
    }
    ASSERT_TRUE(anyOnPad);

    struct Variant {
        const char* name;
        std::function<std::string(const KeyLine&)> pad;  // the pad line's words after "pad"
    };
    auto button = [](const KeyLine& k) {
        return k.dir + " " + (k.key == "A" ? "Left" : k.key == "D" ? "Right" : "South");
    };
    const Variant variants[] = {
        {"the D-pad and the south button", button},
        // Left on the stick (pushed past the dead zone, let back to rest short of the centre),
        // right on the D-pad: the two are held apart as the two keys are.
        {"the stick for left",
         [button](const KeyLine& k) -> std::string {
             if (k.key != "A") return button(k);
             return k.dir == "down" ? "stick -0.6 0.1" : "stick -0.15 0.1";
         }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        std::string script;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::optional<KeyLine> k = AsKeyLine(lines[i]);
            script += k && !keptOnKeys[i] ? k->time + " pad " + v.pad(*k) : lines[i];
            script += "\n";
        }
        ASSERT_EQ(script.find(" key down A"), std::string::npos);
        ASSERT_EQ(script.find(" key down D"), std::string::npos);
        const std::vector<nlohmann::json> got = Play(script, moments);
        for (std::size_t i = 0; i < std::size(kMoments); ++i) {
            SCOPED_TRACE(std::to_string(kMoments[i]) + " ms");
            ASSERT_TRUE(want[i].is_object() && got[i].is_object());
            // Field by field; what the pads hold is the pad's own, and differs by its nature.
            for (const auto& [field, value] : want[i].items()) {
                if (field == "PadHeld") continue;
                EXPECT_EQ(got[i].value(field, nlohmann::json()), value) << field;
            }
        }
    }
}

TEST(PadRunner, TheDumpShowsTheHighlightAndWhatThePadsHold) {
    TempGameFolder dir;
    dir.Write("menu.script",
              "100 pad down Down\n110 pad up Down\n"
              "120 pad stick 0.1 0.9   # the stick: the second step down\n"
              "130 pad down Left\n"
              "300 pad down South\n310 pad up South\n"
              "400 pad unplugged\n");
    std::string args =
        "--folder " + Quoted(dir.Path()) + " --script " + Quoted(dir.File("menu.script"));
    for (int ms : {50, 200, 350, 450})
        args += " --dump " + std::to_string(ms) + ":" + Quoted(dir.File(std::to_string(ms)));
    const SimOutcome r = RunSim(args);
    ASSERT_EQ(r.status, 0) << r.output;
    struct Moment {
        int ms;
        nlohmann::json highlight;
        nlohmann::json held;
        bool scroll;
    };
    const Moment moments[] = {
        {50, nullptr, nlohmann::json::array(), false},
        {200, "Records", {"Left", "Down"}, false},
        {350, "Records", {"Left", "Down"}, true},  // South pressed it: the table shows
        {450, "Records", nlohmann::json::array(), true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::to_string(m.ms) + " ms");
        const nlohmann::json j = nlohmann::json::parse(ReadFile(dir.File(std::to_string(m.ms))));
        EXPECT_EQ(j["PadHighlight"], m.highlight);
        EXPECT_EQ(j["PadHeld"], m.held);
        EXPECT_EQ(j["visible"]["Scroll"], m.scroll);
    }
}

TEST(PadRunner, PadLinesItCannotPlayAreScriptErrors) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"pad down East", "pad button 'East'"},     {"pad up", "expected 'pad up NAME'"},
        {"pad", "expected 'pad down|up NAME'"},     {"pad sideways", "got 'pad sideways'"},
        {"pad stick 1.5 0", "each from -1 to 1"},   {"pad stick 0 -1.01", "each from -1 to 1"},
        {"pad stick 0", "each from -1 to 1"},       {"pad stick nan 0", "each from -1 to 1"},
        {"pad down South now", "unexpected 'now'"},
    };
    TempGameFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        dir.Write("play.script", std::string("100 pad down Left\n200 ") + c.line + "\n");
        const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --script " +
                                    Quoted(dir.File("play.script")) + " --until 300");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
