#include "round/Round.h"

void ResetRoundForStart(Round& round, tk::Label& scoreLabel, const Texts& texts) {
    scoreLabel.SetText(texts.Score(0));
    round.score = 0;
    round.phase = Phase::Round;
    round.secondsLeft = kRoundSeconds;
}

void BookCatch(Round& round, const CatchOutcome& outcome, tk::Label& scoreLabel,
               const Texts& texts) {
    round.secondsLeft += outcome.seconds;
    round.score += outcome.points;
    scoreLabel.SetText(texts.Score(round.score));
    if (round.secondsLeft < 0) round.secondsLeft = 0;
}

bool ClockTick(Round& round, const Buffs& buffs, FallingItems& items, tk::Label& timeLabel,
               tk::Label& scoreLabel, const Texts& texts) {
    if (round.Running()) {
        // Slow time holds the clock and the bonus countdown, not the rising difficulty.
        const bool held = buffs.slowTime.HasTimeLeft();
        if (!held) round.secondsLeft -= 1;
        SpawnerSecond(items, held);
    }
    timeLabel.SetText(texts.TimeLeft(round.secondsLeft));
    scoreLabel.SetText(texts.Score(round.score));
    return round.secondsLeft < 1;
}
