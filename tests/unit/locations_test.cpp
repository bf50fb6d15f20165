// Locations and music: the arrows, the 200-tick transition with its fade and track switch, the
// woods, the music loop, and a round played at location 2.
#include "locations/Locations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestGame.h"
#include "common/GameInfo.h"
#include "game/Frame.h"
#include "toolkit/Error.h"

namespace {

struct Locations : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    Game& s = t.g();
    GameWindow& f = t.window();
    void SetUp() override { t.Start(); }

    float Volume() const { return f.music->Volume(); }
    // The whole transition after a click: 200 ticks.
    void Transit() {
        for (int tick = 0; tick < 200; ++tick) OnTransitionTick(*t.game);
    }
};

// One fade step as the player keeps it: the current volume plus the step, in single precision.
float Step(float v, double d) {
    return static_cast<float>(static_cast<double>(v) + d);
}

TEST_F(Locations, TheRightArrowStartsTheWayToLocation2) {
    f.recordsScroll->SetVisible(true);
    f.arrowToAutumn->OnClick();
    EXPECT_EQ(s.locations.current, Location::Autumn);
    EXPECT_EQ(Volume(), 0.8f);
    EXPECT_EQ(s.locations.transitionLeft, 4000);
    for (tk::Control* c :
         {static_cast<tk::Control*>(f.arrowToAutumn), static_cast<tk::Control*>(f.newGameButton),
          static_cast<tk::Control*>(f.recordsScroll), static_cast<tk::Control*>(f.recordsButton),
          static_cast<tk::Control*>(f.exitButton)})
        EXPECT_FALSE(c->Visible()) << c->name;
    EXPECT_EQ(s.orc.facing, Facing::Right);
    EXPECT_EQ(s.orc.walk, Walk::Right);
    EXPECT_EQ(s.orc.rightHandX, 11);
    EXPECT_EQ(s.orc.leftHandX, -65);
    EXPECT_EQ(f.orc.group->Children().back(), f.orc.rightHand);
    EXPECT_EQ(f.orc.group->Children().front(), f.orc.leftHand);
    EXPECT_TRUE(s.clocks.locationTransition.Enabled());
    EXPECT_TRUE(f.woods->Visible());
}

TEST_F(Locations, TheTransitionFadesSwitchesTheTrackOnItsHundredthTickAndFadesUp) {
    f.arrowToAutumn->OnClick();
    float want = 0.8f;
    for (int tick = 1; tick <= 99; ++tick) {
        OnTransitionTick(*t.game);
        want = Step(want, -0.002);
        ASSERT_EQ(Volume(), want) << tick;
    }
    EXPECT_NEAR(Volume(), 0.602f, 1e-5);
    EXPECT_EQ(f.music->FileName(), dir.Path() + "music/main.mp3");
    EXPECT_EQ(s.clocks.musicLoop.Interval(), 145000);

    OnTransitionTick(*t.game);  // 100th
    EXPECT_EQ(s.locations.transitionLeft, 2000);
    EXPECT_EQ(f.music->FileName(), dir.Path() + "music/main2.mp3");
    EXPECT_TRUE(f.music->Playing());
    EXPECT_EQ(Volume(), Step(0.6f, 0.002));  // the switch tick adds its step too
    EXPECT_EQ(s.clocks.musicLoop.Interval(), 131000);

    want = Volume();
    for (int tick = 101; tick <= 200; ++tick) {
        OnTransitionTick(*t.game);
        want = Step(want, 0.002);
        ASSERT_EQ(Volume(), want) << tick;
    }
    EXPECT_NEAR(Volume(), 0.802f, 1e-5);
    EXPECT_FALSE(s.clocks.locationTransition.Enabled());
}

TEST_F(Locations, BothWaysScrollTheBackdropAndTheWoodsAndReturnToTheMenu) {
    struct Way {
        tk::Image* GameWindow::*arrow;  // clicked
        std::int32_t location;
        float backdrop;
        float woods;
        float woodsAfterFirstTick;  // Woods lags the backdrop by one tick
        const char* track;
        int loop;
        tk::Image* GameWindow::*arrowShown;
        tk::Image* GameWindow::*arrowHidden;
    };
    const Way ways[] = {
        {&GameWindow::arrowToAutumn, 2, -1200.0f, -383.0f, 811.0f, "music/main2.mp3", 131000,
         &GameWindow::arrowToMeadow, &GameWindow::arrowToAutumn},
        {&GameWindow::arrowToMeadow, 1, 0.0f, 805.0f, -1200.0f + 811.0f, "music/main.mp3", 145000,
         &GameWindow::arrowToAutumn, &GameWindow::arrowToMeadow},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.location);
        (f.*w.arrow)->OnClick();
        OnTransitionTick(*t.game);
        EXPECT_EQ(f.woods->X(), w.woodsAfterFirstTick);
        EXPECT_EQ(f.woods->X() - f.backdrop->X(), w.location == 2 ? 817.0f : 805.0f);
        for (int tick = 2; tick <= 199; ++tick) OnTransitionTick(*t.game);
        EXPECT_TRUE(s.clocks.locationTransition.Enabled());
        EXPECT_FALSE(f.newGameButton->Visible());
        OnTransitionTick(*t.game);  // 200th: the end
        EXPECT_EQ(s.locations.transitionLeft, 0);
        EXPECT_EQ(f.backdrop->X(), w.backdrop);
        EXPECT_EQ(f.woods->X(), w.woods);
        EXPECT_TRUE(f.woods->Visible());
        EXPECT_EQ(f.music->FileName(), dir.Path() + w.track);
        EXPECT_EQ(s.clocks.musicLoop.Interval(), w.loop);
        EXPECT_TRUE((f.*w.arrowShown)->Visible());
        EXPECT_FALSE((f.*w.arrowHidden)->Visible());
        EXPECT_TRUE(f.newGameButton->Visible() && f.recordsButton->Visible() &&
                    f.exitButton->Visible());
        EXPECT_FALSE(f.recordsScroll->Visible());
        EXPECT_EQ(s.orc.facing, Facing::Right);
        EXPECT_EQ(s.orc.walk, Walk::Standing);
        EXPECT_EQ(s.orc.rightHandX, 11);
        EXPECT_EQ(s.orc.leftHandX, -65);
        EXPECT_EQ(f.orc.group->Children().back(), f.orc.rightHand);
        EXPECT_FALSE(s.clocks.locationTransition.Enabled());
        EXPECT_NEAR(Volume(), 0.802f, 1e-5);
    }
}

TEST_F(Locations, TheLeftArrowTurnsTheOrcLeftForTheWalk) {
    f.arrowToAutumn->OnClick();
    Transit();
    f.arrowToMeadow->OnClick();
    EXPECT_EQ(s.locations.current, Location::Meadow);
    EXPECT_EQ(Volume(), 0.8f);  // set again after the 0.802 the last transition left
    EXPECT_EQ(s.locations.transitionLeft, -4000);
    EXPECT_FALSE(f.arrowToMeadow->Visible());
    EXPECT_EQ(s.orc.facing, Facing::Left);
    EXPECT_EQ(s.orc.walk, Walk::Left);
    EXPECT_EQ(s.orc.leftHandX, -10);
    EXPECT_EQ(s.orc.rightHandX, 65);
    EXPECT_EQ(f.orc.group->Children().back(), f.orc.leftHand);
    EXPECT_EQ(f.orc.group->Children().front(), f.orc.rightHand);
}

TEST_F(Locations, ARoundAtLocation2KeepsItsSceneryAndEndsWithTheLeftArrow) {
    f.arrowToAutumn->OnClick();
    Transit();
    // A round as New Game starts it: both arrows hidden, the clock on its last second.
    f.arrowToMeadow->SetVisible(false);
    f.arrowToAutumn->SetVisible(false);
    s.round.phase = Phase::Round;
    s.round.secondsLeft = 1;
    s.round.score = 0;
    s.clocks.roundClock.SetEnabled(true);
    t.KeyDown(t.NowMs(), Action::Confirm);  // closes the round-end box
    OnRoundClock(*t.game);
    EXPECT_EQ(s.round.phase, Phase::Menu);
    EXPECT_TRUE(f.arrowToMeadow->Visible());
    EXPECT_FALSE(f.arrowToAutumn->Visible());
    EXPECT_EQ(s.locations.current, Location::Autumn);
    EXPECT_EQ(f.backdrop->X(), -1200.0f);
    EXPECT_EQ(f.music->FileName(), dir.Path() + "music/main2.mp3");
}

TEST_F(Locations, HoveringAnArrowSwapsItsPictureEachTime) {
    tk::Bitmap normal, hot;
    normal.LoadFromFile(dir.File("GUI/ArrowR.png"));
    hot.LoadFromFile(dir.File("GUI/ArrowRC.png"));
    auto pixels = [](const tk::Image* im) { return im->Picture().Data()->argb; };
    struct Arrow {
        tk::Image* GameWindow::*arrow;
    };
    for (const Arrow& a : {Arrow{&GameWindow::arrowToAutumn}, Arrow{&GameWindow::arrowToMeadow}}) {
        tk::Image* im = f.*a.arrow;
        for (int round = 0; round < 2; ++round) {
            im->OnMouseEnter();
            EXPECT_EQ(pixels(im), hot.Data()->argb) << im->name;
            im->OnMouseLeave();
            EXPECT_EQ(pixels(im), normal.Data()->argb) << im->name;
        }
    }
    // The hover picture is read anew each time: a missing file fails and the arrow keeps its own.
    dir.Remove("GUI/ArrowRC.png");
    EXPECT_THROW(f.arrowToAutumn->OnMouseEnter(), tk::Error);
    EXPECT_EQ(pixels(f.arrowToAutumn), normal.Data()->argb);
}

TEST_F(Locations, TheArrowsAnswerThePointer) {
    // Through the loop: hover and click on the right arrow at (648, 552).
    t.Move(100, 700, 575);
    t.Click(200, 700, 575);
    t.RunUntil(201);
    EXPECT_EQ(s.locations.current, Location::Autumn);
    EXPECT_TRUE(s.clocks.locationTransition.Enabled());
    t.RunUntil(5000);  // 200 ticks, asked at 10 ms but fired every 15.625 ms: 3.125 s
    EXPECT_EQ(s.locations.transitionLeft, 0);
    EXPECT_TRUE(f.arrowToMeadow->Visible());
    EXPECT_EQ(s.clocks.locationTransition.FireCount(), 200u);
}

TEST_F(Locations, TheMusicLoopRewindsAndSwitchesItsIntervalOnlyWhenItChanges) {
    // From start-up the loop runs at 145000 ms; in location 1 its tick keeps the countdown.
    t.RunUntil(1000);
    const std::int64_t deadline = s.clocks.musicLoop.NextDeadlineUs();
    EXPECT_EQ(deadline, 145000 * 1000);
    OnMusicLoop(*t.game);
    EXPECT_EQ(s.clocks.musicLoop.NextDeadlineUs(), deadline);
    EXPECT_TRUE(f.music->Playing());
    EXPECT_EQ(f.music->FileName(), dir.Path() + "music/main.mp3");

    // Fired during a transition before the midpoint: the new location's interval starts a fresh
    // countdown, the old track plays on, and the switch at the midpoint does not restart it.
    f.arrowToAutumn->OnClick();
    for (int tick = 0; tick < 50; ++tick) OnTransitionTick(*t.game);
    OnMusicLoop(*t.game);
    EXPECT_EQ(s.clocks.musicLoop.Interval(), 131000);
    const std::int64_t fresh = s.clocks.musicLoop.NextDeadlineUs();
    EXPECT_EQ(fresh, t.platform.GetClock().NowUs() + 131000 * 1000);
    EXPECT_EQ(f.music->FileName(), dir.Path() + "music/main.mp3");
    for (int tick = 50; tick < 200; ++tick) OnTransitionTick(*t.game);
    EXPECT_EQ(f.music->FileName(), dir.Path() + "music/main2.mp3");
    EXPECT_EQ(s.clocks.musicLoop.NextDeadlineUs(), fresh);

    // Without that, the switch itself restarts the countdown from the midpoint.
    f.arrowToMeadow->OnClick();
    for (int tick = 0; tick < 100; ++tick) OnTransitionTick(*t.game);
    EXPECT_EQ(s.clocks.musicLoop.Interval(), 145000);
    EXPECT_EQ(s.clocks.musicLoop.NextDeadlineUs(), t.platform.GetClock().NowUs() + 145000 * 1000);
}

}  // namespace
