// The main menu: hover pictures, the parchment toggle, Exit, and what a round start sets.
#include <gtest/gtest.h>

#include "TestGame.h"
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

TEST(Menu, NewGameStartsARoundWithItsStartValues) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    Game& s = t.g();
    GameWindow& f = t.window();
    ASSERT_EQ(s.rng.State(), 0u);  // the launch state; start-up draws nothing
    // Left as they were by a round start.
    s.items.lastEaten = FoodFamily::Watermelon;
    s.items.comboRow = 2;
    s.buffs.slowTime.level = s.buffs.pointsToTime.level = s.buffs.doubleSpeed.level =
        s.buffs.magnet.level = s.buffs.sponge.level = -0.1;
    s.locations.current = Location::Autumn;
    f.orc.feet->SetY(400);
    f.timeLabel->SetText("Время : 0");

    struct Row {
        const char* name;
        const tk::Control* c;
        bool menuShown, roundShown;
    };
    const Row rows[] = {
        {"NewGame", f.newGameButton, true, false},
        {"Records", f.recordsButton, true, false},
        {"Exit", f.exitButton, true, false},
        {"Scroll", f.recordsScroll, false, false},
        {"ChangeLevelRight", f.arrowToAutumn, true, false},
        {"ChangeLevelLeft", f.arrowToMeadow, false, false},
        {"Score", f.scoreLabel, false, true},
        {"Time", f.timeLabel, false, true},
        {"Woods", f.woods, false, false},
    };
    for (const Row& r : rows) EXPECT_EQ(r.c->Visible(), r.menuShown) << "menu: " << r.name;
    EXPECT_TRUE(f.newGameButton->Enabled());
    EXPECT_TRUE(f.exitButton->Enabled());
    f.recordsScroll->SetVisible(true);  // shown by Records before the click

    // At a moment when no timer is due, so nothing but the click runs.
    t.Click(990, 660, 58);
    t.RunUntil(990);
    for (const Row& r : rows) EXPECT_EQ(r.c->Visible(), r.roundShown) << "round: " << r.name;
    EXPECT_FALSE(f.newGameButton->Enabled());
    EXPECT_TRUE(f.exitButton->Enabled());  // hidden, but its enabled state is not touched
    EXPECT_EQ(f.scoreLabel->Text(), "Счет : 0 Очков");
    EXPECT_EQ(f.timeLabel->Text(), "Время : 0");
    EXPECT_TRUE(f.roundClock->Enabled());
    EXPECT_TRUE(f.roundTick->Enabled());

    EXPECT_EQ(s.items.count, 0);
    EXPECT_EQ(s.tags.count, 0);
    EXPECT_EQ(s.round.score, 0);
    EXPECT_EQ(s.round.phase, Phase::Round);
    EXPECT_EQ(s.orc.girth, 1.0);
    EXPECT_EQ(s.items.secondsToBonus, 10);  // 10 + the first draw below 5 from state 0
    EXPECT_EQ(s.rng.State(), 1u);
    EXPECT_EQ(s.orc.driveRight, 1.0);
    EXPECT_EQ(s.orc.driveLeft, 1.0);
    EXPECT_EQ(s.orc.speed, 5.0);
    EXPECT_EQ(s.round.secondsLeft, 120);
    EXPECT_EQ(s.items.ticksToWave, 300);
    EXPECT_EQ(s.items.waveInterval, 300);
    EXPECT_EQ(s.items.perWave, 2);
    EXPECT_EQ(f.orc.feet->X(), 300.0f);
    EXPECT_EQ(f.orc.feet->Y(), 400.0f);
    EXPECT_EQ(s.items.lastEaten, FoodFamily::Watermelon);
    EXPECT_EQ(s.items.comboRow, 2);
    EXPECT_EQ(s.locations.current, Location::Autumn);
    for (double b : {s.buffs.slowTime.level, s.buffs.pointsToTime.level, s.buffs.doubleSpeed.level,
                     s.buffs.magnet.level, s.buffs.sponge.level})
        EXPECT_EQ(b, -0.1);
}

}  // namespace
