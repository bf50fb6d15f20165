// The rules on their own state: a round's parts computed with no window, no picture, no font
// and no game folder, as the layers promise.
#include <gtest/gtest.h>

#include "common/Actions.h"
#include "common/Buffs.h"
#include "common/Texts.h"
#include "items/FallingItems.h"
#include "orc/Orc.h"
#include "round/Round.h"
#include "tags/Tags.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Random.h"

namespace {

// A round as New Game begins it, in the parts alone.
struct Model : ::testing::Test {
    Orc orc;
    FallingItems items;
    Tags tags;
    Buffs buffs;
    Round round;
    tk::Random rng;
    tk::Keyboard keys;
    const Texts texts;  // English

    void SetUp() override {
        SetUpOrc(orc);
        buffs.SetAll(kBuffOffAtStartUp);
        ResetWaves(items);
        ResetRoundForStart(round);
        ResetOrcForRound(orc);
        ResetItemsForRound(items, rng);
    }
    void Move(int ticks) {
        for (int k = 0; k < ticks; ++k) MovementTick(orc, keys, round.Running(), buffs);
    }
};

TEST_F(Model, TheOrcWalksJumpsAndPlacesItsBody) {
    keys.Press(Action::WalkRight);
    Move(10);
    keys.Release(Action::WalkRight);
    EXPECT_EQ(orc.feet.x, 350.0f);
    EXPECT_EQ(orc.facing, Facing::Right);
    EXPECT_EQ(orc.frontHand, FrontHand::Right);
    // The body stands round the anchor: the head and chest over it, the pictures of a walk.
    EXPECT_EQ(orc.head.x, 350.0f);
    EXPECT_EQ(orc.head.y, static_cast<float>(414 - orc.headY));
    EXPECT_EQ(orc.feet.frame, (OrcFrame{3, 1, 2}));
    EXPECT_EQ(orc.chest.frame, (OrcFrame{2, 1, 1}));

    keys.Press(Action::Jump);
    Move(3);
    keys.Release(Action::Jump);
    Move(1);
    ASSERT_EQ(orc.jump, JumpPhase::Airborne);
    EXPECT_LT(orc.feet.y, 414.0f);
    for (int k = 0; k < 200 && orc.jump == JumpPhase::Airborne; ++k) Move(1);
    EXPECT_EQ(orc.jump, JumpPhase::OnGround);
    EXPECT_EQ(orc.feet.y, 414.0f);
}

TEST_F(Model, AWaveFallsIsCaughtAndItsTagFadesAway) {
    while (items.count == 0) CountDownToWave(items, buffs, rng);
    ASSERT_EQ(items.count, 2);
    // A mouth over the whole scene: the first round tick catches both.
    const ScreenRect mouth{-2000, -2000, 3000, 3000};
    for (std::int32_t i = 1; i <= items.count;) {
        ASSERT_FALSE(MoveItem(items, i, buffs, orc.feet.x));
        ASSERT_TRUE(CatchTest(items, i, mouth));
        BookCatch(round, EatItem(items, i, orc, tags, buffs, Location::Meadow, rng, texts));
    }
    EXPECT_EQ(items.count, 0);
    ASSERT_EQ(tags.count, 2);
    EXPECT_TRUE(orc.eating);
    EXPECT_NE(round.score + round.secondsLeft, kRoundSeconds);  // each catch booked something
    for (std::int32_t k = 1; k <= tags.count; ++k) {
        const Tag& t = tags.slots[static_cast<std::size_t>(k)];
        EXPECT_FALSE(t.text.empty());
        EXPECT_EQ(t.colour.a, 255);
    }
    int updates = 0;
    while (tags.count > 0) {
        UpdateTags(tags);
        ++updates;
    }
    EXPECT_EQ(updates, 81);
}

TEST_F(Model, AnUncaughtItemLandsFadesAndGoes) {
    AddItem(items, ItemSpawn{ItemKind::Apple1, 100, 510, 64, 0, 5, Flight::Straight});
    int ticks = 0;
    while (!MoveItem(items, 1, buffs, orc.feet.x)) {
        ++ticks;
        ASSERT_LT(ticks, 1000);
    }
    // Landed in the first round tick, it fades from 0.01 and is gone 97 ticks later.
    EXPECT_EQ(ticks, 97);
    EXPECT_EQ(items.count, 0);
}

}  // namespace
