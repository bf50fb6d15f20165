#pragma once
// The game's handlers, one per clock of game/Clocks.h (which fire in the order listed there
// when due at once); each names its steps in order. Input (keys, pads, clicks, hovers) runs its
// handlers as it comes, between clock ticks; the scene is drawn at most once a loop pass, when
// something changed. The round end's box runs a nested loop inside OnRoundClock, the other
// enabled clocks firing meanwhile. A pause (game/Pause.h) stops every clock between two ticks
// and at the resume moves their deadlines on by its length.
struct Game;

// Connects the clocks and the window's controls to the handlers below.
void BindHandlers(Game& g);

// In the clocks' firing order.
void OnMovementTick(Game& g);    // the keys walk and jump the orc, the mouth, the body; sounds
void OnAnimationTick(Game& g);   // the walk cycle, the buffs' drain, the gauges
void OnRoundClock(Game& g);      // a second of the round, its plates; the round end at 0
void OnRoundTick(Game& g);       // the round's rules (RoundTick), then its plates and sounds
void OnMusicLoop(Game& g);       // the track from its start
void OnTransitionTick(Game& g);  // a step of the scroll to the other location
void OnChewingTick(Game& g);     // the head's chewing frames

// A round starts (New Game). The round's first random draw is the bonus countdown; every
// later draw follows from it.
void StartRound(Game& g);
// The round is over: back to the menu, then the result.
void EndRound(Game& g);
// The player leaves a round before its end (from the pause menu): back to the menu as at the
// round's end, but no result is entered and Records.dat is not written.
void LeaveRound(Game& g);
// What a round's end and leaving a round share: the round's timers, items and tags go, the
// menu comes back.
void ReturnToMenu(Game& g);
// The result: entered in the table where it beats a place and saved (KeepResult), then shown
// in the modal box, the list refilled, and a failed save reported.
void RecordResult(Game& g);
