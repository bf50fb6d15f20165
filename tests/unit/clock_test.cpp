// The round clock: the countdown, slow time, the rising difficulty, the labels and the round end.
#include "round/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestGame.h"

namespace {

// A started game in the middle of a round as New Game leaves it. The round tick stays off: the
// clock's handler is driven by hand.
struct RoundClock : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    GameState& s = t.st();
    TForm1& f = t.form();

    void SetUp() override {
        t.Start();
        s.Pause = 0;
        s.gameTime = 120;
        s.Scoree = 0;
        s.FallingSpeed = 300;
        s.NumOfFall = 2;
        s.BonusChance = 12;
        f.Menu->SetEnabled(true);
        f.Time->SetVisible(true);
        f.Score->SetVisible(true);
        f.NewGame->SetVisible(false);
        f.NewGame->SetEnabled(false);
        f.Exit->SetVisible(false);
        f.Records->SetVisible(false);
        f.ChangeLevelRight->SetVisible(false);
        f.FootIm->SetX(300.0f);
    }

    // Runs the tick; each message box it opens is read and closed right away.
    std::vector<std::string> TickClosingBoxes(int boxes = 1) {
        std::vector<std::string> shown;
        for (int b = 0; b < boxes; ++b) {
            t.At(t.NowMs(), [&] {
                if (t.app->OpenMessage()) shown.push_back(t.app->OpenMessage()->text);
            });
            t.KeyDown(t.NowMs(), tk::Key::Return);
        }
        MenuTimer(*t.game);
        t.RunUntil(t.NowMs());  // whatever was not needed is used up here
        return shown;
    }

    void AddItem(std::int32_t type) {
        ++s.MuchFruits;
        s.FallingItems.resize(static_cast<std::size_t>(s.MuchFruits) + 1);
        Fruits& it = s.FallingItems[static_cast<std::size_t>(s.MuchFruits)];
        it.ImageL = new tk::Image(f.FRUITS2);
        it.Fade = new tk::FadeEffect(it.ImageL);
        it.types = type;
    }
    void AddTag() {
        ++s.MuchLables;
        s.Tags.resize(static_cast<std::size_t>(s.MuchLables) + 1);
        s.Tags[static_cast<std::size_t>(s.MuchLables)].Text = new tk::Label(f.TEXTTAGS3);
    }
};

TEST_F(RoundClock, APlainRoundEndsOnItsHundredAndTwentiethTick) {
    for (int tick = 1; tick <= 119; ++tick) MenuTimer(*t.game);
    EXPECT_EQ(s.Pause, 0);
    EXPECT_EQ(s.gameTime, 1);
    EXPECT_EQ(f.Time->Text(), "Время : 1 сек.");
    EXPECT_EQ(s.BonusChance, 12 - 119);
    EXPECT_TRUE(f.Menu->Enabled());

    s.Scoree = 0;
    std::vector<std::string> boxes = TickClosingBoxes();
    EXPECT_EQ(s.Pause, 1);
    EXPECT_EQ(s.gameTime, 0);
    EXPECT_EQ(f.Time->Text(), "Время : 0 сек.");  // written just before it is hidden
    EXPECT_FALSE(f.Time->Visible());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Поздравляю, вы набрали 0 очков."}));
}

TEST_F(RoundClock, SlowTimeHoldsTheClockButNotTheDifficulty) {
    struct Case {
        double buff1;
        bool counts;
    };
    // The clock asks "greater than 0": at exactly 0 it counts, a tiny remainder holds it.
    for (const Case& c : {Case{10.0, false}, Case{1e-15, false}, Case{0.0, true}, Case{-0.1, true},
                          Case{-1.0, true}}) {
        s.gameTime = 100;
        s.BonusChance = 5;
        s.FallingSpeed = 280;
        s.Buff1 = c.buff1;
        for (int tick = 0; tick < 3; ++tick) MenuTimer(*t.game);
        const int left = c.counts ? 97 : 100;
        EXPECT_EQ(s.gameTime, left) << c.buff1;
        EXPECT_EQ(s.BonusChance, c.counts ? 2 : 5) << c.buff1;
        EXPECT_EQ(s.FallingSpeed, 277) << c.buff1;
        EXPECT_EQ(f.Time->Text(), "Время : " + std::to_string(left) + " сек.") << c.buff1;
    }
}

TEST_F(RoundClock, TheSpawnRateWrapsFirstOnTheHundredAndFiftySecondTick) {
    s.gameTime = 1000;
    for (int tick = 1; tick <= 151; ++tick) MenuTimer(*t.game);
    EXPECT_EQ(s.FallingSpeed, 149);
    EXPECT_EQ(s.NumOfFall, 2);
    MenuTimer(*t.game);  // 152nd
    EXPECT_EQ(s.FallingSpeed, 299);
    EXPECT_EQ(s.NumOfFall, 3);
    for (int tick = 153; tick <= 302; ++tick) MenuTimer(*t.game);
    EXPECT_EQ(s.NumOfFall, 3);
    MenuTimer(*t.game);  // 303rd: every 151 ticks after the first
    EXPECT_EQ(s.NumOfFall, 4);
    EXPECT_EQ(s.FallingSpeed, 299);
}

TEST_F(RoundClock, InTheMenuTheTicksOnlyWriteTheLabels) {
    s.Pause = 1;
    s.gameTime = 120;
    s.Scoree = 57;
    MenuTimer(*t.game);
    EXPECT_EQ(s.gameTime, 120);
    EXPECT_EQ(s.FallingSpeed, 300);
    EXPECT_EQ(f.Time->Text(), "Время : 120 сек.");
    EXPECT_EQ(f.Score->Text(), "Счет : 57 Очков");
}

TEST_F(RoundClock, TheRoundEndClearsTheSceneAndBringsTheMenuBack) {
    for (std::int32_t type : {3, 12, 51}) AddItem(type);
    for (int k = 0; k < 2; ++k) AddTag();
    s.Buff1 = 4.0;  // the clock is held; an inedible catch took the time to 0
    s.Buff5 = 7.5;
    s.gameTime = 0;
    f.Timer1->SetEnabled(true);
    s.RightLeftLast = 2;
    s.RightLeftMove = 2;
    s.X_LeftH = -10;
    s.X_RightH = 65;
    f.LeftIm->BringToFront();

    TickClosingBoxes();
    for (double b : {s.Buff1, s.Buff3, s.Buff4, s.Buff5, s.Buff6}) EXPECT_EQ(b, -0.1);
    EXPECT_FALSE(f.Menu->Enabled());
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_TRUE(f.FRUITS2->Children().empty());
    EXPECT_TRUE(f.TEXTTAGS3->Children().empty());
    EXPECT_EQ(s.MuchFruits, 0);
    EXPECT_EQ(s.MuchLables, 0);
    EXPECT_EQ(s.FallingItems.size(), 4u);  // the lengths stay
    EXPECT_EQ(s.Tags.size(), 3u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(s.FallingItems[i].ImageL, nullptr);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(s.Tags[i].Text, nullptr);
    EXPECT_FALSE(f.Time->Visible());
    EXPECT_FALSE(f.Score->Visible());
    EXPECT_TRUE(f.NewGame->Visible() && f.NewGame->Enabled());
    EXPECT_TRUE(f.Exit->Visible() && f.Exit->Enabled());
    EXPECT_TRUE(f.Records->Visible());
    EXPECT_EQ(s.Pause, 1);
    EXPECT_EQ(f.FootIm->X(), 102.0f);
    EXPECT_EQ(s.RightLeftLast, 1);
    EXPECT_EQ(s.RightLeftMove, 0);
    EXPECT_EQ(s.X_RightH, 11);
    EXPECT_EQ(s.X_LeftH, -65);
    const auto& orc = f.ORC1->Children();
    EXPECT_EQ(orc.front(), f.LeftIm);
    EXPECT_EQ(orc.back(), f.RightIm);
    EXPECT_TRUE(f.ChangeLevelRight->Visible());
    EXPECT_FALSE(f.ChangeLevelLeft->Visible());
}

TEST_F(RoundClock, TheOrcGoesOnMovingBehindTheRoundEndBox) {
    // The real timer this time: the clock ticks at 1000 ms and ends the round.
    s.gameTime = 1;
    s.Scoree = 0;
    std::string text;
    std::uint64_t animAtOpen = 0, animLater = 0, menuFired = 0;
    t.At(1500, [&] {
        if (t.app->OpenMessage()) text = t.app->OpenMessage()->text;
        animAtOpen = f.AnimTimer->FireCount();
    });
    t.At(3000, [&] {
        animLater = f.AnimTimer->FireCount();
        menuFired = f.Menu->FireCount();
    });
    t.KeyDown(3000, tk::Key::Return);
    t.RunUntil(4000);
    EXPECT_EQ(text, "Поздравляю, вы набрали 0 очков.");
    EXPECT_EQ(animLater - animAtOpen, 15u);
    EXPECT_EQ(menuFired, 1u);  // stopped before the box, never re-entered
    EXPECT_EQ(t.app->OpenMessage(), nullptr);
    EXPECT_EQ(s.Pause, 1);
}

}  // namespace
