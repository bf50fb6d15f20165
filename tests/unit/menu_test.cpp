// The main menu: hover pictures, the parchment toggle, Exit, and what a round start sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "game/Frame.h"

namespace {

constexpr float kOutX = 300, kOutY = 300;  // a point of the scene with no button

struct Button {
    const char* name;
    tk::Rect* GameWindow::*control;
    float x, y;  // a point inside it
    const char* normal;
    const char* hover;
};
const Button kButtons[] = {
    {"NewGame", &GameWindow::newGameButton, 660, 58, "GUI/NewGame1.png", "GUI/NewGame2.png"},
    {"Records", &GameWindow::recordsButton, 668, 170, "GUI/Records1.png", "GUI/Records2.png"},
    {"Exit", &GameWindow::exitButton, 668, 282, "GUI/Exit1.png", "GUI/Exit2.png"},
};

std::uint32_t FirstPixel(const tk::Rect* r) {
    return r->FillPicture().Empty() ? 0u : r->FillPicture().Data()->argb.at(0);
}

TEST(Menu, HoverPicturesAreReadFromDiskOnEveryEnterAndLeave) {
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.name);
        TempGameFolder dir;
        dir.WritePicture(b.normal, 8, 8, 0xFF102030u);
        dir.WritePicture(b.hover, 8, 8, 0xFF405060u);
        TestGame t(dir.Path());
        t.Start();
        tk::Rect* button = t.window().*b.control;
        ASSERT_EQ(FirstPixel(button), 0xFF102030u);

        t.Move(10, b.x, b.y);
        t.RunUntil(15);
        EXPECT_EQ(FirstPixel(button), 0xFF405060u);
        t.Move(20, kOutX, kOutY);
        t.RunUntil(25);
        EXPECT_EQ(FirstPixel(button), 0xFF102030u);

        // New content on disk shows at the next hover change: nothing is kept in memory.
        dir.WritePicture(b.hover, 8, 8, 0xFF708090u);
        dir.WritePicture(b.normal, 8, 8, 0xFFA0B0C0u);
        t.Move(30, b.x, b.y);
        t.RunUntil(35);
        EXPECT_EQ(FirstPixel(button), 0xFF708090u);
        t.Move(40, kOutX, kOutY);
        t.RunUntil(45);
        EXPECT_EQ(FirstPixel(button), 0xFFA0B0C0u);
        EXPECT_EQ(t.app->OpenMessage(), nullptr);
    }
}

TEST(Menu, AMissingHoverPictureIsReportedAndTheOldPictureStays) {
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.name);
        TempGameFolder dir;
        TestGame t(dir.Path());
        t.Start();
        tk::Rect* button = t.window().*b.control;
        const tk::Bitmap before = button->FillPicture();
        dir.Remove(b.hover);

        std::string shown;
        bool keptWhileOpen = false;
        t.Move(10, b.x, b.y);
        t.At(20, [&] {
            shown = t.app->OpenMessage() ? t.app->OpenMessage()->text : "";
            keptWhileOpen = button->FillPicture() == before;
        });
        t.KeyDown(30, Action::Confirm);
        t.KeyUp(31, Action::Confirm);
        t.RunUntil(40);
        EXPECT_NE(shown.find(dir.File(b.hover)), std::string::npos) << shown;
        EXPECT_TRUE(keptWhileOpen);
        EXPECT_TRUE(button->FillPicture() == before);
        EXPECT_EQ(t.app->OpenMessage(), nullptr);

        // The game goes on: leaving loads the normal picture again.
        dir.WritePicture(b.normal, 8, 8, 0xFF0000FFu);
        t.Move(50, kOutX, kOutY);
        t.RunUntil(55);
        EXPECT_EQ(FirstPixel(button), 0xFF0000FFu);
    }
}

TEST(Menu, RecordsTogglesTheParchmentAndNewGameHidesIt) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    const tk::Image* scroll = t.window().recordsScroll;
    ASSERT_FALSE(scroll->Visible());
    t.Click(10, 668, 170);
    t.RunUntil(15);
    EXPECT_TRUE(scroll->Visible());
    t.Click(20, 668, 170);
    t.RunUntil(25);
    EXPECT_FALSE(scroll->Visible());
    t.Click(30, 668, 170);
    t.Click(40, 660, 58);
    t.RunUntil(45);
    EXPECT_FALSE(scroll->Visible());
}

TEST(Menu, ExitEndsTheProgramAtOnce) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    t.Click(50, 668, 282);
    t.RunUntil(5000);
    // The loop ended right after the click, with no question: no time passed after it.
    EXPECT_EQ(t.NowMs(), 50.0);
    EXPECT_EQ(t.app->OpenMessage(), nullptr);
}

// What a round start sets, seen from outside: a round started after a whole played round (the
// orc fattened, waves quickened, items and tags in flight, a box closed, the other location)
// starts from the same values as the first round of a fresh game, and carries over only what
// the rules let it carry.
TEST(Menu, ARoundStartsFromTheSameValuesWhateverCameBefore) {
    std::string played = "1000 click 660 58\n";
    for (int k = 0; k < 50; ++k) {
        const int at = 1500 + k * 2300;
        played += std::to_string(at) + (k % 2 ? " key down A\n" : " key down D\n");
        played += std::to_string(at + 900) + (k % 2 ? " key up A\n" : " key up D\n");
    }
    played += "122500 key down Return\n122600 key up Return\n";
    played += "123000 click 700 575\n";  // to the autumn valley and back to the menu
    // In mid-second: a fresh game's round clock has run since start-up and must not tick
    // between the click and the look.
    played += "130500 click 660 58\n";
    const std::string fresh = "130500 click 660 58\n";

    std::vector<nlohmann::json> dumps;
    for (const std::string& script : {fresh, played}) {
        TempGameFolder dir;
        dir.Write("play.script", script);
        const std::string dump = dir.File("start.json");
        // Just after the click: only the movement tick has run since, which touches none of
        // the values compared.
        std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                          "' --script '" + dir.File("play.script") + "' --dump 130505:'" + dump +
                          "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dump);
        dumps.push_back(nlohmann::json::parse(in));
    }
    const nlohmann::json& first = dumps[0];
    const nlohmann::json& later = dumps[1];
    for (const char* reset : {"Pause", "gameTime", "Scoree", "Fatty", "Speed", "SpeedR", "SpeedL",
                              "FallingCurrent", "FallingSpeed", "NumOfFall", "MuchFruits",
                              "MuchLables", "ScoreText", "enabled", "MessageBox"})
        EXPECT_EQ(later[reset], first[reset]) << reset;
    nlohmann::json shown = later["visible"];
    // The woods stay shown, far off the scene's left edge, after a transition.
    EXPECT_LT(later["positions"]["Woods"][0].get<double>(), -200.0);
    shown["Woods"] = first["visible"]["Woods"];
    EXPECT_EQ(shown, first["visible"]);
    EXPECT_EQ(later["FootIm"]["X"], 300.0);
    EXPECT_EQ(later["timers"]["Timer1"]["enabled"], true);
    EXPECT_EQ(later["timers"]["Menu"]["enabled"], true);
    EXPECT_EQ(first["Fatty"], 1.0);
    EXPECT_EQ(first["gameTime"], 120);
    // Carried over: the place, the combo's memory, the buffs' resting level, and the clock's
    // plate until its first tick.
    EXPECT_EQ(later["Location"], 2);
    EXPECT_EQ(later["LastEated"], later["NowEated"]);
    EXPECT_EQ(first["Buff1"], -1.0);
    EXPECT_EQ(later["Buff1"], -0.1);
    EXPECT_NE(later["TimeText"], first["TimeText"]);
    // The round's first draw is the bonus countdown, 10..14 seconds away.
    EXPECT_GE(later["BonusChance"], 10);
    EXPECT_LE(later["BonusChance"], 14);
}

}  // namespace
