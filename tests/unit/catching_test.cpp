// Catching: the touch test, the catch square, and what eating does to score, time, combo,
// girth and the tag of the catch.
#include <gtest/gtest.h>

#include <iterator>

#include "items/FallingItems.h"
#include "round_fixture.h"
#include "tags/Tags.h"

namespace {

// A shared edge or a single shared corner already counts as a touch, and a gap of one pixel on
// either axis is enough to miss. The corner rows open the gap in x and in y separately, so a test
// that looked at one axis alone would fail here.
TEST(Touches, EdgesCornersGapsAndEmptyRectangles) {
    struct Case {
        const char* name;
        ScreenRect r1, r2;
        bool touch;
    };
    // Being 20 wide and high, it lets the rows be checked by hand. With a second rectangle from
    // 120 to 140 the union spans 100 to 140, which is 40 and equals 20 + 20, so they touch; from
    // 121 to 141 the union is 41 wide against 40, so they do not.
    const ScreenRect m{100, 100, 120, 120};
    const Case cases[] = {
        {"overlap", m, {110, 110, 130, 130}, true},
        {"inside", m, {105, 105, 110, 110}, true},
        {"around", m, {90, 90, 130, 130}, true},
        {"right edge shared", m, {120, 100, 140, 120}, true},
        {"one pixel right", m, {121, 100, 141, 120}, false},
        {"left edge shared", m, {80, 105, 100, 125}, true},
        {"one pixel left", m, {79, 105, 99, 125}, false},
        {"bottom edge shared", m, {100, 120, 120, 140}, true},
        {"one pixel below", m, {100, 121, 120, 141}, false},
        {"top edge shared", m, {95, 80, 115, 100}, true},
        {"one pixel above", m, {95, 79, 115, 99}, false},
        {"corner shared", m, {120, 120, 140, 140}, true},
        {"corner, gap in x only", m, {121, 120, 141, 140}, false},
        {"corner, gap in y only", m, {120, 121, 140, 141}, false},
        {"corner shared, top left", m, {80, 80, 100, 100}, true},
        // An empty first rectangle still takes part in the union: all zero means the point (0, 0).
        {"zero, second holds (0,0) inside", {}, {-5, -5, 5, 5}, true},
        {"zero, (0,0) on the second's edge", {}, {0, -5, 10, 5}, true},
        {"zero, (0,0) at the second's corner", {}, {-10, -10, 0, 0}, true},
        {"zero, second away from (0,0)", {}, {1, 1, 11, 11}, false},
        {"both zero", {}, {}, false},
        {"inverted first", {10, 10, 0, 0}, {0, 0, 20, 20}, false},
        // An empty second rectangle is left out of the union and adds its own width and height:
        // zero width far away still counts, a negative one never does.
        {"zero-width second far away", m, {500, 500, 500, 510}, true},
        {"inverted second", m, {110, 110, 100, 130}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Touches(c.r1, c.r2), c.touch) << c.name;
}

// The square reaches 10 pixels each way from the item's centre, whatever the item's size. The
// centre is position plus half the size, rounded before the 10 is taken off and added: 100.25 +
// 39.5 = 139.75 becomes 140 and gives 130 to 150. Ties go to the even number, so 42.5 becomes 42
// but 43.5 becomes 44; rounding ties upwards would fail the first row.
TEST_F(ModelRound, TheCatchSquareRoundsTheCentreHalfToEven) {
    struct Case {
        float x, y, size;
        ScreenRect want;
    };
    const Case cases[] = {
        {10.5f, 20.0f, 64, {32, 42, 52, 62}},         // centre 42.5 -> 42, 52
        {11.5f, 21.0f, 64, {34, 43, 54, 63}},         // 43.5 -> 44, 53
        {100.25f, 99.75f, 79, {130, 129, 150, 149}},  // 139.75 -> 140, 139.25 -> 139
        {200.0f, -100.0f, 80, {230, -70, 250, -50}},  // a bonus: still 20 x 20
    };
    NoWaves();
    for (const Case& c : cases) {
        // Items from earlier rows stay in the list, so the tests below address the newest one
        // through items.count, the last slot in use.
        Spawn(ItemKind::Apple3, c.x, c.y, 0, Flight::Straight, c.size);
        g().orc.mouth = c.want;
        EXPECT_TRUE(CatchTest(g().items, g().items.count, g().orc.mouth));
        // A touch alone would also pass for a square that is a pixel off, as edges count, so the
        // recorded square is compared exactly.
        EXPECT_EQ(g().items.lastCatchSquare, c.want) << c.x << ", " << c.y;
        // The mouth now starts one pixel beyond the square's right edge, the nearest place that no
        // longer touches it.
        g().orc.mouth = ScreenRect{c.want.right + 1, c.want.top, c.want.right + 30, c.want.bottom};
        EXPECT_FALSE(CatchTest(g().items, g().items.count, g().orc.mouth));
    }
}

// One tick catches all three, and each catch sees the combo left by the one before. Meat is worth
// 2 points times row + 1, so rows 0, 1 and 2 give 2, 4 and 6. The window's fixture has Russian
// texts, whereas the ModelRound tests expect English ones.
TEST_F(RoundTest, ThreeMeatCatchesInARow) {
    NoWaves();
    Spawn(ItemKind::Meat1, 100, 100, 1);
    Spawn(ItemKind::Meat2, 200, 100, 1);
    Spawn(ItemKind::Meat3, 300, 100, 1);
    g().orc.mouth = kWideMouth;
    Ticks(1);
    EXPECT_EQ(g().items.count, 0);
    // The pictures must leave the layer together with the items, not just the entries in the
    // model.
    EXPECT_TRUE(w().itemLayer->Children().empty());
    EXPECT_EQ(g().round.score, 2 + 4 + 6);
    EXPECT_EQ(g().items.comboRow, 2);
    EXPECT_EQ(g().items.lastEaten, FoodFamily::Meat);
    EXPECT_TRUE(g().orc.eating);
    EXPECT_EQ(w().scoreLabel->Text(), "Счет : 12 Очков");
    // Three helpings of 0.5 on top of the starting 1.0; the walking speed is 6 minus the girth,
    // hence 3.5.
    EXPECT_EQ(g().orc.girth, 2.5);
    EXPECT_EQ(g().orc.speed, 3.5);
    ASSERT_EQ(g().tags.count, 3);
    const char* texts[] = {"+2", "+4 КОМБО X2!", "+6 КОМБО X3!"};
    // The font grows by 3 for each step of the combo row, from 25 at row 0.
    const float sizes[] = {25, 28, 31};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(texts[k - 1]);
        const Tag& t = TagAt(k);
        EXPECT_EQ(t.text, texts[k - 1]);
        EXPECT_EQ(t.fontSize, sizes[k - 1]);
        // Red, and already updated once in the tick of the catch.
        EXPECT_GE(t.red, 200);
        EXPECT_LE(t.red, 254);
        EXPECT_LE(t.green, 99);
        EXPECT_LE(t.blue, 99);
        // The drawn colour is the tag's own red, green and blue cut to bytes. The alpha starts at
        // 255 and has lost 3 in the one update.
        EXPECT_EQ(t.colour,
                  (TagColour{static_cast<std::uint8_t>(t.red), static_cast<std::uint8_t>(t.green),
                             static_cast<std::uint8_t>(t.blue), 252}));
    }
}

// The exact numbers pin the order of the draws: swapping two of them, or adding one in between,
// changes every later value and with it what a given seed replays.
TEST_F(ModelRound, ACatchDrawsTagSpeedAngleAndColourInThatOrder) {
    NoWaves();
    Spawn(ItemKind::Apple2, 150, 250, 0);
    g().orc.mouth = kWideMouth;
    g().items.lastEaten = FoodFamily::None;
    g().items.comboRow = 0;
    // Set right before the tick, so that draws made during set-up or by Spawn cannot shift the
    // sequence.
    g().rng.SetState(0);
    Ticks(1);
    ASSERT_EQ(g().tags.count, 1);
    // From state 0: speed 1, angle 11, then green R 86, G 211, B 27.
    const Tag& t = TagAt(1);
    // The speed drawn is 1; the update in the same tick has already taken 0.005 off it, while the
    // angle stays as drawn.
    EXPECT_DOUBLE_EQ(t.speed, 1 - 0.005);
    EXPECT_EQ(t.angle, 11);
    EXPECT_EQ(t.red, 86);
    EXPECT_EQ(t.green, 211);
    EXPECT_EQ(t.blue, 27);
    EXPECT_EQ(t.text, "+1");  // the first catch since start-up
    EXPECT_EQ(t.fontSize, 25);
    EXPECT_EQ(g().round.score, 1);
}

// A round tick books each catch as it comes and reports them in order, each with the combo
// row it was made at (the sounds' bites climb by it), not the row the tick ends with.
TEST_F(ModelRound, ARoundTickReportsItsCatchesInOrder) {
    NoWaves();
    Spawn(ItemKind::Meat1, 100, 100, 1);
    Spawn(ItemKind::Meat2, 200, 100, 1);
    Spawn(ItemKind::MagnetBonus, 300, 100, 1);
    Spawn(ItemKind::Boot, 400, 100, 1);
    Spawn(ItemKind::Apple1, 500, 100, 1);
    g().orc.mouth = kWideMouth;
    // Less than the boot's cost of 10, so the clock has to be cut at 0 while the outcome still
    // reports the full -10.
    g().round.secondsLeft = 5;
    const Catches caught = RoundTick(g());
    struct Want {
        ItemKind kind;
        int row, points, seconds;
    };
    // Bonus and boot share the category of no food, so the magnet starts a new row at 0 and the
    // boot continues it at 1. The apple changes category and falls back to 0. The points add up to
    // 2 + 4 + 1 = 7.
    const Want want[] = {{ItemKind::Meat1, 0, 2, 0},
                         {ItemKind::Meat2, 1, 4, 0},
                         {ItemKind::MagnetBonus, 0, 0, 0},
                         {ItemKind::Boot, 1, 0, -10},  // a second no-food in a row
                         {ItemKind::Apple1, 0, 1, 0}};
    ASSERT_EQ(caught.size(), std::size(want));
    for (std::size_t k = 0; k < caught.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(caught[k].kind, want[k].kind);
        EXPECT_EQ(caught[k].comboRow, want[k].row);
        EXPECT_EQ(caught[k].outcome.points, want[k].points);
        EXPECT_EQ(caught[k].outcome.seconds, want[k].seconds);
    }
    EXPECT_EQ(g().items.count, 0);
    EXPECT_EQ(g().round.score, 7);
    EXPECT_EQ(g().round.secondsLeft, 0);  // booked one by one: the clock stops at 0 for a catch
    // The caught items are gone, so a second tick has nothing to report twice.
    EXPECT_TRUE(RoundTick(g()).empty());
}

// Bonuses and rubbish carry category 0, which no food has: they break a running combo.
TEST_F(ModelRound, TheComboFollowsTheFoodCategory) {
    struct Case {
        const char* name;
        // The combo state before the first catch; the fields ending in _after hold what the last
        // catch leaves behind.
        int lastEated, row;
        std::vector<int> kind;
        std::vector<std::string> texts;  // "" for a tag styled elsewhere (bonus)
        int row_after, lastEated_after, score;
    };
    // A catch of the same category as the last raises the row by one, any other sets it to 0. In
    // the carried-over row, meat (5) at row 1 meets more meat: the row becomes 2 and the catch
    // pays 2 * 3 = 6. A new round therefore does not have to start from a fresh combo.
    const Case cases[] = {
        {"apple after apple", 0, 0, {1, 3}, {"+1", "+2 COMBO X2!"}, 1, 1, 3},
        {"banana after apple", 0, 0, {1, 4}, {"+1", "+1"}, 0, 2, 2},
        {"carrot after carrot",
         0,
         0,
         {10, 11, 10},
         {"+1", "+2 COMBO X2!", "+3 COMBO X3!"},
         2,
         4,
         6},
        {"a bonus breaks it", 0, 0, {12, 54, 12}, {"+2", "", "+2"}, 0, 5, 4},
        {"rubbish breaks it", 0, 0, {12, 15, 12}, {"+2", "-10 seconds!", "+2"}, 0, 5, 4},
        {"after rubbish and a bonus", 0, 0, {16, 51, 7}, {"-10 seconds!", "", "+1"}, 0, 3, 1},
        {"ending on rubbish", 5, 3, {15}, {"-10 seconds!"}, 0, 0, 0},
        {"carried over from the last round", 5, 1, {13}, {"+6 COMBO X3!"}, 2, 5, 6},
    };
    NoWaves();
    g().orc.mouth = kWideMouth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().items.lastEaten = static_cast<FoodFamily>(c.lastEated);
        g().items.comboRow = c.row;
        g().round.score = 0;
        g().round.secondsLeft = 100;
        // At 0 or above, points would go to the clock and the score check would fail.
        g().buffs.pointsToTime.level = -1.0;
        // All items lie on the same spot; they are caught in the order they were spawned, which is
        // the order the tags are compared in.
        for (int ty : c.kind) Spawn(static_cast<ItemKind>(ty), 300, 100, 1);
        Ticks(1);
        ASSERT_EQ(g().tags.count, static_cast<int>(c.kind.size()));
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            if (c.texts[k].empty()) continue;
            // Slots count from 1, the expected texts from 0.
            EXPECT_EQ(TagAt(static_cast<int>(k) + 1).text, c.texts[k]);
        }
        EXPECT_EQ(g().items.comboRow, c.row_after);
        EXPECT_EQ(Num(g().items.lastEaten), c.lastEated_after);
        EXPECT_EQ(g().round.score, c.score);
        while (g().tags.count > 0) RemoveTag(g().tags, 1);
    }
}

// The buff moves the whole catch, combo included, from the score to the clock: 4 points of meat
// turn 100 seconds into 104 and leave the score at 0. A level of exactly 0 still counts as running
// here, whereas the round clock treats slow time at 0 as over. The tag shows the points either
// way.
TEST_F(RoundTest, PointsBecomeSecondsUnderTheBuff) {
    struct Case {
        const char* name;
        double buff3;
        int kind, row;
        int wantTime, wantScore;
        const char* text;
    };
    const Case cases[] = {
        {"plant, buff running", 5.0, 1, 0, 101, 0, "+1"},
        {"plant, buff at exactly 0", 0.0, 1, 0, 101, 0, "+1"},
        {"plant, buff off", -0.1, 1, 0, 100, 1, "+1"},
        {"meat in a combo, buff running", 9.9, 12, 1, 104, 0, "+4 КОМБО X2!"},
        {"meat in a combo, buff off", -1.0, 12, 1, 100, 4, "+4 КОМБО X2!"},
    };
    NoWaves();
    g().orc.mouth = kWideMouth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().buffs.pointsToTime.level = c.buff3;
        g().round.secondsLeft = 100;
        g().round.score = 0;
        g().items.lastEaten =
            c.row > 0 ? (c.kind <= 11 ? FoodFamily::Apple : FoodFamily::Meat) : FoodFamily::None;
        // One below the wanted row, because the catch itself raises it: row 1 starts from 0 with
        // meat as the last food and is paid as X2. For row 0 the last food is None, so the catch
        // resets the row.
        g().items.comboRow = c.row - 1;
        // Makes sure the tick rewrites the label even when the buff leaves the score at 0.
        w().scoreLabel->SetText("stale");
        Spawn(static_cast<ItemKind>(c.kind), 300, 100, 1);
        Ticks(1);
        EXPECT_EQ(g().round.secondsLeft, c.wantTime);
        EXPECT_EQ(g().round.score, c.wantScore);
        // Tags of earlier rows may still be flying, so the newest is the one to read.
        EXPECT_EQ(TagAt(g().tags.count).text, c.text);
        EXPECT_EQ(w().scoreLabel->Text(), "Счет : " + std::to_string(c.wantScore) + " Очков");
    }
}

TEST_F(ModelRound, RubbishCostsTenSecondsAndTheClockStopsAtZero) {
    struct Case {
        int kind, time;
        double buff3;
        int want;
    };
    // The cost is the same with or without the points-to-time buff: 30 becomes 20 while it runs. A
    // clock at 7 ends at 0 and not at -3.
    const Case cases[] = {
        {15, 7, -1.0, 0}, {16, 10, -1.0, 0}, {15, 11, -1.0, 1}, {16, 30, 5.0, 20},  // buff or not
    };
    NoWaves();
    g().orc.mouth = kWideMouth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        g().round.secondsLeft = c.time;
        g().buffs.pointsToTime.level = c.buff3;
        g().round.score = 5;
        Spawn(static_cast<ItemKind>(c.kind), 300, 100, 1);
        Ticks(1);
        EXPECT_EQ(g().round.secondsLeft, c.want);
        EXPECT_EQ(g().round.score, 5);
        EXPECT_EQ(g().orc.girth, 1.0);
        const Tag& t = TagAt(g().tags.count);
        EXPECT_EQ(t.text, "-10 seconds!");
        // Rubbish after rubbish does raise the combo row, yet the tag keeps the base size and its
        // text gets no combo suffix.
        EXPECT_EQ(t.fontSize, 25);
        EXPECT_EQ((std::vector<double>{t.red, t.green, t.blue}),
                  (std::vector<double>{150, 150, 150}));
        EXPECT_EQ(t.colour, (TagColour{150, 150, 150, 252}));
    }
}

TEST_F(ModelRound, GirthAndWalkingSpeed) {
    struct Case {
        const char* name;
        int location;
        double fatty;
        int kind;
        double wantFatty, wantSpeed;
    };
    // Meat adds 0.5 up to a limit of 5.0. A plant takes off a full 1.0, but only from 2.0 upwards,
    // so 1.5 stays as it is and the girth does not fall below 1.0. In location 1 the speed follows
    // as 6 minus the girth; in location 2 it stays at 5.0 while the girth still changes.
    const Case cases[] = {
        {"meat", 1, 1.0, 12, 1.5, 4.5},
        {"meat to the limit", 1, 4.5, 14, 5.0, 1.0},
        {"meat at the limit", 1, 5.0, 13, 5.0, 1.0},
        {"plant at 1.5", 1, 1.5, 2, 1.5, 4.5},
        {"plant at 2.0", 1, 2.0, 5, 1.0, 5.0},
        {"plant at 5.0", 1, 5.0, 11, 4.0, 2.0},
        {"meat in location 2", 2, 1.0, 12, 1.5, 5.0},
        {"plant in location 2", 2, 3.0, 8, 2.0, 5.0},
        {"rubbish", 1, 3.0, 16, 3.0, 3.0},
        {"bonus", 1, 3.0, 53, 3.0, 3.0},
    };
    // Eaten directly: in location 2 the round tick's inertia step sets the speed itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().locations.current = static_cast<Location>(c.location);
        g().orc.girth = c.fatty;
        // Starts from the speed that belongs to the girth, so rows that change nothing can expect
        // the same pair back.
        g().orc.speed = c.location == 1 ? 6.0 - c.fatty : 5.0;
        Spawn(static_cast<ItemKind>(c.kind), 300, 100, 1);
        Eat(g().items.count);
        EXPECT_EQ(g().items.count, 0);
        EXPECT_EQ(g().orc.girth, c.wantFatty);
        EXPECT_EQ(g().orc.speed, c.wantSpeed);
    }
}

TEST_F(ModelRound, EightMeatCatchesMakeTheOrcAsFatAsItGets) {
    NoWaves();
    g().orc.mouth = kWideMouth;
    // Eight catches reach 1.0 + 8 * 0.5 = 5.0; the ninth would make 5.5 and shows that the limit
    // holds.
    for (int k = 1; k <= 9; ++k) {
        // Goes round the three meats, 13, 14, 12 and so on, so that each kind adds the same.
        Spawn(static_cast<ItemKind>(12 + k % 3), 300, 100, 1);
        Ticks(1);
        EXPECT_EQ(g().orc.girth, std::min(1.0 + 0.5 * k, 5.0)) << k;
        EXPECT_EQ(g().orc.speed + g().orc.girth, 6.0) << k;
    }
}

// Neither the fade of an item on the ground nor the upward flight after a bounce takes an item out
// of the catch test.
TEST_F(ModelRound, LyingAndRisingItemsCanBeCaught) {
    NoWaves();
    FallingItem& lying = Spawn(ItemKind::Apple3, 100, 520, 0);
    lying.fading = true;
    lying.fade = 40.0f;
    Spawn(ItemKind::SlowTimeBonus, 400, 300, -6, Flight::Bounced, 80);
    g().orc.mouth = ScreenRect{0, 500, 800, 600};  // over the lying one only
    Ticks(1);
    EXPECT_EQ(g().items.count, 1);
    // Removing the first item moves the bonus down from slot 2 to slot 1.
    EXPECT_EQ(Item(1).kind, ItemKind::SlowTimeBonus);
    // Wide enough to cover the bonus's catch square, which started at 430 to 450 by 330 to 350,
    // after the few pixels it has risen in the meantime.
    g().orc.mouth = ScreenRect{400, 300, 500, 400};
    Ticks(1);
    EXPECT_EQ(g().items.count, 0);
    EXPECT_EQ(g().tags.count, 2);
}

}  // namespace
