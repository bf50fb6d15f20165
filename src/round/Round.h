#pragma once
#include <cstdint>

#include "common/Buffs.h"
#include "common/Kinds.h"
#include "common/Texts.h"
#include "items/FallingItems.h"

// A round's length on its clock, in seconds, before bonuses and penalties change it.
inline constexpr std::int32_t kRoundSeconds = 120;

// The round: whether one runs, its clock and its score.
struct Round {
    Phase phase = Phase::Round;    // the game starts in the menu (see start-up)
    std::int32_t secondsLeft = 0;  // on the clock
    std::int32_t score = 0;        // of the running round, or of the last one in the menu

    bool Running() const { return phase == Phase::Round; }
};

// A round starts: kRoundSeconds on the clock, no points.
void ResetRoundForStart(Round& round);
// Books what a catch earned; the clock never goes below 0 from a catch.
void BookCatch(Round& round, const CatchOutcome& outcome);
// One second of the round clock: the clock runs unless slow time holds it, and the spawner is
// told a second has gone (SpawnerSecond). True when the round is over.
bool ClockTick(Round& round, const Buffs& buffs, FallingItems& items);
