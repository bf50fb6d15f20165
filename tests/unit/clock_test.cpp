// The round clock: the countdown, slow time, the rising difficulty, the labels and the round end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestGame.h"
#include "common/GameInfo.h"
#include "game/Frame.h"
#include "game/View.h"

namespace {

// A started game with a round just begun, as New Game begins it. The round tick stays off: the
// clock's handler is driven by hand.
struct RoundClock : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    Game& s = t.g();
    GameWindow& f = t.window();

    void SetUp() override {
        t.Start();
        StartRound(s);
        s.clocks.roundTick.SetEnabled(false);
        s.items.secondsToBonus = 12;
    }

    // Runs the tick; each message box it opens is read and closed right away.
    std::vector<std::string> TickClosingBoxes(int boxes = 1) {
        std::vector<std::string> shown;
        for (int b = 0; b < boxes; ++b) {
            t.At(t.NowMs(), [&] {
                if (t.app->OpenMessage()) shown.push_back(t.app->OpenMessage()->text);
            });
            t.KeyDown(t.NowMs(), Action::Confirm);
        }
        OnRoundClock(*t.game);
        t.RunUntil(t.NowMs());  // whatever was not needed is used up here
        return shown;
    }

    void AddItem(std::int32_t type) {
        ++s.items.count;
        s.items.slots.resize(static_cast<std::size_t>(s.items.count) + 1);
        FallingItem& it = s.items.slots[static_cast<std::size_t>(s.items.count)];
        it.kind = static_cast<ItemKind>(type);
        ShowModel(s);
    }
    void AddTag() {
        ++s.tags.count;
        s.tags.slots.resize(static_cast<std::size_t>(s.tags.count) + 1);
        ShowModel(s);
    }
};

TEST_F(RoundClock, ARoundBegunByNewGameEndsOnTheHundredAndTwentiethTickOfItsClock) {
    for (int tick = 1; tick <= 119; ++tick) OnRoundClock(*t.game);
    EXPECT_EQ(s.round.phase, Phase::Round);
    EXPECT_EQ(s.round.secondsLeft, 1);
    EXPECT_EQ(f.timeLabel->Text(), "Время : 1 сек.");
    EXPECT_EQ(s.items.secondsToBonus, 12 - 119);
    EXPECT_TRUE(s.clocks.roundClock.Enabled());

    s.round.score = 0;
    std::vector<std::string> boxes = TickClosingBoxes();
    EXPECT_EQ(s.round.phase, Phase::Menu);
    EXPECT_EQ(s.round.secondsLeft, 0);
    EXPECT_EQ(f.timeLabel->Text(), "Время : 0 сек.");  // written just before it is hidden
    EXPECT_FALSE(f.timeLabel->Visible());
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
        s.round.secondsLeft = 100;
        s.items.secondsToBonus = 5;
        s.items.waveInterval = 280;
        s.buffs.slowTime.level = c.buff1;
        for (int tick = 0; tick < 3; ++tick) OnRoundClock(*t.game);
        const int left = c.counts ? 97 : 100;
        EXPECT_EQ(s.round.secondsLeft, left) << c.buff1;
        EXPECT_EQ(s.items.secondsToBonus, c.counts ? 2 : 5) << c.buff1;
        EXPECT_EQ(s.items.waveInterval, 277) << c.buff1;
        EXPECT_EQ(f.timeLabel->Text(), "Время : " + std::to_string(left) + " сек.") << c.buff1;
    }
}

TEST_F(RoundClock, TheSpawnRateWrapsFirstOnTheHundredAndFiftySecondTick) {
    s.round.secondsLeft = 1000;
    for (int tick = 1; tick <= 151; ++tick) OnRoundClock(*t.game);
    EXPECT_EQ(s.items.waveInterval, 149);
    EXPECT_EQ(s.items.perWave, 2);
    OnRoundClock(*t.game);  // 152nd
    EXPECT_EQ(s.items.waveInterval, 299);
    EXPECT_EQ(s.items.perWave, 3);
    for (int tick = 153; tick <= 302; ++tick) OnRoundClock(*t.game);
    EXPECT_EQ(s.items.perWave, 3);
    OnRoundClock(*t.game);  // 303rd: every 151 ticks after the first
    EXPECT_EQ(s.items.perWave, 4);
    EXPECT_EQ(s.items.waveInterval, 299);
}

TEST_F(RoundClock, InTheMenuTheTicksOnlyWriteTheLabels) {
    s.round.phase = Phase::Menu;
    s.round.secondsLeft = 120;
    s.round.score = 57;
    OnRoundClock(*t.game);
    EXPECT_EQ(s.round.secondsLeft, 120);
    EXPECT_EQ(s.items.waveInterval, 300);
    EXPECT_EQ(f.timeLabel->Text(), "Время : 120 сек.");
    EXPECT_EQ(f.scoreLabel->Text(), "Счет : 57 Очков");
}

TEST_F(RoundClock, TheRoundEndClearsTheSceneAndBringsTheMenuBack) {
    for (std::int32_t type : {3, 12, 51}) AddItem(type);
    for (int k = 0; k < 2; ++k) AddTag();
    s.buffs.slowTime.level = 4.0;  // the clock is held; an inedible catch took the time to 0
    s.buffs.magnet.level = 7.5;
    s.round.secondsLeft = 0;
    s.clocks.roundTick.SetEnabled(true);
    s.orc.facing = Facing::Left;
    s.orc.walk = Walk::Left;
    s.orc.leftHandX = -10;
    s.orc.rightHandX = 65;
    f.orc.leftHand->BringToFront();

    TickClosingBoxes();
    for (double b : {s.buffs.slowTime.level, s.buffs.pointsToTime.level, s.buffs.doubleSpeed.level,
                     s.buffs.magnet.level, s.buffs.sponge.level})
        EXPECT_EQ(b, -0.1);
    EXPECT_FALSE(s.clocks.roundClock.Enabled());
    EXPECT_FALSE(s.clocks.roundTick.Enabled());
    EXPECT_TRUE(f.itemLayer->Children().empty());
    EXPECT_TRUE(f.tagLayer->Children().empty());
    EXPECT_EQ(s.items.count, 0);
    EXPECT_EQ(s.tags.count, 0);
    EXPECT_EQ(s.items.slots.size(), 4u);  // the lengths stay
    EXPECT_EQ(s.tags.slots.size(), 3u);
    EXPECT_FALSE(f.timeLabel->Visible());
    EXPECT_FALSE(f.scoreLabel->Visible());
    EXPECT_TRUE(f.newGameButton->Visible() && f.newGameButton->Enabled());
    EXPECT_TRUE(f.exitButton->Visible() && f.exitButton->Enabled());
    EXPECT_TRUE(f.recordsButton->Visible());
    EXPECT_EQ(s.round.phase, Phase::Menu);
    EXPECT_EQ(f.orc.feet->X(), 102.0f);
    EXPECT_EQ(s.orc.facing, Facing::Right);
    EXPECT_EQ(s.orc.walk, Walk::Standing);
    EXPECT_EQ(s.orc.rightHandX, 11);
    EXPECT_EQ(s.orc.leftHandX, -65);
    const auto& orc = f.orc.group->Children();
    EXPECT_EQ(orc.front(), f.orc.leftHand);
    EXPECT_EQ(orc.back(), f.orc.rightHand);
    EXPECT_TRUE(f.arrowToAutumn->Visible());
    EXPECT_FALSE(f.arrowToMeadow->Visible());
}

TEST_F(RoundClock, TheOrcGoesOnMovingBehindTheRoundEndBox) {
    // The real timer this time: the clock ticks at 1000 ms and ends the round.
    s.round.secondsLeft = 1;
    s.round.score = 0;
    std::string text;
    std::uint64_t animAtOpen = 0, animLater = 0, menuFired = 0;
    t.At(1500, [&] {
        if (t.app->OpenMessage()) text = t.app->OpenMessage()->text;
        animAtOpen = s.clocks.animationTick.FireCount();
    });
    t.At(3000, [&] {
        animLater = s.clocks.animationTick.FireCount();
        menuFired = s.clocks.roundClock.FireCount();
    });
    t.KeyDown(3000, Action::Confirm);
    t.RunUntil(4000);
    EXPECT_EQ(text, "Поздравляю, вы набрали 0 очков.");
    EXPECT_EQ(animLater - animAtOpen, 15u);
    EXPECT_EQ(menuFired, 1u);  // stopped before the box, never re-entered
    EXPECT_EQ(t.app->OpenMessage(), nullptr);
    EXPECT_EQ(s.round.phase, Phase::Menu);
}

}  // namespace
