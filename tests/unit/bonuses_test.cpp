// Bonuses and buffs: the six catch effects with their tags, the drain and the gauges.
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "game/Frame.h"
#include "game/View.h"
#include "items/FallingItems.h"

namespace {

// A started game in a round, with one caught item in slot 1 and its fresh tag in slot 1, as
// the catch leaves them when it hands over to the bonus effect.
struct Bonus : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    Game& s = t.g();
    GameWindow& f = t.window();

    void SetUp() override {
        t.Start();
        s.round.phase = Phase::Round;
        s.round.secondsLeft = 120;
    }
    void Catch(std::int32_t type) {
        s.items.count = 1;
        s.items.slots.resize(2);
        s.items.slots[1].kind = static_cast<ItemKind>(type);
        ++s.tags.count;
        s.tags.slots.resize(static_cast<std::size_t>(s.tags.count) + 1);
        Tag& tag = s.tags.Newest();
        CatchOutcome out;
        ApplyBonus(static_cast<ItemKind>(type), tag, s.buffs, out, s.rng, s.texts);
        BookCatch(s.round, out);
        ShowScore(s.round, *f.scoreLabel, s.texts);
    }
    const Tag& TagAt() const { return s.tags.slots[static_cast<std::size_t>(s.tags.count)]; }
};

TEST_F(Bonus, EachTypeHasItsEffectAndItsTag) {
    struct Case {
        std::int32_t type;
        Buff Buffs::*buff;  // null: the clock bonus
        const char* text;
    };
    const Case cases[] = {
        {50, &Buffs::slowTime, "Замедление времени!"},
        {51, nullptr, "+10 секунд!"},
        {52, &Buffs::pointsToTime, "Время вместо очков!"},
        {53, &Buffs::doubleSpeed, "Ускорение!"},
        {54, &Buffs::magnet, "Магнит!"},
        {55, &Buffs::sponge, "Губка!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        s.buffs.slowTime.level = s.buffs.pointsToTime.level = s.buffs.doubleSpeed.level =
            s.buffs.magnet.level = s.buffs.sponge.level = -0.1;
        s.round.secondsLeft = 60;
        s.round.score = 7;
        tk::Random draws = s.rng;
        const std::int32_t r = draws.Range(200, 254), g = draws.Range(200, 254);
        Catch(c.type);
        EXPECT_EQ(s.rng.State(), draws.State());  // two draws, red first
        for (Buff Buffs::*b : {&Buffs::slowTime, &Buffs::pointsToTime, &Buffs::doubleSpeed,
                               &Buffs::magnet, &Buffs::sponge})
            EXPECT_EQ((s.buffs.*b).level, b == c.buff ? 10.0 : -0.1);
        EXPECT_EQ(s.round.secondsLeft, c.buff ? 60 : 70);
        EXPECT_EQ(s.round.score, 7);
        const Tag& tag = TagAt();
        EXPECT_EQ(tag.red, r);
        EXPECT_EQ(tag.green, g);
        EXPECT_EQ(tag.blue, 0.0);
        EXPECT_EQ(tag.text, c.text);
        EXPECT_EQ(tag.colour,
                  (TagColour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), 0, 255}));
        EXPECT_EQ(tag.fontSize, 30.0f);
    }
}

TEST_F(Bonus, TenSecondsAt115GivesA125SecondClock) {
    s.round.secondsLeft = 115;
    Catch(51);
    EXPECT_EQ(s.round.secondsLeft, 125);  // beyond the round's 120
    OnRoundClock(*t.game);
    EXPECT_EQ(f.timeLabel->Text(), "Время : 124 сек.");
}

TEST_F(Bonus, ABuffLastsHundredAndOneDrainTicksAndItsGaugeFollows) {
    struct Gauge {
        std::int32_t type;
        Buff Buffs::*buff;
        tk::Image* BuffGauges::*gauge;
    };
    const Gauge gauges[] = {{50, &Buffs::slowTime, &BuffGauges::slowTime},
                            {52, &Buffs::pointsToTime, &BuffGauges::pointsToTime},
                            {53, &Buffs::doubleSpeed, &BuffGauges::doubleSpeed},
                            {54, &Buffs::magnet, &BuffGauges::magnet},
                            {55, &Buffs::sponge, &BuffGauges::sponge}};
    for (const Gauge& g : gauges) {
        SCOPED_TRACE(g.type);
        tk::Image* im = f.gauges.*g.gauge;
        Catch(g.type);
        OnAnimationTick(*t.game);
        EXPECT_EQ(im->Y(), static_cast<float>(600 - 8 * 9.9));  // 520.8: the first value shown
        EXPECT_NEAR(im->Y(), 520.8f, 1e-4);
        for (int tick = 2; tick <= 100; ++tick) OnAnimationTick(*t.game);
        EXPECT_GT((s.buffs.*g.buff).level, 0.0);  // a tiny remainder: still in force
        EXPECT_LT((s.buffs.*g.buff).level, 1e-9);
        OnAnimationTick(*t.game);  // 101st
        EXPECT_NEAR((s.buffs.*g.buff).level, -0.1, 1e-9);
        EXPECT_LT((s.buffs.*g.buff).level, 0.0);
        const double rest = (s.buffs.*g.buff).level;
        OnAnimationTick(*t.game);
        EXPECT_EQ((s.buffs.*g.buff).level, rest);  // the drain stops below 0
        EXPECT_NEAR(im->Y(), 600.8f, 1e-4);
    }
}

TEST_F(Bonus, TwoBuffsRunSideBySideEachOnItsGauge) {
    Catch(53);
    for (int tick = 0; tick < 30; ++tick) OnAnimationTick(*t.game);
    Catch(55);
    OnAnimationTick(*t.game);
    EXPECT_NEAR(s.buffs.doubleSpeed.level, 6.9, 1e-9);
    EXPECT_NEAR(s.buffs.sponge.level, 9.9, 1e-9);
    EXPECT_NEAR(f.gauges.doubleSpeed->Y(), 600 - 8 * 6.9, 1e-4);
    EXPECT_NEAR(f.gauges.sponge->Y(), 520.8, 1e-4);
    EXPECT_NEAR(f.gauges.slowTime->Y(), 608.0, 1e-4);  // -1.0 from start-up: out of sight
}

TEST_F(Bonus, ASecondSlowTimeBonusRestartsTheLevel) {
    Catch(50);
    for (int tick = 0; tick < 50; ++tick) OnAnimationTick(*t.game);
    EXPECT_NEAR(s.buffs.slowTime.level, 5.0, 1e-9);
    Catch(50);
    EXPECT_EQ(s.buffs.slowTime.level, 10.0);  // not 15: the buff never lasts 20 seconds
    int inForce = 0;
    for (int tick = 0; tick < 200; ++tick) {
        OnAnimationTick(*t.game);
        inForce += s.buffs.slowTime.level >= 0;
    }
    EXPECT_EQ(inForce, 100);
}

TEST_F(Bonus, TheAnimationTickDrainsInTheMenuToo) {
    // Real time: start-up left every level at -1.0, a round end leaves -0.1; a level set by
    // hand drains 0.1 per 100 ms while the game sits in the menu.
    s.round.phase = Phase::Menu;
    s.buffs.magnet.level = 10.0;
    t.RunUntil(1000);
    EXPECT_NEAR(s.buffs.magnet.level, 9.0, 1e-9);
    EXPECT_EQ(s.buffs.slowTime.level, -1.0);
    EXPECT_NEAR(f.gauges.slowTime->Y(), 608.0f, 1e-4);
}

}  // namespace
