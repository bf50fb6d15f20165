#pragma once
#include "toolkit/Timer.h"

// The game's clocks, created in the order they fire when due at the same instant (the tie-break
// for equal deadlines): so whenever the movement tick and the round tick fall due together, the
// round tick tests the mouth the movement tick has just placed. A round started between two
// movement ticks runs its ticks on a grid of its own, out of phase with them.
//
// An interval is what is asked for. Nothing fires more often than every 15.625 ms
// (tk::kTimerResolutionUs, 64 Hz): the 4, 5 and 10 ms clocks all tick at that pace, which every
// per-tick speed of the game was tuned for.
struct Clocks {
    explicit Clocks(tk::TimerScheduler& scheduler);

    // Asks 4 ms, ticks every 15.625 ms; on from the end of start-up: the keys, walking,
    // jumping, the mouth, the body.
    tk::Timer movementTick;
    // 100 ms, always on: the walk cycle, the buffs' drain and the gauges.
    tk::Timer animationTick;
    // 1000 ms: seconds left, the waves' pace, the plates, the round end. On from start-up, off
    // from a round's end until the next round starts.
    tk::Timer roundClock;
    // Asks 5 ms, ticks every 15.625 ms, in a round only: the autumn slide, the waves, the falling
    // items and their catches, the tags. Its firing is no other work to a resting movement
    // tick: it wakes that tick itself when it changed the orc.
    tk::Timer roundTick;
    // The playing track's length (Locations' kLoopMsMeadow at start): rewinds it.
    tk::Timer musicLoop;
    // Asks 10 ms, ticks every 15.625 ms, while the backdrop scrolls to the other location:
    // 200 ticks, 3.125 s.
    tk::Timer locationTransition;
    // 100 ms, always on: the head's chewing frames.
    tk::Timer chewingTick;
    // 1500 ms, also while paused, on while the volume label shows: hides it again.
    tk::Timer volumeLabelTimer;
};
