// The main menu: hover pictures, the parchment toggle, Exit, and what a round start sets.
#include "shell/Menu.h"

#include <gtest/gtest.h>

#include "TestGame.h"

namespace {

constexpr float kOutX = 300, kOutY = 300;  // a point of the scene with no button

struct Button {
    const char* name;
    tk::Rect* TForm1::*control;
    float x, y;  // a point inside it
    const char* normal;
    const char* hover;
};
const Button kButtons[] = {
    {"NewGame", &TForm1::NewGame, 660, 58, "GUI/NewGame1.png", "GUI/NewGame2.png"},
    {"Records", &TForm1::Records, 668, 170, "GUI/Records1.png", "GUI/Records2.png"},
    {"Exit", &TForm1::Exit, 668, 282, "GUI/Exit1.png", "GUI/Exit2.png"},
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
        tk::Rect* button = t.form().*b.control;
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
        tk::Rect* button = t.form().*b.control;
        const tk::Bitmap before = button->FillPicture();
        dir.Remove(b.hover);

        std::string shown;
        bool keptWhileOpen = false;
        t.Move(10, b.x, b.y);
        t.At(20, [&] {
            shown = t.app->OpenMessage() ? t.app->OpenMessage()->text : "";
            keptWhileOpen = button->FillPicture() == before;
        });
        t.KeyDown(30, tk::Key::Return);
        t.KeyUp(31, tk::Key::Return);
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
    const tk::Image* scroll = t.form().Scroll;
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

TEST(Menu, NewGameStartsARoundWithItsStartValues) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    GameState& s = t.st();
    TForm1& f = t.form();
    ASSERT_EQ(s.Rng.State(), 0u);  // the launch state; start-up draws nothing
    // Left as they were by a round start.
    s.LastEated = 3;
    s.Row = 2;
    s.Buff1 = s.Buff3 = s.Buff4 = s.Buff5 = s.Buff6 = -0.1;
    s.Location = 2;
    f.FootIm->SetY(400);
    f.Time->SetText("Время : 0");

    struct Row {
        const char* name;
        const tk::Control* c;
        bool menuShown, roundShown;
    };
    const Row rows[] = {
        {"NewGame", f.NewGame, true, false},
        {"Records", f.Records, true, false},
        {"Exit", f.Exit, true, false},
        {"Scroll", f.Scroll, false, false},
        {"ChangeLevelRight", f.ChangeLevelRight, true, false},
        {"ChangeLevelLeft", f.ChangeLevelLeft, false, false},
        {"Score", f.Score, false, true},
        {"Time", f.Time, false, true},
        {"Woods", f.Woods, false, false},
    };
    for (const Row& r : rows) EXPECT_EQ(r.c->Visible(), r.menuShown) << "menu: " << r.name;
    EXPECT_TRUE(f.NewGame->Enabled());
    EXPECT_TRUE(f.Exit->Enabled());
    f.Scroll->SetVisible(true);  // shown by Records before the click

    // At a moment when no timer is due, so nothing but the click runs.
    t.Click(990, 660, 58);
    t.RunUntil(990);
    for (const Row& r : rows) EXPECT_EQ(r.c->Visible(), r.roundShown) << "round: " << r.name;
    EXPECT_FALSE(f.NewGame->Enabled());
    EXPECT_TRUE(f.Exit->Enabled());  // hidden, but its enabled state is not touched
    EXPECT_EQ(f.Score->Text(), "Счет : 0 Очков");
    EXPECT_EQ(f.Time->Text(), "Время : 0");
    EXPECT_TRUE(f.Menu->Enabled());
    EXPECT_TRUE(f.Timer1->Enabled());

    EXPECT_EQ(s.MuchFruits, 0);
    EXPECT_EQ(s.MuchLables, 0);
    EXPECT_EQ(s.Scoree, 0);
    EXPECT_EQ(s.Pause, 0);
    EXPECT_EQ(s.Fatty, 1.0);
    EXPECT_EQ(s.BonusChance, 10);  // 10 + the first draw below 5 from state 0
    EXPECT_EQ(s.Rng.State(), 1u);
    EXPECT_EQ(s.SpeedR, 1.0);
    EXPECT_EQ(s.SpeedL, 1.0);
    EXPECT_EQ(s.Speed, 5.0);
    EXPECT_EQ(s.gameTime, 120);
    EXPECT_EQ(s.FallingCurrent, 300);
    EXPECT_EQ(s.FallingSpeed, 300);
    EXPECT_EQ(s.NumOfFall, 2);
    EXPECT_EQ(f.FootIm->X(), 300.0f);
    EXPECT_EQ(f.FootIm->Y(), 400.0f);
    EXPECT_EQ(s.LastEated, 3);
    EXPECT_EQ(s.Row, 2);
    EXPECT_EQ(s.Location, 2);
    for (double b : {s.Buff1, s.Buff3, s.Buff4, s.Buff5, s.Buff6}) EXPECT_EQ(b, -0.1);
}

}  // namespace
