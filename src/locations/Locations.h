#pragma once
#include <cstdint>
#include <string>

#include "common/Kinds.h"
#include "orc/Orc.h"
#include "scene/GameWindow.h"
#include "toolkit/Timer.h"

// Track length of each location's music: the music loop's interval, in ms.
inline constexpr int kLoopMsMeadow = 145000;
inline constexpr int kLoopMsAutumn = 131000;

// Where the game is, and the transition to the other place.
struct Locations {
    Location current = Location::Meadow;
    // What is left of a transition: +4000 on the way to the autumn valley, -4000 back to the
    // meadow, brought to 0 in steps of 20 per transition tick; 0 when none runs.
    std::int32_t transitionLeft = 0;
};

// The meadow's track at volume 0.8 (start-up).
void StartMusic(GameWindow& window, const std::string& folder);
// An arrow was clicked: the menu goes, the orc walks on the spot facing the way the backdrop
// scrolls, and the transition starts (its clock is the caller's to start).
void StartTransition(Locations& locations, Orc& orc, GameWindow& window, Location to);
// One transition tick (every 15.625 ms, 200 in all: 3.125 s): the backdrop scrolls 6 px and the
// woods follow it one tick behind; the music fades down, switches halfway and fades up. At the
// end the menu and the arrow back come, and it returns true. The new track's length goes to
// `musicLoop`.
bool TransitionTick(Locations& locations, Orc& orc, GameWindow& window, const std::string& folder,
                    tk::Timer& musicLoop);
// The track has played to its end: from the start again.
void MusicLoopTick(const Locations& locations, GameWindow& window, tk::Timer& musicLoop);
// The arrow's picture as the pointer comes (hot) or goes.
void ShowArrowHot(tk::Image& arrow, const std::string& folder, bool hot);
