#pragma once
#include <cstdint>

#include "common/Kinds.h"
#include "orc/Orc.h"

// Track length of each location's music: the music loop's interval, in ms.
inline constexpr int kLoopMsMeadow = 145000;
inline constexpr int kLoopMsAutumn = 131000;

// A transition runs kTransitionLength down to 0 in steps of kTransitionStep, one a transition
// tick (every 15.625 ms, 200 in all: 3.125 s); the track switches at the halfway mark.
inline constexpr std::int32_t kTransitionLength = 4000;
inline constexpr std::int32_t kTransitionStep = 20;
inline constexpr std::int32_t kTransitionHalfway = kTransitionLength / 2;

// Where the game is, and the transition to the other place.
struct Locations {
    Location current = Location::Meadow;
    // What is left of a transition: +4000 on the way to the autumn valley, -4000 back to the
    // meadow, brought to 0 in steps of 20 per transition tick; 0 when none runs.
    std::int32_t transitionLeft = 0;
    // The x of the 2000 px wide backdrop (each location shows its own stretch) and of the
    // woods that sweep past in front during a transition, in scene pixels.
    float backdropX = 0.0f;
    float woodsX = 800.0f;
};

// What a transition tick did, for the music and the menu to follow.
struct TransitionStep {
    bool moved = false;         // the backdrop moved on
    bool halfway = false;       // ... to the halfway mark: the other place's track starts
    bool arrived = false;       // the transition is over
    bool towardAutumn = false;  // the way it went, when it moved
};

// An arrow was clicked: the orc walks on the spot facing the way the backdrop scrolls.
void BeginTransition(Locations& locations, Orc& orc, Location to);
// One transition tick: the backdrop scrolls 6 px and the woods follow it one tick behind; at
// the end the orc stands facing right.
TransitionStep StepTransition(Locations& locations, Orc& orc);
