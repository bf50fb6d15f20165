#include "game/Clocks.h"

#include "locations/Locations.h"

// In firing order; the intervals are the ones asked for (see Clocks.h for the real pace).
Clocks::Clocks(tk::TimerScheduler& s)
    : movementTick(s, "movementTick", 4, false),
      animationTick(s, "animationTick", 100, true),
      roundClock(s, "roundClock", 1000, true),
      roundTick(s, "roundTick", 5, false),
      musicLoop(s, "musicLoop", kLoopMsMeadow, true),
      locationTransition(s, "locationTransition", 10, false),
      chewingTick(s, "chewingTick", 100, true),
      volumeLabelTimer(s, "volumeLabelTimer", 1500, false) {
    volumeLabelTimer.SetRunsWhilePaused(true);
    // It fires every frame of a round and seldom changes what a resting movement tick reads:
    // its handler wakes that tick when it does.
    roundTick.SetCountsAsOtherWork(false);
}
