// Sound effects: which effect each event of the game starts, at what volume, how many at once,
// and that a missing or broken effect changes nothing but the sound.
#include "game/Sounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "appinfo/GameInfo.h"
#include "round_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Remembers what the effect player asks of the sound device.
struct RecordingAudio : tk::NullAudio {
    struct Play {
        int id;
        float volume;
        int maxVoices;
    };
    std::vector<Play> plays;
    int stops = 0;
    int LoadEffect(const std::string& file) override { return tk::NullAudio::LoadEffect(file); }
    void PlayEffect(int id, float volume, int maxVoices) override {
        plays.push_back({id, volume, maxVoices});
    }
    void StopEffects() override { ++stops; }
};

struct SoundTest : RoundTest {
    Names Started() { return w().effects->TakeStarted(); }
    void SetUp() override {
        RoundTest::SetUp();
        NoWaves();
        Started();  // the click sound of the round start is not this test's
    }
};

TEST_F(SoundTest, EachCatchHasItsEffectAndACombosBitesClimb) {
    struct Case {
        const char* name;
        std::vector<int> kinds;  // caught in this order, one tick each
        Names want;
        bool oneTick = false;  // ... or all in one tick: heard in the order they were caught
    };
    const Case cases[] = {
        {"a single apple", {1}, {"bite1"}},
        {"a combo of apples", {1, 2, 3}, {"bite1", "bite2", "bite3"}},
        {"ten carrots: the bites climb to the eighth and stay",
         {10, 11, 10, 11, 10, 11, 10, 11, 10, 11},
         {"bite1", "bite2", "bite3", "bite4", "bite5", "bite6", "bite7", "bite8", "bite8",
          "bite8"}},
        {"a new family starts again", {12, 13, 4}, {"bite1", "bite2", "bite1"}},
        {"the inedible ones", {15, 16}, {"boot", "stone"}},
        {"the six bonuses",
         {50, 51, 52, 53, 54, 55},
         {"bonus_slow", "bonus_time", "bonus_points", "bonus_speed", "bonus_magnet",
          "bonus_sponge"}},
        {"a combo in one tick", {1, 2, 3}, {"bite1", "bite2", "bite3"}, true},
        {"a bonus breaking a combo in one tick",
         {12, 13, 54, 12},
         {"bite1", "bite2", "bonus_magnet", "bite1"},
         true},
    };
    g().orc.mouth = kWideMouth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().items.lastEaten = FoodFamily::None;
        g().items.comboRow = 0;
        for (int kind : c.kinds) {
            Spawn(static_cast<ItemKind>(kind), 300, 100, 1);
            if (!c.oneTick) Ticks(1);
        }
        if (c.oneTick) Ticks(1);
        EXPECT_EQ(Started(), c.want);
    }
}

TEST_F(SoundTest, ATakeOffWhooshesLouderForAFullerChargeAndALandingSoundsOnce) {
    RecordingAudio audio;
    tk::SoundEffects fx(&audio);
    TempGameFolder sounds;
    LoadSoundEffects(fx, sounds.Path());
    SoundTakeOff(fx, 3.7);
    SoundTakeOff(fx, 8.0);
    SoundTakeOff(fx, 13.7);
    ASSERT_EQ(audio.plays.size(), 3u);
    EXPECT_LT(audio.plays[0].volume, audio.plays[1].volume);
    EXPECT_LT(audio.plays[1].volume, audio.plays[2].volume);
    EXPECT_GT(audio.plays[0].volume, 0.2f);  // even a short hop is heard
    EXPECT_LE(audio.plays[2].volume, 1.0f);

    // In the game: a jump charged for a few movement ticks, then let go.
    tk::Keyboard& keys = t.app->Keys();
    keys.Press(Action::Jump);
    for (int k = 0; k < 6; ++k) OnMovementTick(g());
    EXPECT_EQ(Started(), Names{});  // charging is silent
    keys.Release(Action::Jump);
    OnMovementTick(g());
    EXPECT_EQ(Started(), Names{"whoosh"});
    while (g().orc.jump != JumpPhase::OnGround) OnMovementTick(g());
    EXPECT_EQ(Started(), Names{"land"});
    for (int k = 0; k < 10; ++k) OnMovementTick(g());
    EXPECT_EQ(Started(), Names{});
}

TEST_F(SoundTest, AQuickComboOverlapsAFewVoicesButNoMore) {
    RecordingAudio audio;
    tk::SoundEffects fx(&audio);
    TempGameFolder sounds;
    LoadSoundEffects(fx, sounds.Path());
    for (int k = 0; k < 5; ++k) SoundCatch(fx, ItemKind::Apple1, k);
    ASSERT_EQ(audio.plays.size(), 5u);
    for (const auto& p : audio.plays) {
        EXPECT_GE(p.maxVoices, 2);  // quick catches do not cut each other off
        EXPECT_LE(p.maxVoices, 4);  // nor pile up into a roar
    }
}

// The whole round on the loop: the last five seconds tick, the round end stops what plays and
// sounds the result; the menu's buttons click.
TEST(Sounds, TheClockTicksTheLastFiveSecondsAndTheRoundEndsOnItsResult) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    t.Click(1000, 660, 58);  // New Game
    t.RunUntil(1001);
    EXPECT_EQ(t.window().effects->TakeStarted(), Names{"click"});
    t.g().items.perWave = 0;  // nothing falls: the round ends with no points
    t.RunUntil(114500);       // 6 seconds left (the clock has run since start-up: 119 at 1000 ms)
    t.window().effects->TakeStarted();
    Names atEnd;
    t.At(121500, [&] { atEnd = t.window().effects->TakeStarted(); });
    t.KeyDown(122000, Action::Confirm);
    t.KeyUp(122100, Action::Confirm);
    t.RunUntil(123000);
    EXPECT_EQ(atEnd, (Names{"tick", "tick", "tick", "tick", "tick", "cadence"}));
    EXPECT_EQ(t.g().round.phase, Phase::Menu);
}

TEST(Sounds, TheRoundEndStopsTheRoundsSoundsBeforeTheResult) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    RecordingAudio audio;
    t.window().effects = std::make_unique<tk::SoundEffects>(&audio);
    t.Start();
    StartRound(t.g());
    t.g().round.secondsLeft = 1;
    int stopsBeforeResult = -1;
    const std::size_t playsBefore = audio.plays.size();
    // The clock's next second (at 1000 ms) ends the round; then its box is open.
    t.At(1500, [&] { stopsBeforeResult = audio.stops; });
    t.KeyDown(1600, Action::Confirm);
    t.RunUntil(2000);
    EXPECT_EQ(stopsBeforeResult, 1);
    ASSERT_EQ(audio.plays.size(), playsBefore + 1);  // the result, after the stop
}

// The runner's dump lists the effects started since the previous dump; a play with every effect
// missing or broken computes exactly what it computes with them.
TEST(Sounds, MissingOrBrokenEffectsAreSilentAndChangeNothingElse) {
    std::vector<nlohmann::json> runs;
    for (int broken = 0; broken < 2; ++broken) {
        TempGameFolder dir;
        if (broken) {
            for (const std::string& n : SoundEffectNames()) {
                if (n[0] == 'b')
                    dir.Remove("sfx/" + n + ".wav");
                else
                    dir.Write("sfx/" + n + ".wav", "not a sound at all");
            }
        }
        const std::string dump = dir.File("end.json"), mid = dir.File("mid.json");
        std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                          "' --script '" + MUNCHFALL_GOLDEN_DIR +
                          "two_rounds.script' --dump 60000:'" + mid + "' --dump 125000:'" + dump +
                          "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        for (const std::string& file : {mid, dump}) {
            std::ifstream in(file);
            nlohmann::json j = nlohmann::json::parse(in);
            j.erase("Path");
            j["MediaPlayer1"].erase("FileName");
            runs.push_back(j);
        }
    }
    // With the effects: the first minute's catches bite, the round end sounds its result.
    const nlohmann::json& fx = runs[1]["Effects"];
    EXPECT_FALSE(runs[0]["Effects"].empty());
    EXPECT_NE(std::find(fx.begin(), fx.end(), "fanfare"), fx.end()) << fx;
    EXPECT_TRUE(runs[2]["Effects"].empty());
    EXPECT_TRUE(runs[3]["Effects"].empty());
    for (int k : {0, 1}) {
        nlohmann::json with = runs[static_cast<std::size_t>(k)],
                       without = runs[static_cast<std::size_t>(k) + 2];
        with.erase("Effects");
        without.erase("Effects");
        EXPECT_EQ(with, without) << nlohmann::json::diff(with, without).dump(1);
    }
}

}  // namespace
