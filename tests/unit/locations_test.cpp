// Locations and music: the arrows, the 200-tick transition with its fade and track switch, the
// woods, the music loop, and a round played at location 2.
#include "round/Locations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestGame.h"
#include "round/Clock.h"
#include "toolkit/Error.h"

namespace {

struct Locations : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    GameState& s = t.st();
    TForm1& f = t.form();
    void SetUp() override { t.Start(); }

    float Volume() const { return f.MediaPlayer1->Volume(); }
    // The whole transition after a click: 200 ticks.
    void Transit() {
        for (int tick = 0; tick < 200; ++tick) ChangeLTimer(*t.game);
    }
};

// One fade step as the player keeps it: the current volume plus the step, in single precision.
float Step(float v, double d) {
    return static_cast<float>(static_cast<double>(v) + d);
}

TEST_F(Locations, TheRightArrowStartsTheWayToLocation2) {
    f.Scroll->SetVisible(true);
    ChangeLevelRightClick(*t.game);
    EXPECT_EQ(s.Location, 2);
    EXPECT_EQ(Volume(), 0.8f);
    EXPECT_EQ(s.OrcMove, 4000);
    for (tk::Control* c :
         {static_cast<tk::Control*>(f.ChangeLevelRight), static_cast<tk::Control*>(f.NewGame),
          static_cast<tk::Control*>(f.Scroll), static_cast<tk::Control*>(f.Records),
          static_cast<tk::Control*>(f.Exit)})
        EXPECT_FALSE(c->Visible()) << c->name;
    EXPECT_EQ(s.RightLeftLast, 1);
    EXPECT_EQ(s.RightLeftMove, 1);
    EXPECT_EQ(s.X_RightH, 11);
    EXPECT_EQ(s.X_LeftH, -65);
    EXPECT_EQ(f.ORC1->Children().back(), f.RightIm);
    EXPECT_EQ(f.ORC1->Children().front(), f.LeftIm);
    EXPECT_TRUE(f.ChangeL->Enabled());
    EXPECT_TRUE(f.Woods->Visible());
}

TEST_F(Locations, TheTransitionFadesSwitchesTheTrackOnItsHundredthTickAndFadesUp) {
    ChangeLevelRightClick(*t.game);
    float want = 0.8f;
    for (int tick = 1; tick <= 99; ++tick) {
        ChangeLTimer(*t.game);
        want = Step(want, -0.002);
        ASSERT_EQ(Volume(), want) << tick;
    }
    EXPECT_NEAR(Volume(), 0.602f, 1e-5);
    EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + "music/main.mp3");
    EXPECT_EQ(f.MusicLoop->Interval(), 145000);

    ChangeLTimer(*t.game);  // 100th
    EXPECT_EQ(s.OrcMove, 2000);
    EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + "music/main2.mp3");
    EXPECT_TRUE(f.MediaPlayer1->Playing());
    EXPECT_EQ(Volume(), Step(0.6f, 0.002));  // the switch tick adds its step too
    EXPECT_EQ(f.MusicLoop->Interval(), 131000);

    want = Volume();
    for (int tick = 101; tick <= 200; ++tick) {
        ChangeLTimer(*t.game);
        want = Step(want, 0.002);
        ASSERT_EQ(Volume(), want) << tick;
    }
    EXPECT_NEAR(Volume(), 0.802f, 1e-5);
    EXPECT_FALSE(f.ChangeL->Enabled());
}

TEST_F(Locations, BothWaysScrollTheBackdropAndTheWoodsAndReturnToTheMenu) {
    struct Way {
        void (*click)(Game&);
        std::int32_t location;
        float backdrop;
        float woods;
        float woodsAfterFirstTick;  // Woods lags the backdrop by one tick
        const char* track;
        int loop;
        tk::Image* TForm1::*arrowShown;
        tk::Image* TForm1::*arrowHidden;
    };
    const Way ways[] = {
        {ChangeLevelRightClick, 2, -1200.0f, -383.0f, 811.0f, "music/main2.mp3", 131000,
         &TForm1::ChangeLevelLeft, &TForm1::ChangeLevelRight},
        {ChangeLevelLeftClick, 1, 0.0f, 805.0f, -1200.0f + 811.0f, "music/main.mp3", 145000,
         &TForm1::ChangeLevelRight, &TForm1::ChangeLevelLeft},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.location);
        w.click(*t.game);
        ChangeLTimer(*t.game);
        EXPECT_EQ(f.Woods->X(), w.woodsAfterFirstTick);
        EXPECT_EQ(f.Woods->X() - f.BackIm->X(), w.location == 2 ? 817.0f : 805.0f);
        for (int tick = 2; tick <= 199; ++tick) ChangeLTimer(*t.game);
        EXPECT_TRUE(f.ChangeL->Enabled());
        EXPECT_FALSE(f.NewGame->Visible());
        ChangeLTimer(*t.game);  // 200th: the end
        EXPECT_EQ(s.OrcMove, 0);
        EXPECT_EQ(f.BackIm->X(), w.backdrop);
        EXPECT_EQ(f.Woods->X(), w.woods);
        EXPECT_TRUE(f.Woods->Visible());
        EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + w.track);
        EXPECT_EQ(f.MusicLoop->Interval(), w.loop);
        EXPECT_TRUE((f.*w.arrowShown)->Visible());
        EXPECT_FALSE((f.*w.arrowHidden)->Visible());
        EXPECT_TRUE(f.NewGame->Visible() && f.Records->Visible() && f.Exit->Visible());
        EXPECT_FALSE(f.Scroll->Visible());
        EXPECT_EQ(s.RightLeftLast, 1);
        EXPECT_EQ(s.RightLeftMove, 0);
        EXPECT_EQ(s.X_RightH, 11);
        EXPECT_EQ(s.X_LeftH, -65);
        EXPECT_EQ(f.ORC1->Children().back(), f.RightIm);
        EXPECT_FALSE(f.ChangeL->Enabled());
        EXPECT_NEAR(Volume(), 0.802f, 1e-5);
    }
}

TEST_F(Locations, TheLeftArrowTurnsTheOrcLeftForTheWalk) {
    ChangeLevelRightClick(*t.game);
    Transit();
    ChangeLevelLeftClick(*t.game);
    EXPECT_EQ(s.Location, 1);
    EXPECT_EQ(Volume(), 0.8f);  // set again after the 0.802 the last transition left
    EXPECT_EQ(s.OrcMove, -4000);
    EXPECT_FALSE(f.ChangeLevelLeft->Visible());
    EXPECT_EQ(s.RightLeftLast, 2);
    EXPECT_EQ(s.RightLeftMove, 2);
    EXPECT_EQ(s.X_LeftH, -10);
    EXPECT_EQ(s.X_RightH, 65);
    EXPECT_EQ(f.ORC1->Children().back(), f.LeftIm);
    EXPECT_EQ(f.ORC1->Children().front(), f.RightIm);
}

TEST_F(Locations, ARoundAtLocation2KeepsItsSceneryAndEndsWithTheLeftArrow) {
    ChangeLevelRightClick(*t.game);
    Transit();
    // A round as New Game starts it: both arrows hidden, the clock on its last second.
    f.ChangeLevelLeft->SetVisible(false);
    f.ChangeLevelRight->SetVisible(false);
    s.Pause = 0;
    s.gameTime = 1;
    s.Scoree = 0;
    f.Menu->SetEnabled(true);
    t.KeyDown(t.NowMs(), tk::Key::Return);  // closes the round-end box
    MenuTimer(*t.game);
    EXPECT_EQ(s.Pause, 1);
    EXPECT_TRUE(f.ChangeLevelLeft->Visible());
    EXPECT_FALSE(f.ChangeLevelRight->Visible());
    EXPECT_EQ(s.Location, 2);
    EXPECT_EQ(f.BackIm->X(), -1200.0f);
    EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + "music/main2.mp3");
}

TEST_F(Locations, HoveringAnArrowSwapsItsPictureEachTime) {
    tk::Bitmap normal, hot;
    normal.LoadFromFile(dir.File("GUI/ArrowR.png"));
    hot.LoadFromFile(dir.File("GUI/ArrowRC.png"));
    auto pixels = [](const tk::Image* im) { return im->Picture().Data()->argb; };
    struct Arrow {
        tk::Image* TForm1::*arrow;
        void (*enter)(Game&);
        void (*leave)(Game&);
    };
    for (const Arrow& a :
         {Arrow{&TForm1::ChangeLevelRight, ChangeLevelRightMouseEnter, ChangeLevelRightMouseLeave},
          Arrow{&TForm1::ChangeLevelLeft, ChangeLevelLeftMouseEnter, ChangeLevelLeftMouseLeave}}) {
        tk::Image* im = f.*a.arrow;
        for (int round = 0; round < 2; ++round) {
            a.enter(*t.game);
            EXPECT_EQ(pixels(im), hot.Data()->argb) << im->name;
            a.leave(*t.game);
            EXPECT_EQ(pixels(im), normal.Data()->argb) << im->name;
        }
    }
    // The hover picture is read anew each time: a missing file fails and the arrow keeps its own.
    dir.Remove("GUI/ArrowRC.png");
    EXPECT_THROW(ChangeLevelRightMouseEnter(*t.game), tk::Error);
    EXPECT_EQ(pixels(f.ChangeLevelRight), normal.Data()->argb);
}

TEST_F(Locations, TheArrowsAnswerThePointer) {
    // Through the loop: hover and click on the right arrow at (648, 552).
    t.Move(100, 700, 575);
    t.Click(200, 700, 575);
    t.RunUntil(201);
    EXPECT_EQ(s.Location, 2);
    EXPECT_TRUE(f.ChangeL->Enabled());
    t.RunUntil(5000);  // 200 ticks of 10 ms take about 3.1 s at the timers' pace
    EXPECT_EQ(s.OrcMove, 0);
    EXPECT_TRUE(f.ChangeLevelLeft->Visible());
    EXPECT_EQ(f.ChangeL->FireCount(), 200u);
}

TEST_F(Locations, TheMusicLoopRewindsAndSwitchesItsIntervalOnlyWhenItChanges) {
    // From start-up the loop runs at 145000 ms; in location 1 its tick keeps the countdown.
    t.RunUntil(1000);
    const std::int64_t deadline = f.MusicLoop->NextDeadlineUs();
    EXPECT_EQ(deadline, 145000 * 1000);
    MusicLoopTimer(*t.game);
    EXPECT_EQ(f.MusicLoop->NextDeadlineUs(), deadline);
    EXPECT_TRUE(f.MediaPlayer1->Playing());
    EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + "music/main.mp3");

    // Fired during a transition before the midpoint: the new location's interval starts a fresh
    // countdown, the old track plays on, and the switch at the midpoint does not restart it.
    ChangeLevelRightClick(*t.game);
    for (int tick = 0; tick < 50; ++tick) ChangeLTimer(*t.game);
    MusicLoopTimer(*t.game);
    EXPECT_EQ(f.MusicLoop->Interval(), 131000);
    const std::int64_t fresh = f.MusicLoop->NextDeadlineUs();
    EXPECT_EQ(fresh, t.platform.GetClock().NowUs() + 131000 * 1000);
    EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + "music/main.mp3");
    for (int tick = 50; tick < 200; ++tick) ChangeLTimer(*t.game);
    EXPECT_EQ(f.MediaPlayer1->FileName(), dir.Path() + "music/main2.mp3");
    EXPECT_EQ(f.MusicLoop->NextDeadlineUs(), fresh);

    // Without that, the switch itself restarts the countdown from the midpoint.
    ChangeLevelLeftClick(*t.game);
    for (int tick = 0; tick < 100; ++tick) ChangeLTimer(*t.game);
    EXPECT_EQ(f.MusicLoop->Interval(), 145000);
    EXPECT_EQ(f.MusicLoop->NextDeadlineUs(), t.platform.GetClock().NowUs() + 145000 * 1000);
}

}  // namespace
