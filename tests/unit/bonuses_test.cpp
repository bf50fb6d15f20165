// Bonuses and buffs: the six catch effects with their tags, the drain and the gauges.
#include <gtest/gtest.h>

#include <string>

#include "items/FallingItems.h"
#include "round_fixture.h"

namespace {

// A started game in a round, where a bonus is caught: on the rules' state alone (Bonus) or in
// the window whose gauges and plates show it (BonusShown).
template <typename Started>
struct BonusIn : Started {
    void SetUp() override {
        Started::SetUp();
        this->g().round.phase = Phase::Round;
        this->g().round.secondsLeft = 120;
    }
    // Bonus `kind` caught: it lies alone in slot 1 and its fresh tag is the newest, as the
    // catch leaves them when it hands over to the bonus effect.
    Tag& Caught(ItemKind kind) {
        DestroyAllItems(this->g().items);
        this->Spawn(kind, 300, 100, 1);
        return CreateTag(this->g().tags, 300, 100, this->g().rng);
    }
    // The bonus effect of the item in slot 1 on its tag, booked.
    void Apply(Tag& tag) {
        CatchOutcome out;
        ApplyBonus(this->Item(1).kind, tag, this->g().buffs, out, this->g().rng, this->g().texts);
        BookCatch(this->g().round, out);
    }
    void Catch(ItemKind kind) { Apply(Caught(kind)); }
    const Tag& Newest() { return this->g().tags.Newest(); }
};
using Bonus = BonusIn<StartedModel>;
using BonusShown = BonusIn<StartedGame>;

TEST_F(Bonus, EachTypeHasItsEffectAndItsTag) {
    struct Case {
        ItemKind kind;
        Buff Buffs::*buff;  // null: the clock bonus
        const char* text;
    };
    const Case cases[] = {
        {ItemKind::SlowTimeBonus, &Buffs::slowTime, "Time slows down!"},
        {ItemKind::PlusTenSecondsBonus, nullptr, "+10 seconds!"},
        {ItemKind::PointsToTimeBonus, &Buffs::pointsToTime, "Points become time!"},
        {ItemKind::DoubleSpeedBonus, &Buffs::doubleSpeed, "Speed up!"},
        {ItemKind::MagnetBonus, &Buffs::magnet, "Magnet!"},
        {ItemKind::SpongeBonus, &Buffs::sponge, "Sponge!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Num(c.kind));
        g().buffs.slowTime.level = g().buffs.pointsToTime.level = g().buffs.doubleSpeed.level =
            g().buffs.magnet.level = g().buffs.sponge.level = -0.1;
        g().round.secondsLeft = 60;
        g().round.score = 7;
        Tag& caught = Caught(c.kind);
        tk::Random draws = g().rng;
        const std::int32_t r = draws.Range(200, 254), green = draws.Range(200, 254);
        Apply(caught);
        EXPECT_EQ(g().rng.State(), draws.State());  // two draws, red first
        for (Buff Buffs::*b : {&Buffs::slowTime, &Buffs::pointsToTime, &Buffs::doubleSpeed,
                               &Buffs::magnet, &Buffs::sponge})
            EXPECT_EQ((g().buffs.*b).level, b == c.buff ? 10.0 : -0.1);
        EXPECT_EQ(g().round.secondsLeft, c.buff ? 60 : 70);
        EXPECT_EQ(g().round.score, 7);
        const Tag& tag = Newest();
        EXPECT_EQ(tag.red, r);
        EXPECT_EQ(tag.green, green);
        EXPECT_EQ(tag.blue, 0.0);
        EXPECT_EQ(tag.text, c.text);
        EXPECT_EQ(tag.colour, (TagColour{static_cast<std::uint8_t>(r),
                                         static_cast<std::uint8_t>(green), 0, 255}));
        EXPECT_EQ(tag.fontSize, 30.0f);
    }
}

TEST_F(BonusShown, TenSecondsAt115GivesA125SecondClock) {
    g().round.secondsLeft = 115;
    Catch(ItemKind::PlusTenSecondsBonus);
    EXPECT_EQ(g().round.secondsLeft, 125);  // beyond the round's 120
    OnRoundClock(*t.game);
    EXPECT_EQ(w().timeLabel->Text(), "Время : 124 сек.");
}

TEST_F(BonusShown, ABuffLastsHundredAndOneDrainTicksAndItsGaugeFollows) {
    struct Gauge {
        ItemKind kind;
        Buff Buffs::*buff;
        tk::Image* BuffGauges::*gauge;
    };
    const Gauge gauges[] = {
        {ItemKind::SlowTimeBonus, &Buffs::slowTime, &BuffGauges::slowTime},
        {ItemKind::PointsToTimeBonus, &Buffs::pointsToTime, &BuffGauges::pointsToTime},
        {ItemKind::DoubleSpeedBonus, &Buffs::doubleSpeed, &BuffGauges::doubleSpeed},
        {ItemKind::MagnetBonus, &Buffs::magnet, &BuffGauges::magnet},
        {ItemKind::SpongeBonus, &Buffs::sponge, &BuffGauges::sponge}};
    for (const Gauge& gauge : gauges) {
        SCOPED_TRACE(Num(gauge.kind));
        tk::Image* im = w().gauges.*gauge.gauge;
        Catch(gauge.kind);
        OnAnimationTick(*t.game);
        EXPECT_EQ(im->Y(), static_cast<float>(600 - 8 * 9.9));  // 520.8: the first value shown
        EXPECT_NEAR(im->Y(), 520.8f, 1e-4);
        for (int tick = 2; tick <= 100; ++tick) OnAnimationTick(*t.game);
        EXPECT_GT((g().buffs.*gauge.buff).level, 0.0);  // a tiny remainder: still in force
        EXPECT_LT((g().buffs.*gauge.buff).level, 1e-9);
        OnAnimationTick(*t.game);  // 101st
        EXPECT_NEAR((g().buffs.*gauge.buff).level, -0.1, 1e-9);
        EXPECT_LT((g().buffs.*gauge.buff).level, 0.0);
        const double rest = (g().buffs.*gauge.buff).level;
        OnAnimationTick(*t.game);
        EXPECT_EQ((g().buffs.*gauge.buff).level, rest);  // the drain stops below 0
        EXPECT_NEAR(im->Y(), 600.8f, 1e-4);
    }
}

TEST_F(BonusShown, TwoBuffsRunSideBySideEachOnItsGauge) {
    Catch(ItemKind::DoubleSpeedBonus);
    for (int tick = 0; tick < 30; ++tick) OnAnimationTick(*t.game);
    Catch(ItemKind::SpongeBonus);
    OnAnimationTick(*t.game);
    EXPECT_NEAR(g().buffs.doubleSpeed.level, 6.9, 1e-9);
    EXPECT_NEAR(g().buffs.sponge.level, 9.9, 1e-9);
    EXPECT_NEAR(w().gauges.doubleSpeed->Y(), 600 - 8 * 6.9, 1e-4);
    EXPECT_NEAR(w().gauges.sponge->Y(), 520.8, 1e-4);
    EXPECT_NEAR(w().gauges.slowTime->Y(), 608.0, 1e-4);  // -1.0 from start-up: out of sight
}

TEST_F(Bonus, ASecondSlowTimeBonusRestartsTheLevel) {
    Catch(ItemKind::SlowTimeBonus);
    for (int tick = 0; tick < 50; ++tick) g().buffs.DrainAll();  // the animation tick's drain
    EXPECT_NEAR(g().buffs.slowTime.level, 5.0, 1e-9);
    Catch(ItemKind::SlowTimeBonus);
    EXPECT_EQ(g().buffs.slowTime.level, 10.0);  // not 15: the buff never lasts 20 seconds
    int inForce = 0;
    for (int tick = 0; tick < 200; ++tick) {
        g().buffs.DrainAll();  // the animation tick's drain
        inForce += g().buffs.slowTime.level >= 0;
    }
    EXPECT_EQ(inForce, 100);
}

TEST_F(BonusShown, TheAnimationTickDrainsInTheMenuToo) {
    // Real time: start-up left every level at -1.0, a round end leaves -0.1; a level set by
    // hand drains 0.1 per 100 ms while the game sits in the menu.
    g().round.phase = Phase::Menu;
    g().buffs.magnet.level = 10.0;
    t.RunUntil(1000);
    EXPECT_NEAR(g().buffs.magnet.level, 9.0, 1e-9);
    EXPECT_EQ(g().buffs.slowTime.level, -1.0);
    EXPECT_NEAR(w().gauges.slowTime->Y(), 608.0f, 1e-4);
}

}  // namespace
