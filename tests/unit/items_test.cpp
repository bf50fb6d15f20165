// The round tick: waves, the draws of new items, flight, landing, fading and removal.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace {

// The round tick asks for 5 ms and fires every 15.625 ms, the timers' finest pace.
constexpr double kTickMs = 15.625;

void ExpectListShape(const Model& s) {
    EXPECT_EQ(s.items.slots.size(), static_cast<std::size_t>(s.items.count) + 1);
}

TEST(RoundTick, TheFirstWaveComesOnThe60thTickAndMovesInThatTick) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    // Clicked in mid-second, so the first clock tick (at 2000 ms) comes after the 60th round
    // tick and has not yet lowered FallingSpeed.
    const double kStart = 1050;
    t.Click(kStart, 660, 58);  // New Game
    t.RunUntil(kStart + 59 * kTickMs);
    ASSERT_EQ(t.g().clocks.roundTick.FireCount(), 59u);
    EXPECT_EQ(t.g().items.count, 0);
    EXPECT_EQ(t.g().items.ticksToWave, 5);
    t.RunUntil(kStart + 60 * kTickMs);
    ASSERT_EQ(t.g().clocks.roundTick.FireCount(), 60u);
    EXPECT_EQ(t.g().items.count, 2);
    EXPECT_EQ(t.g().items.ticksToWave, 300);
    ExpectListShape(t.g());
    // The first item falls straight with speed 2 and has moved once already.
    EXPECT_EQ(t.g().items.slots[1].y, -98.0f);
    t.RunUntil(kStart + 119 * kTickMs);
    EXPECT_EQ(t.g().items.count, 2);
    t.RunUntil(kStart + 120 * kTickMs);
    EXPECT_EQ(t.g().items.count, 4);
}

// What an item looks like right after the tick that made it.
struct Expect {
    int size, kind;
    double speed;
    int rightLeft;
    float x, y, rotation;
};

void ExpectItem(const Model& s, int slot, const Expect& e) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const FallingItem& it = s.items.slots[static_cast<std::size_t>(slot)];
    EXPECT_EQ(it.width, static_cast<float>(e.size));
    EXPECT_EQ(it.height, static_cast<float>(e.size));
    EXPECT_EQ(Num(it.kind), e.kind);
    EXPECT_DOUBLE_EQ(it.speed, e.speed);
    EXPECT_EQ(Num(it.flight), e.rightLeft);
    EXPECT_EQ(it.x, e.x);
    EXPECT_EQ(it.y, e.y);
    EXPECT_EQ(it.angle, e.rotation);
    EXPECT_FALSE(it.fading);
    EXPECT_EQ(it.fade, 0.01f);
}

// The draws come from the generator at its launch state, after the round start's draw of
// BonusChance (10). Values worked out by hand from the generator's rule, in the order size,
// type, speed, one-in-five, [side, speed], X, [Y], rotation.
TEST_F(ModelRound, TheDrawsOfTheFirstWavesAndThrownItemsFromBothSides) {
    ASSERT_EQ(g().items.secondsToBonus, 10);
    ASSERT_EQ(g().rng.State(), 1u);
    Ticks(60);
    ASSERT_EQ(g().items.count, 2);
    // size 64, meat 14, speed 2, chance 2, X 470, rotation 115: falls to -100 + 2.
    ExpectItem(g(), 1, {64, 14, 2.0, 0, 470.0f, -98.0f, 115.0f});
    // size 66, banana 6, chance 1: thrown from the right (side 1, speed -5), X 470 drawn and
    // dropped, Y 252, rotation 106. One tick: Y by the old speed, speed +0.05, 5 px left.
    ExpectItem(g(), 2, {66, 6, -4.95, 1, 805.0f, 247.0f, 106.0f});
    EXPECT_EQ(g().rng.State(), 1259699184u);

    Ticks(120);
    ASSERT_EQ(g().items.count, 6);
    // Third wave: from the left (size 77, banana 5, speed -4, Y 298, rotation 177) and from the
    // right (size 78, meat 14, speed -3, Y 279, rotation 4).
    ExpectItem(g(), 5, {77, 5, -3.95, 2, -95.0f, 294.0f, 177.0f});
    ExpectItem(g(), 6, {78, 14, -2.95, 1, 805.0f, 276.0f, 4.0f});
    ExpectListShape(g());
}

TEST_F(ModelRound, AWaveWithABonusDueStartsWithTheBonus) {
    g().items.secondsToBonus = 0;
    g().items.ticksToWave = 1;
    g().rng.SetState(0);
    Ticks(1);
    ASSERT_EQ(g().items.count, 2);
    // Bonus from state 0: type 50, BonusChance 10, speed 4, X 142, rotation 98, and it spins
    // one degree in its first tick. Then food: size 74, banana 6, speed 1, X 298, rotation 30.
    ExpectItem(g(), 1, {80, 50, 4.0, 0, 142.0f, -96.0f, 99.0f});
    ExpectItem(g(), 2, {74, 6, 1.0, 0, 298.0f, -99.0f, 30.0f});
    EXPECT_EQ(g().items.secondsToBonus, 10);
}

TEST_F(ModelRound, TheSpawnCountdown) {
    struct Case {
        const char* name;
        double buff1;
        int numOfFall;
        int ticksToWave;
        int items;
    };
    const Case cases[] = {
        {"no buff", -1.0, 2, 60, 2},
        {"slow time", 0.0, 2, 300, 2},
        {"three a wave", -0.1, 3, 60, 3},
        {"no items", -1.0, 0, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().items.ticksToWave = 300;
        g().items.waveInterval = 300;
        g().buffs.slowTime.level = c.buff1;
        g().items.perWave = c.numOfFall;
        const int before = g().items.count;
        Ticks(c.ticksToWave - 1);
        EXPECT_EQ(g().items.count, before);
        Ticks(1);
        EXPECT_EQ(g().items.count, before + c.items);
        EXPECT_EQ(g().items.ticksToWave, 300);  // restarted also after a wave of no items
        ExpectListShape(g());
    }
}

TEST_F(ModelRound, FlightByModeBuffAndType) {
    struct Case {
        const char* name;
        int kind, rightLeft;
        double speed;
        float x, y;
        bool slow, magnet;
        float wantX, wantY;
        double wantSpeed;
        float wantTurn;
    };
    // The orc's anchor is at 300: the magnet pulls towards 360.
    const Case cases[] = {
        {"from the left", 5, 2, -4, 400, 100, false, false, 405, 96, -3.95, 0},
        {"from the left, slow", 5, 2, -4, 400, 100, true, false, 401, 99.2f, -3.99, 0},
        {"from the right", 5, 1, -4, 400, 100, false, false, 395, 96, -3.95, 0},
        {"from the right, slow", 5, 1, -4, 400, 100, true, false, 399, 99.2f, -3.99, 0},
        {"straight", 5, 0, 4, 400, 100, false, false, 400, 104, 4, 0},
        {"straight, slow", 5, 0, 4, 400, 100, true, false, 400, 101, 4, 0},
        {"bounced", 5, 3, -7, 400, 100, false, false, 400, 93.05f, -6.95, 0},
        {"bounced, slow", 5, 3, -7, 400, 100, true, false, 400, 98.2525f, -6.99, 0},
        {"magnet, left of the orc", 5, 0, 4, 100, 100, false, true, 101, 104, 4, 0},
        {"magnet, slow", 5, 0, 4, 100, 100, true, true, 100.5f, 101, 4, 0},
        {"magnet, at the target", 5, 0, 4, 360, 100, false, true, 359, 104, 4, 0},
        {"magnet, right of the orc", 5, 0, 4, 500, 100, false, true, 499, 104, 4, 0},
        {"magnet, rising bounce drifts away", 5, 3, -7, 100, 100, false, true, 98.2625f, 93.05f,
         -6.95, 0},
        {"magnet leaves thrown items", 5, 1, -4, 400, 100, false, true, 395, 96, -3.95, 0},
        {"magnet leaves lying items", 5, 0, 0, 100, 520, false, true, 100, 520, 0, 0},
        {"bonus spins", 52, 0, 3, 400, 100, false, false, 400, 103, 3, 1},
        {"bonus spins, slow", 55, 0, 4, 400, 100, true, false, 400, 101, 4, 1},
    };
    NoWaves();
    g().orc.feet.x = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().buffs.slowTime.level = c.slow ? 5.0 : -1.0;
        g().buffs.magnet.level = c.magnet ? 5.0 : -1.0;
        FallingItem& it = Spawn(static_cast<ItemKind>(c.kind), c.x, c.y, c.speed,
                                static_cast<Flight>(c.rightLeft));
        const int slot = g().items.count;
        EXPECT_FALSE(Move(slot));
        EXPECT_FLOAT_EQ(it.x, c.wantX);
        EXPECT_FLOAT_EQ(it.y, c.wantY);
        EXPECT_DOUBLE_EQ(it.speed, c.wantSpeed);
        EXPECT_EQ(it.angle, c.wantTurn);
    }
}

TEST_F(RoundTest, AnItemLandsLiesAndIsRemovedOnThe97thTick) {
    NoWaves();
    FallingItem& it = Spawn(ItemKind::Apple3, 200, 510, 5);
    Ticks(1);
    EXPECT_EQ(it.y, 515.0f);  // stopped where it is, no snapping
    EXPECT_EQ(it.speed, 0.0);
    EXPECT_EQ(it.flight, Flight::Straight);
    EXPECT_TRUE(it.fading);
    EXPECT_EQ(it.fade, 0.01f);
    float last = it.fade;
    for (int k = 1; k <= 96; ++k) {
        Ticks(1);
        ASSERT_EQ(g().items.count, 1) << "tick " << k;
        EXPECT_EQ(it.fade, static_cast<float>(last + last * 0.1));
        last = it.fade;
        // ... and the picture fades with it.
        ASSERT_NE(Shown(1).Fade(), nullptr);
        EXPECT_TRUE(Shown(1).Fade()->Enabled());
        EXPECT_EQ(Shown(1).Fade()->Progress(), last);
    }
    EXPECT_LT(last, 99.0f);
    Ticks(1);
    EXPECT_EQ(g().items.count, 0);
    ExpectListShape(g());
    EXPECT_TRUE(w().itemLayer->Children().empty());
}

TEST_F(ModelRound, AThrownItemRises100TicksAndLandsFarBeyondTheLeftEdge) {
    NoWaves();
    FallingItem& it = Spawn(ItemKind::Watermelon1, 810, 250, -5, Flight::FromRight);
    int rising = 0, ticks = 0;
    while (it.flight != Flight::Straight) {
        const float y = it.y;
        Ticks(1);
        ++ticks;
        if (it.y < y) ++rising;
    }
    EXPECT_EQ(rising, 100);
    EXPECT_EQ(ticks, 245);
    EXPECT_EQ(it.x, -415.0f);
    EXPECT_EQ(it.y, 519.5f);
    Ticks(96);
    EXPECT_EQ(g().items.count, 1);
    Ticks(1);
    EXPECT_EQ(g().items.count, 0);
}

TEST_F(RoundTest, NeighbouringSlotsRemovedInOneTickAndEveryOtherItemMovesOnce) {
    NoWaves();
    Spawn(ItemKind::Apple1, 100, 0, 3);
    Spawn(ItemKind::Banana1, 200, 520, 0);
    Spawn(ItemKind::Watermelon1, 300, 530, 0);
    Spawn(ItemKind::Meat1, 400, 0, 6);
    // Slots looked up only now: adding items re-sizes the list.
    for (int slot : {2, 3}) {
        Item(slot).fading = true;
        Item(slot).fade = 95.0f;  // the next growth passes 99
    }
    tk::Image* image1 = &Shown(1);
    tk::Image* image2 = &Shown(2);
    Ticks(1);
    ASSERT_EQ(g().items.count, 2);
    ExpectListShape(g());
    EXPECT_EQ(Item(1).y, 3.0f);
    // The last item moved into slot 2 and was moved once.
    EXPECT_EQ(Item(2).kind, ItemKind::Meat1);
    EXPECT_EQ(Item(2).x, 400.0f);
    EXPECT_EQ(Item(2).y, 6.0f);
    EXPECT_EQ(Item(2).fade, 0.01f);
    EXPECT_TRUE(Item(2).fading);  // the flag stayed with the slot
    // The pictures stay with their slots: the last one went.
    EXPECT_EQ(w().itemLayer->Children(), (std::vector<tk::Control*>{image1, image2}));
    EXPECT_EQ(image2->Y(), 6.0f);
    EXPECT_TRUE(image2->Fade()->Enabled());
}

TEST_F(RoundTest, RemoveFruitCopiesTheStateDownAndDropsTheLastSlotsControls) {
    NoWaves();
    Spawn(ItemKind::Apple1, 10, 20, 1, Flight::Straight, 64);
    Spawn(ItemKind::SlowTimeBonus, 30, 40, 2.5, Flight::Bounced, 80);
    Spawn(ItemKind::Stone, 50, 60, -3, Flight::FromLeft, 70);
    FallingItem& b = Item(2);  // looked up only now: adding items re-sizes the list
    FallingItem& c = Item(3);
    b.angle = 33;
    b.fade = 7.5f;
    c.angle = 44;
    c.fade = 8.5f;
    c.fading = true;
    tk::Image* images[] = {&Shown(1), &Shown(2)};

    RemoveItem(g().items, 1);
    ShowModel(g());
    ASSERT_EQ(g().items.count, 2);
    ExpectListShape(g());
    struct Want {
        float x, y, size, angle;
        double speed;
        int kind, rightLeft;
        float progress;
    };
    const Want want[] = {{30, 40, 80, 33, 2.5, 50, 3, 7.5f}, {50, 60, 70, 44, -3, 16, 2, 8.5f}};
    for (int j = 1; j <= 2; ++j) {
        SCOPED_TRACE("slot " + std::to_string(j));
        const FallingItem& it = Item(j);
        const Want& w = want[j - 1];
        EXPECT_EQ(it.x, w.x);
        EXPECT_EQ(it.y, w.y);
        EXPECT_EQ(it.width, w.size);
        EXPECT_EQ(it.height, w.size);
        EXPECT_EQ(it.angle, w.angle);
        EXPECT_EQ(it.speed, w.speed);
        EXPECT_EQ(Num(it.kind), w.kind);
        EXPECT_EQ(Num(it.flight), w.rightLeft);
        EXPECT_EQ(it.fade, w.progress);
        EXPECT_FALSE(it.fading);  // not copied
        // Shown in the slot's own picture, with the same pixels as the table's picture: a
        // shared handle, never a pixel copy.
        const tk::Image& im = *images[j - 1];
        EXPECT_EQ(&Shown(j), &im);
        EXPECT_EQ((std::vector<float>{im.X(), im.Y(), im.Width(), im.Height(), im.RotationAngle()}),
                  (std::vector<float>{w.x, w.y, w.size, w.size, w.angle}));
        EXPECT_EQ(im.Picture().Data(), g().pictures.items[static_cast<std::size_t>(w.kind)].Data());
        EXPECT_FALSE(im.Smooth());
        EXPECT_TRUE(im.Visible());
        EXPECT_TRUE(!im.Fade() || !im.Fade()->Enabled());  // drawn whole
    }
    EXPECT_EQ(w().itemLayer->Children().size(), 2u);

    // The last slot: nothing to copy.
    RemoveItem(g().items, 2);
    ShowModel(g());
    EXPECT_EQ(g().items.count, 1);
    ExpectListShape(g());
    EXPECT_EQ(Item(1).kind, ItemKind::SlowTimeBonus);
    EXPECT_EQ(w().itemLayer->Children(), (std::vector<tk::Control*>{images[0]}));
}

TEST_F(ModelRound, UnderTheSpongeItemsBounceExceptRubbish) {
    NoWaves();
    g().buffs.sponge.level = 5.0;
    struct Case {
        const char* name;
        int kind, rightLeft;
        double speed;
        int modeAfterLanding;
        double speedAfterLanding;
        int modeNextTick;
    };
    const Case cases[] = {
        {"straight food bounces at once", 3, 0, 5, 3, -7, 3},
        {"a bonus bounces", 54, 0, 5, 3, -7, 3},
        {"rubbish lies", 15, 0, 5, 0, 0, 0},
        {"rubbish of the other kind lies", 16, 0, 5, 0, 0, 0},
        {"a thrown item stops first, bounces next", 8, 2, 5, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FallingItem& it = Spawn(static_cast<ItemKind>(c.kind), 300, 512, c.speed,
                                static_cast<Flight>(c.rightLeft));
        const int slot = g().items.count;
        EXPECT_FALSE(Move(slot));
        EXPECT_EQ(Num(it.flight), c.modeAfterLanding);
        EXPECT_EQ(it.speed, c.speedAfterLanding);
        EXPECT_EQ(it.fading, c.modeAfterLanding == 0);
        EXPECT_FALSE(Move(slot));
        EXPECT_EQ(Num(it.flight), c.modeNextTick);
        RemoveItem(g().items, slot);
    }
    // A bounce rises about 486 px above where the item landed.
    FallingItem& it = Spawn(ItemKind::Apple3, 300, 515, 5);
    Move(g().items.count);
    const float landed = it.y;
    float top = landed;
    for (int k = 0; k < 400 && it.flight == Flight::Bounced; ++k) {
        Move(g().items.count);
        top = std::min(top, it.y);
    }
    EXPECT_NEAR(landed - top, 486.0, 1.0);
}

TEST_F(RoundTest, TheFirstItemAfterARoundEndReusesSlotOne) {
    NoWaves();
    for (int k = 0; k < 3; ++k) Spawn(ItemKind::Apple1, 10, 10, 1);
    Shown(3);
    DestroyAllItems(g().items);  // what the round end does: count 0, the list keeps its length
    ASSERT_EQ(g().items.slots.size(), 4u);
    SpawnItem(g().items, g().rng);
    EXPECT_EQ(g().items.count, 1);
    ExpectListShape(g());
    EXPECT_FALSE(Item(1).fading);
    Shown(1);
    EXPECT_EQ(w().itemLayer->Children().size(), 1u);
}

}  // namespace
