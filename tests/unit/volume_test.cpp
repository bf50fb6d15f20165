// The player's volume and mute: they multiply what the game itself sets (which still reads back
// as set, so the location fade runs as designed), the keys step them and say so for a moment,
// and every change is handed on to be kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appinfo/GameInfo.h"
#include "common/Texts.h"
#include "game/Frame.h"
#include "game/Pause.h"
#include "round_fixture.h"

namespace {

// Remembers the volumes the sound device is given.
struct VolumeRecorder : tk::NullAudio {
    std::vector<float> music;    // every SetVolume
    std::vector<float> effects;  // the volume of every effect started
    void SetVolume(float v) override { music.push_back(v); }
    void PlayEffect(int, float volume, int) override { effects.push_back(volume); }
};

TEST(MasterVolume, TheDeviceGetsTheGamesVolumeTimesThePlayersAndTheGameReadsBackItsOwn) {
    struct Case {
        float game, master;
    };
    const Case cases[] = {{0.8f, 1.0f}, {0.8f, 0.7f}, {0.602f, 0.3f}, {0.8f, 0.0f}, {0.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.game) + " x " + std::to_string(c.master));
        VolumeRecorder device;
        tk::MediaPlayer music(&device);
        music.SetMasterVolume(c.master);
        music.SetVolume(c.game);
        EXPECT_EQ(music.Volume(), c.game);  // exactly what was set
        ASSERT_FALSE(device.music.empty());
        EXPECT_EQ(device.music.back(), c.game * c.master);
        // A new track starts at the same product.
        music.SetFileName("track.mp3");
        music.Play();
        EXPECT_EQ(device.music.back(), c.game * c.master);
        // A change of the player's volume reaches what plays at once.
        music.SetMasterVolume(1.0f);
        EXPECT_EQ(device.music.back(), c.game);
        EXPECT_EQ(music.Volume(), c.game);
    }
    TempGameFolder dir;
    VolumeRecorder device;
    tk::SoundEffects effects(&device);
    ASSERT_TRUE(effects.Load("land", dir.File("sfx/land.wav"), 1));
    effects.Play("land", 0.5f);
    effects.SetMasterVolume(0.3f);
    effects.Play("land", 0.5f);
    effects.SetMasterVolume(0.0f);
    effects.Play("land");
    EXPECT_EQ(device.effects, (std::vector<float>{0.5f, 0.5f * 0.3f, 0.0f}));
}

struct VolumeGame : StartedGame {
    std::vector<tk::Settings> saved;

    void SetUp() override {
        g().settingsChanged = [this](const tk::Settings& s) { saved.push_back(s); };
        StartedGame::SetUp();
        t.RunUntil(100);
    }
    void Press(double ms, tk::ActionId key) {
        t.KeyDown(ms, key);
        t.KeyUp(ms + 20, key);
    }
    const char* Label() {
        return w().volumeLabel->Visible() ? w().volumeLabel->Text().c_str() : nullptr;
    }
};

TEST_F(VolumeGame, TheKeysStepTheVolumeByTenAndMuteAndEachChangeIsKept) {
    struct Step {
        tk::ActionId key;
        int percent;
        bool mute;
        std::string label;
    };
    const Step steps[] = {
        {Action::VolumeDown, 90, false, "Громкость 90 %"},
        {Action::VolumeDown, 80, false, "Громкость 80 %"},
        {Action::Mute, 80, true, "Звук выключен"},
        {Action::Mute, 80, false, "Громкость 80 %"},
        {Action::Mute, 80, true, "Звук выключен"},
        {Action::VolumeUp, 90, false, "Громкость 90 %"},  // a step unmutes
        {Action::VolumeUp, 100, false, "Громкость 100 %"},
        {Action::VolumeUp, 100, false, "Громкость 100 %"},  // no higher
    };
    double ms = 200;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        Press(ms, s.key);
        t.RunUntil(ms + 50);
        ms += 100;
        EXPECT_EQ(g().settings.volume, s.percent);
        EXPECT_EQ(g().settings.mute, s.mute);
        ASSERT_NE(Label(), nullptr);
        EXPECT_EQ(std::string(Label()), s.label);
        const float master = s.mute ? 0.0f : static_cast<float>(s.percent) / 100;
        EXPECT_EQ(w().music->MasterVolume(), master);
        EXPECT_EQ(w().effects->MasterVolume(), master);
        EXPECT_EQ(w().music->Volume(), 0.8f);  // the game's own, untouched
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.back().volume, s.percent);
        EXPECT_EQ(saved.back().mute, s.mute);
    }
    EXPECT_EQ(saved.size(), std::size(steps));
    // Down to silence, and no lower.
    for (int i = 0; i < 12; ++i) Press(ms + i * 50, Action::VolumeDown);
    t.RunUntil(ms + 700);
    EXPECT_EQ(g().settings.volume, 0);
    EXPECT_EQ(std::string(Label()), "Громкость 0 %");
    EXPECT_EQ(w().music->MasterVolume(), 0.0f);
}

TEST_F(VolumeGame, TheLabelGoesAfterAMomentFromTheLastChangeEvenWhilePaused) {
    Press(200, Action::VolumeDown);
    Press(1200, Action::VolumeDown);  // 1.5 s from here
    t.RunUntil(2650);
    EXPECT_NE(Label(), nullptr);
    t.RunUntil(2750);
    EXPECT_EQ(Label(), nullptr);
    // In a paused round the label's own timer goes on; nothing of the round's does.
    t.Click(3000, 660, 58);
    t.RunUntil(4000);
    PauseRound(g());
    const std::uint64_t ticks = g().clocks.roundTick.FireCount();
    Press(4100, Action::Mute);
    t.RunUntil(4500);
    EXPECT_EQ(std::string(Label()), "Звук выключен");
    t.RunUntil(5700);
    EXPECT_EQ(Label(), nullptr);
    EXPECT_TRUE(RoundPaused(g()));
    EXPECT_EQ(g().clocks.roundTick.FireCount(), ticks);
}

TEST_F(VolumeGame, TheLocationFadeRunsAsDesignedUnderThePlayersVolume) {
    // The fade tick by tick: what the game reads back, and what the device was last given.
    struct Fade {
        std::vector<float> game, heard;
    };
    auto fade = [](TestGame& game, VolumeRecorder& device) {
        Fade f;
        game.window().music->SetBackend(&device);
        game.window().arrowToAutumn->OnClick();
        for (int tick = 0; tick < 200; ++tick) {
            OnTransitionTick(*game.game);
            f.game.push_back(game.window().music->Volume());
            f.heard.push_back(device.music.back());
        }
        game.window().music->SetBackend(&game.platform.Audio());
        return f;
    };
    TempGameFolder otherDir;
    TestGame full{otherDir.Path()};
    full.Start();
    VolumeRecorder fullDevice, halfDevice;
    const Fade designed = fade(full, fullDevice);
    EXPECT_EQ(designed.heard, designed.game);

    g().settings.volume = 50;
    ApplySoundSettings(g());
    const Fade half = fade(t, halfDevice);
    EXPECT_EQ(half.game, designed.game);  // read back exactly, step by step
    for (std::size_t i = 0; i < designed.game.size(); ++i)
        EXPECT_EQ(half.heard[i], designed.game[i] * 0.5f) << "tick " << i + 1;
}

TEST_F(VolumeGame, EveryVolumeTextHasItsGlyphs) {
    std::vector<std::string> all = {g().texts.SoundOff()};
    for (int p = 0; p <= 100; p += 10) all.push_back(g().texts.Volume(p));
    for (const std::string& text : all) {
        SCOPED_TRACE(text);
        EXPECT_EQ(t.fonts.MissingGlyphs(text, w().volumeLabel->Font()), U"");
    }
}

}  // namespace
