#pragma once
struct Game;

// The movement tick (MoveTimer): keys, walking, jumping, the mouth, then the body update.
void MoveTimerTimer(Game& g);
// First step of every round tick: location 2 drives and coasting (does nothing in location 1).
void Location2Inertia(Game& g);
// The two facing presets.
void WalkLeftPreset(Game& g);
void WalkRightPreset(Game& g);
// The menu pose: the walk-right preset, standing (round end, end of a location change).
void StandRightPreset(Game& g);
