#pragma once
struct Game;

// Music start at start-up: location 1's track at volume 0.8.
void StartMusic(Game& g);
void ChangeLevelRightClick(Game& g);
void ChangeLevelRightMouseEnter(Game& g);
void ChangeLevelRightMouseLeave(Game& g);
void ChangeLevelLeftClick(Game& g);
void ChangeLevelLeftMouseEnter(Game& g);
void ChangeLevelLeftMouseLeave(Game& g);
// 10 ms: the location transition.
void ChangeLTimer(Game& g);
// Rewinds and replays the current track.
void MusicLoopTimer(Game& g);
