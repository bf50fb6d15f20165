#include "model/Model.h"

void StartUpModel(Model& m) {
    m.locations.current = Location::Meadow;
    m.round.secondsLeft = kRoundSeconds;
    ResetWaves(m.items);
    m.round.phase = Phase::Menu;
    SetUpOrc(m.orc);
    m.buffs.SetAll(kBuffOffAtStartUp);
}

void StartRoundModel(Model& m) {
    ResetRoundForStart(m.round);
    ResetOrcForRound(m.orc);
    ResetItemsForRound(m.items, m.rng);
    DestroyAllTags(m.tags);  // the previous round's end destroyed them already
}

Catches RoundTick(Model& m) {
    CoastOrSlide(m.orc, m.locations.current);
    CountDownToWave(m.items, m.buffs, m.rng);
    Catches caught =
        MoveAndCatchItems(m.items, m.orc, m.tags, m.buffs, m.locations.current, m.rng, m.texts);
    // Nothing in the items' tick reads the round, so booking after it books as the catches came.
    for (const Catch& c : caught) BookCatch(m.round, c.outcome);
    UpdateTags(m.tags);
    return caught;
}
