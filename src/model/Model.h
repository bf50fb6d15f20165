#pragma once
#include "common/Buffs.h"
#include "common/Texts.h"
#include "items/FallingItems.h"
#include "locations/Locations.h"
#include "orc/Orc.h"
#include "records/HighScores.h"
#include "round/Round.h"
#include "tags/Tags.h"
#include "toolkit/Random.h"

// What the game's rules compute on: every part's state, the one random generator and the texts
// the rules write (a tag's gain). No window, picture or font: the game shows it (game/View) and
// sounds it after each step.
struct Model {
    tk::Random rng;  // the one random generator: state 0 at every start, never seeded
    Texts texts;     // every text shown, in the game's language
    Round round;
    Orc orc;
    FallingItems items;
    Tags tags;
    Buffs buffs;
    HighScores records;  // loaded from its file by the game's start-up
    Locations locations;
};

// The rules' part of start-up: in the menu of the meadow, a full clock, the waves and buffs as
// at start-up, the orc standing at its start.
void StartUpModel(Model& m);
// The rules' part of New Game: a fresh round, the orc in its round pose, no items or tags, the
// first bonus drawn (the round's first random draw).
void StartRoundModel(Model& m);
// One round tick: the orc's slide, the spawn countdown (a wave when it runs out), every item
// moved and caught (each catch booked on the round as it is made), the tags. Returns the
// catches in order, for the sounds and the plates.
Catches RoundTick(Model& m);
