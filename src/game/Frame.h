#pragma once
// How the game runs. Everything happens on the one thread of the application loop; a handler
// runs to its end before the next event or timer, except where the round-end box waits.
//
// One 64 Hz frame (15.625 ms, the pace every per-tick speed was tuned for):
//   1. Input. Key presses and releases land in the key state, and so do a gamepad's
//      directions and south button (game/PadMenu.h); clicks and hovers, and a pad's highlight
//      in the menu, run the menu's handlers at once (New Game starts a round, an arrow a
//      location transition).
//   2. Movement tick (OnMovementTick): reads the keys, walks and jumps the orc, puts the
//      mouth where the head was, places the body.
//   3. Round tick (OnRoundTick), in a round only: the autumn valley's slide, the spawn
//      countdown and its wave, every item moved and tested against the mouth (a catch is
//      eaten and booked at once), then the tags.
//   4. Round clock (OnRoundClock), once a second: the clock, the difficulty, the plates;
//      at 0 the round ends.
//   5. Animation and chewing ticks, every 100 ms: the walk cycle and the buffs' drain; the
//      head's chewing frames.
//   6. Draw: the scene is composed once, when something changed, at most once a frame.
//
// Due at the same instant, timers fire in the order the window creates them: movement tick,
// animation tick, round clock, round tick, music loop, location transition, chewing tick. So
// the mouth that the round tick tests is the one the movement tick just placed whenever both
// fall due together; a round started between two movement ticks runs its ticks out of phase
// with them, 64 times a second all the same.
//
// The round end runs inside the round clock's handler: it stops the round's timers, clears the
// scene back to the menu, enters the result and writes the table to Records.dat, and then
// opens the modal box with the result. The box runs a nested loop until the player closes it;
// the other enabled timers (movement, animation, chewing, music, and a transition's) keep
// firing meanwhile.
//
// A pause (game/Pause.h) stops the whole frame between two of its steps: input then reaches
// only the pause and sound keys, no timer of the game fires, and step 6 still draws the dimmed
// scene. At the resume every timer's deadlines move on by the pause's length, so the frame
// goes on where it stopped, in the same order, as if no time had passed.
struct Game;

// Connects the window's timers and controls to the handlers below.
void BindHandlers(Game& g);

void OnMovementTick(Game& g);
void OnRoundTick(Game& g);
void OnRoundClock(Game& g);
void OnAnimationTick(Game& g);
void OnChewingTick(Game& g);
void OnMusicLoop(Game& g);
void OnTransitionTick(Game& g);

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
