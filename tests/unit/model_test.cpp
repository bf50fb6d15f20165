// The rules on their own state: a round's parts computed with no window, no picture, no font
// and no game folder, as the layers promise.
#include <gtest/gtest.h>

#include "common/Actions.h"
#include "round_fixture.h"
#include "toolkit/Keyboard.h"

namespace {

// A round begun as New Game begins it (ModelRound), with keys of its own for the movement tick.
struct ModelWithKeys : ModelRound {
    tk::Keyboard keys;
    void Move(int ticks) {
        for (int k = 0; k < ticks; ++k) MovementTick(g().orc, keys, g().round.Running(), g().buffs);
    }
};

TEST_F(ModelWithKeys, TheOrcWalksJumpsAndPlacesItsBody) {
    keys.Press(Action::WalkRight);
    Move(10);
    keys.Release(Action::WalkRight);
    EXPECT_EQ(g().orc.feet.x, 350.0f);
    EXPECT_EQ(g().orc.facing, Facing::Right);
    EXPECT_EQ(g().orc.frontHand, FrontHand::Right);
    // The body stands round the anchor: the head and chest over it, the pictures of a walk.
    EXPECT_EQ(g().orc.head.x, 350.0f);
    EXPECT_EQ(g().orc.head.y, static_cast<float>(414 - g().orc.headY));
    EXPECT_EQ(g().orc.feet.frame, (OrcFrame{3, 1, 2}));
    EXPECT_EQ(g().orc.chest.frame, (OrcFrame{2, 1, 1}));

    keys.Press(Action::Jump);
    Move(3);
    keys.Release(Action::Jump);
    Move(1);
    ASSERT_EQ(g().orc.jump, JumpPhase::Airborne);
    EXPECT_LT(g().orc.feet.y, 414.0f);
    for (int k = 0; k < 200 && g().orc.jump == JumpPhase::Airborne; ++k) Move(1);
    EXPECT_EQ(g().orc.jump, JumpPhase::OnGround);
    EXPECT_EQ(g().orc.feet.y, 414.0f);
}

TEST_F(ModelWithKeys, AWaveFallsIsCaughtAndItsTagFadesAway) {
    while (g().items.count == 0) CountDownToWave(g().items, g().buffs, g().rng);
    ASSERT_EQ(g().items.count, 2);
    // A mouth over the whole scene: the first round tick catches both.
    const ScreenRect mouth = kWideMouth;
    for (std::int32_t i = 1; i <= g().items.count;) {
        ASSERT_FALSE(MoveItem(g().items, i, g().buffs, g().orc.feet.x));
        ASSERT_TRUE(CatchTest(g().items, i, mouth));
        BookCatch(g().round, EatItem(g().items, i, g().orc, g().tags, g().buffs, Location::Meadow,
                                     g().rng, g().texts));
        RemoveItem(g().items, i);
    }
    EXPECT_EQ(g().items.count, 0);
    ASSERT_EQ(g().tags.count, 2);
    EXPECT_TRUE(g().orc.eating);
    EXPECT_NE(g().round.score + g().round.secondsLeft,
              kRoundSeconds);  // each catch booked something
    for (std::int32_t k = 1; k <= g().tags.count; ++k) {
        const Tag& t = g().tags.slots[static_cast<std::size_t>(k)];
        EXPECT_FALSE(t.text.empty());
        EXPECT_EQ(t.colour.a, 255);
    }
    int updates = 0;
    while (g().tags.count > 0) {
        UpdateTags(g().tags);
        ++updates;
    }
    EXPECT_EQ(updates, 81);
}

TEST_F(ModelWithKeys, AnUncaughtItemLandsFadesAndGoes) {
    AddItem(g().items, ItemSpawn{ItemKind::Apple1, 100, 510, 64, 0, 5, Flight::Straight});
    int ticks = 0;
    while (g().items.count > 0) {
        EXPECT_TRUE(MoveAndCatchItems(g().items, g().orc, g().tags, g().buffs, Location::Meadow,
                                      g().rng, g().texts)
                        .empty());
        ++ticks;
        ASSERT_LT(ticks, 1000);
    }
    // Landed in the first round tick, it fades from 0.01 and is gone in the 98th.
    EXPECT_EQ(ticks, 98);
}

}  // namespace
