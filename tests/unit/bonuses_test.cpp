// Bonuses and buffs: the six catch effects with their tags, the drain and the gauges.
#include "items/Bonuses.h"

#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "round/Clock.h"

namespace {

// A started game in a round, with one caught item in slot 1 and its fresh tag in slot 1, as
// the catch leaves them when it hands over to the bonus effect.
struct Bonus : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    GameState& s = t.st();
    TForm1& f = t.form();

    void SetUp() override {
        t.Start();
        s.Pause = 0;
        s.gameTime = 120;
    }
    void Catch(std::int32_t type) {
        s.MuchFruits = 1;
        s.FallingItems.resize(2);
        s.FallingItems[1].types = type;
        ++s.MuchLables;
        s.Tags.resize(static_cast<std::size_t>(s.MuchLables) + 1);
        s.Tags[static_cast<std::size_t>(s.MuchLables)].Text = new tk::Label(f.TEXTTAGS3);
        BonusCatch(*t.game, 1);
    }
    const Lables& Tag() const { return s.Tags[static_cast<std::size_t>(s.MuchLables)]; }
};

TEST_F(Bonus, EachTypeHasItsEffectAndItsTag) {
    struct Case {
        std::int32_t type;
        double GameState::*level;  // null: the clock bonus
        const char* text;
    };
    const Case cases[] = {
        {50, &GameState::Buff1, "Замедление времени!"},
        {51, nullptr, "+10 секунд!"},
        {52, &GameState::Buff3, "Время вместо очков!"},
        {53, &GameState::Buff4, "Ускорение!"},
        {54, &GameState::Buff5, "Магнит!"},
        {55, &GameState::Buff6, "Губка!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        s.Buff1 = s.Buff3 = s.Buff4 = s.Buff5 = s.Buff6 = -0.1;
        s.gameTime = 60;
        s.Scoree = 7;
        tk::Random draws = s.Rng;
        const std::int32_t r = draws.Range(200, 254), g = draws.Range(200, 254);
        Catch(c.type);
        EXPECT_EQ(s.Rng.State(), draws.State());  // two draws, red first
        for (double GameState::*b : {&GameState::Buff1, &GameState::Buff3, &GameState::Buff4,
                                     &GameState::Buff5, &GameState::Buff6})
            EXPECT_EQ(s.*b, b == c.level ? 10.0 : -0.1);
        EXPECT_EQ(s.gameTime, c.level ? 60 : 70);
        EXPECT_EQ(s.Scoree, 7);
        const Lables& tag = Tag();
        EXPECT_EQ(tag.R, r);
        EXPECT_EQ(tag.G, g);
        EXPECT_EQ(tag.B, 0.0);
        EXPECT_EQ(tag.Text->Text(), c.text);
        EXPECT_EQ(tag.Text->FontColor(),
                  (tk::Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), 0, 255}));
        EXPECT_EQ(tag.Text->Font().family, "Comic Sans MS");
        EXPECT_EQ(tag.Text->Font().size, 30.0f);
        EXPECT_TRUE(tag.Text->Font().bold);
    }
}

TEST_F(Bonus, TenSecondsAt115GivesA125SecondClock) {
    s.gameTime = 115;
    Catch(51);
    EXPECT_EQ(s.gameTime, 125);  // beyond the round's 120
    MenuTimer(*t.game);
    EXPECT_EQ(f.Time->Text(), "Время : 124 сек.");
}

TEST_F(Bonus, ABuffLastsHundredAndOneDrainTicksAndItsGaugeFollows) {
    struct Gauge {
        std::int32_t type;
        double GameState::*level;
        tk::Image* TForm1::*gauge;
    };
    const Gauge gauges[] = {{50, &GameState::Buff1, &TForm1::SlowBuff},
                            {52, &GameState::Buff3, &TForm1::InvertBuff},
                            {53, &GameState::Buff4, &TForm1::SpeedBuff},
                            {54, &GameState::Buff5, &TForm1::magnetBuff},
                            {55, &GameState::Buff6, &TForm1::SpongeBuff}};
    for (const Gauge& g : gauges) {
        SCOPED_TRACE(g.type);
        tk::Image* im = f.*g.gauge;
        Catch(g.type);
        DrainBuffs(*t.game);
        EXPECT_EQ(im->Y(), static_cast<float>(600 - 8 * 9.9));  // 520.8: the first value shown
        EXPECT_NEAR(im->Y(), 520.8f, 1e-4);
        for (int tick = 2; tick <= 100; ++tick) DrainBuffs(*t.game);
        EXPECT_GT(s.*g.level, 0.0);  // a tiny remainder: still in force
        EXPECT_LT(s.*g.level, 1e-9);
        DrainBuffs(*t.game);  // 101st
        EXPECT_NEAR(s.*g.level, -0.1, 1e-9);
        EXPECT_LT(s.*g.level, 0.0);
        const double rest = s.*g.level;
        DrainBuffs(*t.game);
        EXPECT_EQ(s.*g.level, rest);  // the drain stops below 0
        EXPECT_NEAR(im->Y(), 600.8f, 1e-4);
    }
}

TEST_F(Bonus, TwoBuffsRunSideBySideEachOnItsGauge) {
    Catch(53);
    for (int tick = 0; tick < 30; ++tick) DrainBuffs(*t.game);
    Catch(55);
    DrainBuffs(*t.game);
    EXPECT_NEAR(s.Buff4, 6.9, 1e-9);
    EXPECT_NEAR(s.Buff6, 9.9, 1e-9);
    EXPECT_NEAR(f.SpeedBuff->Y(), 600 - 8 * 6.9, 1e-4);
    EXPECT_NEAR(f.SpongeBuff->Y(), 520.8, 1e-4);
    EXPECT_NEAR(f.SlowBuff->Y(), 608.0, 1e-4);  // -1.0 from start-up: out of sight
}

TEST_F(Bonus, ASecondSlowTimeBonusRestartsTheLevel) {
    Catch(50);
    for (int tick = 0; tick < 50; ++tick) DrainBuffs(*t.game);
    EXPECT_NEAR(s.Buff1, 5.0, 1e-9);
    Catch(50);
    EXPECT_EQ(s.Buff1, 10.0);  // not 15: the buff never lasts 20 seconds
    int inForce = 0;
    for (int tick = 0; tick < 200; ++tick) {
        DrainBuffs(*t.game);
        inForce += s.Buff1 >= 0;
    }
    EXPECT_EQ(inForce, 100);
}

TEST_F(Bonus, TheAnimationTickDrainsInTheMenuToo) {
    // Real time: start-up left every level at -1.0, a round end leaves -0.1; a level set by
    // hand drains 0.1 per 100 ms while the game sits in the menu.
    s.Pause = 1;
    s.Buff5 = 10.0;
    t.RunUntil(1000);
    EXPECT_NEAR(s.Buff5, 9.0, 1e-9);
    EXPECT_EQ(s.Buff1, -1.0);
    EXPECT_NEAR(f.SlowBuff->Y(), 608.0f, 1e-4);
}

}  // namespace
