// The round clock: the countdown, slow time, the rising difficulty, the labels and the round end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "appinfo/GameInfo.h"
#include "game/Frame.h"
#include "game/View.h"
#include "round_fixture.h"

namespace {

// A started game with a round just begun, as New Game begins it. The round tick stays off: the
// clock's handler is driven by hand.
struct RoundClock : StartedGame {
    void SetUp() override {
        StartedGame::SetUp();
        StartRound(g());
        g().clocks.roundTick.SetEnabled(false);
        g().items.secondsToBonus = 12;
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
};

TEST_F(RoundClock, ARoundBegunByNewGameEndsOnTheHundredAndTwentiethTickOfItsClock) {
    for (int tick = 1; tick <= 119; ++tick) OnRoundClock(*t.game);
    EXPECT_EQ(g().round.phase, Phase::Round);
    EXPECT_EQ(g().round.secondsLeft, 1);
    EXPECT_EQ(w().timeLabel->Text(), "Время : 1 сек.");
    EXPECT_EQ(g().items.secondsToBonus, 12 - 119);
    EXPECT_TRUE(g().clocks.roundClock.Enabled());

    g().round.score = 0;
    std::vector<std::string> boxes = TickClosingBoxes();
    EXPECT_EQ(g().round.phase, Phase::Menu);
    EXPECT_EQ(g().round.secondsLeft, 0);
    EXPECT_EQ(w().timeLabel->Text(), "Время : 0 сек.");  // written just before it is hidden
    EXPECT_FALSE(w().timeLabel->Visible());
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
        g().round.secondsLeft = 100;
        g().items.secondsToBonus = 5;
        g().items.waveInterval = 280;
        g().buffs.slowTime.level = c.buff1;
        for (int tick = 0; tick < 3; ++tick) OnRoundClock(*t.game);
        const int left = c.counts ? 97 : 100;
        EXPECT_EQ(g().round.secondsLeft, left) << c.buff1;
        EXPECT_EQ(g().items.secondsToBonus, c.counts ? 2 : 5) << c.buff1;
        EXPECT_EQ(g().items.waveInterval, 277) << c.buff1;
        EXPECT_EQ(w().timeLabel->Text(), "Время : " + std::to_string(left) + " сек.") << c.buff1;
    }
}

TEST_F(ModelRound, TheSpawnRateWrapsFirstOnTheHundredAndFiftySecondTick) {
    g().round.secondsLeft = 1000;
    for (int tick = 1; tick <= 151; ++tick) ClockTick(g().round, g().buffs, g().items);
    EXPECT_EQ(g().items.waveInterval, 149);
    EXPECT_EQ(g().items.perWave, 2);
    ClockTick(g().round, g().buffs, g().items);  // 152nd
    EXPECT_EQ(g().items.waveInterval, 299);
    EXPECT_EQ(g().items.perWave, 3);
    for (int tick = 153; tick <= 302; ++tick) ClockTick(g().round, g().buffs, g().items);
    EXPECT_EQ(g().items.perWave, 3);
    ClockTick(g().round, g().buffs, g().items);  // 303rd: every 151 ticks after the first
    EXPECT_EQ(g().items.perWave, 4);
    EXPECT_EQ(g().items.waveInterval, 299);
}

TEST_F(RoundClock, InTheMenuTheTicksOnlyWriteTheLabels) {
    g().round.phase = Phase::Menu;
    g().round.secondsLeft = 120;
    g().round.score = 57;
    OnRoundClock(*t.game);
    EXPECT_EQ(g().round.secondsLeft, 120);
    EXPECT_EQ(g().items.waveInterval, 300);
    EXPECT_EQ(w().timeLabel->Text(), "Время : 120 сек.");
    EXPECT_EQ(w().scoreLabel->Text(), "Счет : 57 Очков");
}

TEST_F(RoundClock, TheRoundEndClearsTheSceneAndBringsTheMenuBack) {
    for (ItemKind kind : {ItemKind::Apple3, ItemKind::Meat1, ItemKind::PlusTenSecondsBonus})
        Spawn(kind, 300, 100, 1);
    for (int k = 0; k < 2; ++k) AddTag(300, 100);
    ShowModel(g());
    g().buffs.slowTime.level = 4.0;  // the clock is held; an inedible catch took the time to 0
    g().buffs.magnet.level = 7.5;
    g().round.secondsLeft = 0;
    g().clocks.roundTick.SetEnabled(true);
    g().orc.facing = Facing::Left;
    g().orc.walk = Walk::Left;
    g().orc.leftHandX = -10;
    g().orc.rightHandX = 65;
    g().orc.frontHand = FrontHand::Left;

    TickClosingBoxes();
    for (double b : {g().buffs.slowTime.level, g().buffs.pointsToTime.level,
                     g().buffs.doubleSpeed.level, g().buffs.magnet.level, g().buffs.sponge.level})
        EXPECT_EQ(b, -0.1);
    EXPECT_FALSE(g().clocks.roundClock.Enabled());
    EXPECT_FALSE(g().clocks.roundTick.Enabled());
    EXPECT_TRUE(w().itemLayer->Children().empty());
    EXPECT_TRUE(w().tagLayer->Children().empty());
    EXPECT_EQ(g().items.count, 0);
    EXPECT_EQ(g().tags.count, 0);
    EXPECT_EQ(g().items.slots.size(), 4u);  // the lengths stay
    EXPECT_EQ(g().tags.slots.size(), 3u);
    EXPECT_FALSE(w().timeLabel->Visible());
    EXPECT_FALSE(w().scoreLabel->Visible());
    EXPECT_TRUE(w().newGameButton->Visible() && w().newGameButton->Enabled());
    EXPECT_TRUE(w().exitButton->Visible() && w().exitButton->Enabled());
    EXPECT_TRUE(w().recordsButton->Visible());
    EXPECT_EQ(g().round.phase, Phase::Menu);
    EXPECT_EQ(w().orc.feet->X(), 102.0f);
    EXPECT_EQ(g().orc.facing, Facing::Right);
    EXPECT_EQ(g().orc.walk, Walk::Standing);
    EXPECT_EQ(g().orc.rightHandX, 11);
    EXPECT_EQ(g().orc.leftHandX, -65);
    const auto& orc = w().orc.group->Children();
    EXPECT_EQ(orc.front(), w().orc.leftHand);
    EXPECT_EQ(orc.back(), w().orc.rightHand);
    EXPECT_TRUE(w().arrowToAutumn->Visible());
    EXPECT_FALSE(w().arrowToMeadow->Visible());
}

TEST_F(RoundClock, TheOrcGoesOnMovingBehindTheRoundEndBox) {
    // The real timer this time: the clock ticks at 1000 ms and ends the round.
    g().round.secondsLeft = 1;
    g().round.score = 0;
    std::string text;
    std::uint64_t animAtOpen = 0, animLater = 0, menuFired = 0;
    t.At(1500, [&] {
        if (t.app->OpenMessage()) text = t.app->OpenMessage()->text;
        animAtOpen = g().clocks.animationTick.FireCount();
    });
    t.At(3000, [&] {
        animLater = g().clocks.animationTick.FireCount();
        menuFired = g().clocks.roundClock.FireCount();
    });
    t.KeyDown(3000, Action::Confirm);
    t.RunUntil(4000);
    EXPECT_EQ(text, "Поздравляю, вы набрали 0 очков.");
    EXPECT_EQ(animLater - animAtOpen, 15u);
    EXPECT_EQ(menuFired, 1u);  // stopped before the box, never re-entered
    EXPECT_EQ(t.app->OpenMessage(), nullptr);
    EXPECT_EQ(g().round.phase, Phase::Menu);
}

}  // namespace
