#pragma once
struct Game;

// Creates the orc picture table and loads its 34 files (part of start-up).
void LoadOrcPictures(Game& g);
// Picks the five body pictures and places them around the anchor (end of every movement tick).
void UpdateBody(Game& g);
// 100 ms: the walk cycle, then the buff drain and gauges.
void AnimTimerTimer(Game& g);
// 100 ms: chewing.
void AmAmTimerTimer(Game& g);
