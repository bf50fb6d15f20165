#pragma once
#include <string>

#include "common/Kinds.h"
#include "toolkit/Scene.h"

struct Game;

// The music of the two places and the walk from one to the other, as the window plays and
// shows them.

// The meadow's track at volume 0.8 (start-up).
void StartMusic(Game& g);
// An arrow was clicked: the menu goes and the transition starts (its clock is the caller's to
// start).
void StartTransition(Game& g, Location to);
// One transition tick (every 15.625 ms, 200 in all: 3.125 s): the backdrop scrolls; the music
// fades down, switches halfway and fades up. At the end the menu and the arrow back come, and
// it returns true. The new track's length goes to the music loop's clock.
bool TransitionTick(Game& g);
// The track has played to its end: from the start again.
void MusicLoopTick(Game& g);
// The arrow's picture as the pointer comes (hot) or goes.
void ShowArrowHot(tk::Image& arrow, const std::string& folder, bool hot);
