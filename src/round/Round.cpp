#include "round/Round.h"

void ResetRoundForStart(Round& round) {
    round.score = 0;
    round.phase = Phase::Round;
    round.secondsLeft = kRoundSeconds;
}

void BookCatch(Round& round, const CatchOutcome& outcome) {
    round.secondsLeft += outcome.seconds;
    round.score += outcome.points;
    if (round.secondsLeft < 0) round.secondsLeft = 0;
}

bool ClockTick(Round& round, const Buffs& buffs, FallingItems& items) {
    if (round.Running()) {
        // Slow time holds the clock and the bonus countdown, not the rising difficulty.
        const bool held = buffs.slowTime.HasTimeLeft();
        if (!held) round.secondsLeft -= 1;
        SpawnerSecond(items, held);
    }
    return round.secondsLeft < 1;
}
