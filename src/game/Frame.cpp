#include "game/Frame.h"

#include "common/Actions.h"
#include "common/Texts.h"
#include "game/Game.h"
#include "game/PadMenu.h"
#include "game/Pause.h"
#include "game/Screens.h"
#include "game/Sounds.h"
#include "game/Travel.h"
#include "game/View.h"
#include "menu/Menu.h"
#include "toolkit/Error.h"

namespace {

// The take-off's and the landing's sounds, from the jump phase before and after a tick.
void SoundJump(Game& g, JumpPhase before, double charge) {
    if (before == JumpPhase::Charging && g.orc.jump == JumpPhase::Airborne)
        SoundTakeOff(*g.window.effects, charge);
    if (before == JumpPhase::Airborne && g.orc.jump == JumpPhase::OnGround)
        SoundLanding(*g.window.effects);
}

// Whether the next movement tick would only repeat this one: show the orc as its state says.
// Out of a round that holds while it is not in flight; in a round while it stands on the
// ground, not walking (a landing keeps the walk it took off with for one tick), with no walking
// or jumping key held (peeked at: a tap latched since must be polled by the tick). Until
// another handler or the player's input changes the orc, the keys or the scene.
bool MovementRests(const Game& g) {
    if (!g.round.Running()) return g.orc.jump != JumpPhase::Airborne;
    const tk::Keyboard& keys = g.app.Keys();
    return g.orc.jump == JumpPhase::OnGround && g.orc.walk == Walk::Standing &&
           !keys.PeekHeld(Action::WalkLeft) && !keys.PeekHeld(Action::WalkRight) &&
           !keys.PeekHeld(Action::Jump);
}

}  // namespace

void OnMovementTick(Game& g) {
    const JumpPhase before = g.orc.jump;
    const double charge = g.orc.riseSpeed;
    g.window.BeginUpdate();  // the whole tick reaches the screen as one frame
    MovementTick(g.orc, g.app.Keys(), g.round.Running(), g.buffs);
    ShowModel(g);
    g.window.EndUpdate();
    SoundJump(g, before, charge);
    if (MovementRests(g)) {
        g.clocks.movementTick.SetIdleUntilOtherWork();
        g.orcAtRest = g.orc;
    }
}

void OnAnimationTick(Game& g) {
    StepWalkCycle(g.orc);
    g.buffs.DrainAll();
    ShowGauges(g.buffs, g.window.gauges);
}

void OnRoundClock(Game& g) {
    const std::int32_t before = g.round.secondsLeft;
    const bool over = ClockTick(g.round, g.buffs, g.items);
    ShowTime(g.round, *g.window.timeLabel, g.texts);
    ShowScore(g.round, *g.window.scoreLabel, g.texts);
    if (over) {
        EndRound(g);
    } else if (g.round.secondsLeft < before) {
        SoundClock(*g.window.effects, g.round.secondsLeft);
    }
}

void OnRoundTick(Game& g) {
    g.window.BeginUpdate();  // the whole tick reaches the screen as one frame
    const Catches caught = RoundTick(g);
    if (!caught.empty()) {
        ShowScore(g.round, *g.window.scoreLabel, g.texts);
        for (const Catch& c : caught) SoundCatch(*g.window.effects, c.kind, c.comboRow);
        g.clocks.chewingTick.SetIdle(false);  // a chew to count
    }
    ShowModel(g);
    g.window.EndUpdate();
    // Its firing leaves a resting movement tick resting (see Clocks): the scene is shown as
    // it now is, so only a change to the orc (the autumn slide, a catch) makes the next
    // movement tick differ from the last.
    if (g.clocks.movementTick.Idle() && !SameOrc(g.orc, g.orcAtRest))
        g.clocks.movementTick.SetIdle(false);
}

void OnMusicLoop(Game& g) {
    MusicLoopTick(g);
}

void OnTransitionTick(Game& g) {
    if (TransitionTick(g)) g.clocks.locationTransition.SetEnabled(false);
    ShowModel(g);
}

void OnChewingTick(Game& g) {
    // Between chews the tick only holds the resting frames, once they are set (by the tick after
    // the one that ended a chew): it rests until the next catch.
    const bool resting = !g.orc.eating;
    ChewingTick(g.orc);
    if (resting) g.clocks.chewingTick.SetIdle(true);
}

void StartRound(Game& g) {
    GameWindow& w = g.window;
    w.arrowToMeadow->SetVisible(false);
    w.arrowToAutumn->SetVisible(false);
    g.clocks.roundClock.SetEnabled(true);
    w.scoreLabel->SetVisible(true);
    w.timeLabel->SetVisible(true);
    StartRoundModel(g);
    ShowScore(g.round, *w.scoreLabel, g.texts);
    w.newGameButton->SetEnabled(false);
    ClearPadHighlight(g);
    HideMenu(w);
    g.clocks.roundTick.SetEnabled(true);
    ShowModel(g);
}

void EndRound(Game& g) {
    ReturnToMenu(g);
    RecordResult(g);
}

void LeaveRound(Game& g) {
    if (!g.round.Running()) return;
    ResumeRound(g);  // closes the pause's screens too
    ReturnToMenu(g);
}

void ReturnToMenu(Game& g) {
    GameWindow& w = g.window;
    w.effects->StopAll();  // the round's sounds end with it
    g.buffs.SetAll(kBuffOffAfterRound);
    g.clocks.roundClock.SetEnabled(false);
    g.clocks.roundTick.SetEnabled(false);
    DestroyAllItems(g.items);
    DestroyAllTags(g.tags);
    w.timeLabel->SetVisible(false);
    w.scoreLabel->SetVisible(false);
    ShowMenu(w, g.locations.current);
    g.round.phase = Phase::Menu;
    ResetOrcForMenu(g.orc);  // its height is left alone: a jump under way finishes
    ShowModel(g);            // before the result's box, which draws the scene while it waits
}

void RecordResult(Game& g) {
    GameWindow& w = g.window;
    // Saved before the box is shown: a game ended while the box is open (a signal, the display
    // gone) has kept the result all the same, and the place shown is the one the file holds.
    std::string failure;
    const std::int32_t place = KeepResult(g.records, g.round.score, failure, g.settings.playerName);
    SoundResult(*w.effects, place > 0);
    if (place > 0) {
        w.recordsScroll->SetVisible(true);
        g.app.ShowMessage(g.texts.RoundEndWithPlace(g.round.score, place));
    } else {
        g.app.ShowMessage(g.texts.RoundEnd(g.round.score));
    }
    FillList(g.records, *w.recordsList, place);
    if (!failure.empty()) throw tk::Error(failure);
}

void BindHandlers(Game& g) {
    GameWindow& w = g.window;
    auto bind = [&g](void (*h)(Game&)) { return [&g, h] { h(g); }; };
    auto button = [&g](tk::Rect* b, MenuButton which, void (*click)(Game&)) {
        b->OnClick = [&g, click] {
            SoundClick(*g.window.effects);
            click(g);
        };
        b->OnMouseEnter = [&g, b, which] { ShowButtonHot(*b, g.folder, g.texts, which, true); };
        b->OnMouseLeave = [&g, b, which] { ShowButtonHot(*b, g.folder, g.texts, which, false); };
    };
    button(w.newGameButton, MenuButton::NewGame, StartRound);
    button(w.exitButton, MenuButton::Exit,
           [](Game& game) { game.app.Terminate(); });  // nothing saved
    button(w.recordsButton, MenuButton::Records,
           [](Game& game) { ToggleRecordsScroll(game.window); });
    button(w.optionsButton, MenuButton::Options,
           [](Game& game) { OpenPanel(game, Panel::Options); });
    button(w.helpButton, MenuButton::Help, [](Game& game) { OpenPanel(game, Panel::Help); });
    auto arrow = [&g](tk::Image* a, Location to) {
        a->OnClick = [&g, to] {
            SoundClick(*g.window.effects);
            StartTransition(g, to);
            g.clocks.locationTransition.SetEnabled(true);
            ShowModel(g);
        };
        a->OnMouseEnter = [&g, a] { ShowArrowHot(*a, g.folder, true); };
        a->OnMouseLeave = [&g, a] { ShowArrowHot(*a, g.folder, false); };
    };
    arrow(w.arrowToAutumn, Location::Autumn);
    arrow(w.arrowToMeadow, Location::Meadow);

    Clocks& c = g.clocks;
    c.movementTick.OnTimer = bind(OnMovementTick);
    c.animationTick.OnTimer = bind(OnAnimationTick);
    c.roundClock.OnTimer = bind(OnRoundClock);
    c.roundTick.OnTimer = bind(OnRoundTick);
    c.musicLoop.OnTimer = bind(OnMusicLoop);
    c.locationTransition.OnTimer = bind(OnTransitionTick);
    c.chewingTick.OnTimer = bind(OnChewingTick);
    c.volumeLabelTimer.OnTimer = bind(OnVolumeLabelTimer);
    g.app.OnInput = [&g](const tk::Event& ev) {
        return OnPanelInput(g, ev) || OnPadMenuInput(g, ev) || OnPlayerInput(g, ev);
    };
}
