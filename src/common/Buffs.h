#pragma once
#include <initializer_list>

// How long a caught bonus's buff runs, in seconds: a second catch restarts it from here.
inline constexpr double kBuffSeconds = 10.0;
// What one animation tick (100 ms) drains, in seconds.
inline constexpr double kBuffDrainPerTick = 0.1;
// A buff's level while it is off: at start-up, and from a round's end (about where a drained
// buff comes to rest).
inline constexpr double kBuffOffAtStartUp = -1.0;
inline constexpr double kBuffOffAfterRound = -0.1;

// A timed effect of a bonus. Its level counts down in seconds; a caught bonus sets it to
// kBuffSeconds whatever it held.
struct Buff {
    double level = 0.0;  // seconds; below 0 when off

    // In force: the level is 0 or more. This is the test everything but the round clock uses.
    bool Running() const { return level >= 0; }
    // Time left to drain: the level is above 0. The round clock stands still only then, and
    // only such a level drains (so a level of exactly 0 is running but holds no clock).
    bool HasTimeLeft() const { return level > 0.0; }
    void Start() { level = kBuffSeconds; }
    // One animation tick (100 ms): 0.1 less while there is time left. From 10.0 the level stays
    // above 0 for 100 ticks (a tiny remainder is left after the 100th) and is about -0.1 after
    // the 101st, where it rests.
    void Drain() {
        if (level > 0) level = level - kBuffDrainPerTick;
    }
};

// The five buffs. The sixth bonus (ten more seconds) acts at once and has no buff.
struct Buffs {
    Buff slowTime;      // items fall slower, waves come five times slower, the clock stops
    Buff pointsToTime;  // food gives seconds instead of points
    Buff doubleSpeed;   // every walking step is taken twice
    Buff magnet;        // straight-falling items drift towards the orc
    Buff sponge;        // straight-falling food bounces back up from the ground

    void DrainAll() {
        for (Buff* b : {&slowTime, &pointsToTime, &doubleSpeed, &magnet, &sponge}) b->Drain();
    }
    // Every buff off, at the given (negative) level.
    void SetAll(double level) {
        for (Buff* b : {&slowTime, &pointsToTime, &doubleSpeed, &magnet, &sponge}) b->level = level;
    }
};
