// Locations and music: the arrows, the 200-tick transition with its fade and track switch, the
// woods, the music loop, and a round played at location 2.
#include "locations/Locations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "appinfo/GameInfo.h"
#include "game/Frame.h"
#include "round_fixture.h"
#include "toolkit/Error.h"

namespace {

struct Locations : StartedGame {
    float Volume() { return w().music->Volume(); }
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
    w().recordsScroll->SetVisible(true);
    w().arrowToAutumn->OnClick();
    EXPECT_EQ(g().locations.current, Location::Autumn);
    EXPECT_EQ(Volume(), 0.8f);
    EXPECT_EQ(g().locations.transitionLeft, 4000);
    for (tk::Control* c :
         {static_cast<tk::Control*>(w().arrowToAutumn),
          static_cast<tk::Control*>(w().newGameButton),
          static_cast<tk::Control*>(w().recordsScroll),
          static_cast<tk::Control*>(w().recordsButton), static_cast<tk::Control*>(w().exitButton)})
        EXPECT_FALSE(c->Visible()) << c->name;
    EXPECT_EQ(g().orc.facing, Facing::Right);
    EXPECT_EQ(g().orc.walk, Walk::Right);
    EXPECT_EQ(g().orc.rightHandX, 11);
    EXPECT_EQ(g().orc.leftHandX, -65);
    EXPECT_EQ(w().orc.group->Children().back(), w().orc.rightHand);
    EXPECT_EQ(w().orc.group->Children().front(), w().orc.leftHand);
    EXPECT_TRUE(g().clocks.locationTransition.Enabled());
    EXPECT_TRUE(w().woods->Visible());
}

TEST_F(Locations, TheTransitionFadesSwitchesTheTrackOnItsHundredthTickAndFadesUp) {
    w().arrowToAutumn->OnClick();
    float want = 0.8f;
    for (int tick = 1; tick <= 99; ++tick) {
        OnTransitionTick(*t.game);
        want = Step(want, -0.002);
        ASSERT_EQ(Volume(), want) << tick;
    }
    EXPECT_NEAR(Volume(), 0.602f, 1e-5);
    EXPECT_EQ(w().music->FileName(), dir.Path() + "music/main.mp3");
    EXPECT_EQ(g().clocks.musicLoop.Interval(), 145000);

    OnTransitionTick(*t.game);  // 100th
    EXPECT_EQ(g().locations.transitionLeft, 2000);
    EXPECT_EQ(w().music->FileName(), dir.Path() + "music/main2.mp3");
    EXPECT_TRUE(w().music->Playing());
    EXPECT_EQ(Volume(), Step(0.6f, 0.002));  // the switch tick adds its step too
    EXPECT_EQ(g().clocks.musicLoop.Interval(), 131000);

    want = Volume();
    for (int tick = 101; tick <= 200; ++tick) {
        OnTransitionTick(*t.game);
        want = Step(want, 0.002);
        ASSERT_EQ(Volume(), want) << tick;
    }
    EXPECT_NEAR(Volume(), 0.802f, 1e-5);
    EXPECT_FALSE(g().clocks.locationTransition.Enabled());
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
    for (const Way& way : ways) {
        SCOPED_TRACE(way.location);
        (w().*way.arrow)->OnClick();
        OnTransitionTick(*t.game);
        EXPECT_EQ(w().woods->X(), way.woodsAfterFirstTick);
        EXPECT_EQ(w().woods->X() - w().backdrop->X(), way.location == 2 ? 817.0f : 805.0f);
        for (int tick = 2; tick <= 199; ++tick) OnTransitionTick(*t.game);
        EXPECT_TRUE(g().clocks.locationTransition.Enabled());
        EXPECT_FALSE(w().newGameButton->Visible());
        OnTransitionTick(*t.game);  // 200th: the end
        EXPECT_EQ(g().locations.transitionLeft, 0);
        EXPECT_EQ(w().backdrop->X(), way.backdrop);
        EXPECT_EQ(w().woods->X(), way.woods);
        EXPECT_TRUE(w().woods->Visible());
        EXPECT_EQ(w().music->FileName(), dir.Path() + way.track);
        EXPECT_EQ(g().clocks.musicLoop.Interval(), way.loop);
        EXPECT_TRUE((w().*way.arrowShown)->Visible());
        EXPECT_FALSE((w().*way.arrowHidden)->Visible());
        EXPECT_TRUE(w().newGameButton->Visible() && w().recordsButton->Visible() &&
                    w().exitButton->Visible());
        EXPECT_FALSE(w().recordsScroll->Visible());
        EXPECT_EQ(g().orc.facing, Facing::Right);
        EXPECT_EQ(g().orc.walk, Walk::Standing);
        EXPECT_EQ(g().orc.rightHandX, 11);
        EXPECT_EQ(g().orc.leftHandX, -65);
        EXPECT_EQ(w().orc.group->Children().back(), w().orc.rightHand);
        EXPECT_FALSE(g().clocks.locationTransition.Enabled());
        EXPECT_NEAR(Volume(), 0.802f, 1e-5);
    }
}

TEST_F(Locations, TheLeftArrowTurnsTheOrcLeftForTheWalk) {
    w().arrowToAutumn->OnClick();
    Transit();
    w().arrowToMeadow->OnClick();
    EXPECT_EQ(g().locations.current, Location::Meadow);
    EXPECT_EQ(Volume(), 0.8f);  // set again after the 0.802 the last transition left
    EXPECT_EQ(g().locations.transitionLeft, -4000);
    EXPECT_FALSE(w().arrowToMeadow->Visible());
    EXPECT_EQ(g().orc.facing, Facing::Left);
    EXPECT_EQ(g().orc.walk, Walk::Left);
    EXPECT_EQ(g().orc.leftHandX, -10);
    EXPECT_EQ(g().orc.rightHandX, 65);
    EXPECT_EQ(w().orc.group->Children().back(), w().orc.leftHand);
    EXPECT_EQ(w().orc.group->Children().front(), w().orc.rightHand);
}

TEST_F(Locations, ARoundAtLocation2KeepsItsSceneryAndEndsWithTheLeftArrow) {
    w().arrowToAutumn->OnClick();
    Transit();
    // A round as New Game starts it: both arrows hidden, the clock on its last second.
    w().arrowToMeadow->SetVisible(false);
    w().arrowToAutumn->SetVisible(false);
    g().round.phase = Phase::Round;
    g().round.secondsLeft = 1;
    g().round.score = 0;
    g().clocks.roundClock.SetEnabled(true);
    t.KeyDown(t.NowMs(), Action::Confirm);  // closes the round-end box
    OnRoundClock(*t.game);
    EXPECT_EQ(g().round.phase, Phase::Menu);
    EXPECT_TRUE(w().arrowToMeadow->Visible());
    EXPECT_FALSE(w().arrowToAutumn->Visible());
    EXPECT_EQ(g().locations.current, Location::Autumn);
    EXPECT_EQ(w().backdrop->X(), -1200.0f);
    EXPECT_EQ(w().music->FileName(), dir.Path() + "music/main2.mp3");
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
        tk::Image* im = w().*a.arrow;
        for (int round = 0; round < 2; ++round) {
            im->OnMouseEnter();
            EXPECT_EQ(pixels(im), hot.Data()->argb) << im->name;
            im->OnMouseLeave();
            EXPECT_EQ(pixels(im), normal.Data()->argb) << im->name;
        }
    }
    // The hover picture is read anew each time: a missing file fails and the arrow keeps its own.
    dir.Remove("GUI/ArrowRC.png");
    EXPECT_THROW(w().arrowToAutumn->OnMouseEnter(), tk::Error);
    EXPECT_EQ(pixels(w().arrowToAutumn), normal.Data()->argb);
}

TEST_F(Locations, TheArrowsAnswerThePointer) {
    // Through the loop: hover and click on the right arrow at (648, 552).
    t.Move(100, 700, 575);
    t.Click(200, 700, 575);
    t.RunUntil(201);
    EXPECT_EQ(g().locations.current, Location::Autumn);
    EXPECT_TRUE(g().clocks.locationTransition.Enabled());
    t.RunUntil(5000);  // 200 ticks, asked at 10 ms but fired every 15.625 ms: 3.125 s
    EXPECT_EQ(g().locations.transitionLeft, 0);
    EXPECT_TRUE(w().arrowToMeadow->Visible());
    EXPECT_EQ(g().clocks.locationTransition.FireCount(), 200u);
}

TEST_F(Locations, TheMusicLoopRewindsAndSwitchesItsIntervalOnlyWhenItChanges) {
    // From start-up the loop runs at 145000 ms; in location 1 its tick keeps the countdown.
    t.RunUntil(1000);
    const std::int64_t deadline = g().clocks.musicLoop.NextDeadlineUs();
    EXPECT_EQ(deadline, 145000 * 1000);
    OnMusicLoop(*t.game);
    EXPECT_EQ(g().clocks.musicLoop.NextDeadlineUs(), deadline);
    EXPECT_TRUE(w().music->Playing());
    EXPECT_EQ(w().music->FileName(), dir.Path() + "music/main.mp3");

    // Fired during a transition before the midpoint: the new location's interval starts a fresh
    // countdown, the old track plays on, and the switch at the midpoint does not restart it.
    w().arrowToAutumn->OnClick();
    for (int tick = 0; tick < 50; ++tick) OnTransitionTick(*t.game);
    OnMusicLoop(*t.game);
    EXPECT_EQ(g().clocks.musicLoop.Interval(), 131000);
    const std::int64_t fresh = g().clocks.musicLoop.NextDeadlineUs();
    EXPECT_EQ(fresh, t.platform.GetClock().NowUs() + 131000 * 1000);
    EXPECT_EQ(w().music->FileName(), dir.Path() + "music/main.mp3");
    for (int tick = 50; tick < 200; ++tick) OnTransitionTick(*t.game);
    EXPECT_EQ(w().music->FileName(), dir.Path() + "music/main2.mp3");
    EXPECT_EQ(g().clocks.musicLoop.NextDeadlineUs(), fresh);

    // Without that, the switch itself restarts the countdown from the midpoint.
    w().arrowToMeadow->OnClick();
    for (int tick = 0; tick < 100; ++tick) OnTransitionTick(*t.game);
    EXPECT_EQ(g().clocks.musicLoop.Interval(), 145000);
    EXPECT_EQ(g().clocks.musicLoop.NextDeadlineUs(), t.platform.GetClock().NowUs() + 145000 * 1000);
}

}  // namespace
