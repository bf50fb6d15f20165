#pragma once
#include "toolkit/App.h"

struct Game;

// The player's own controls, beside the rules: the pause and the sound. None of them changes
// what a round computes for the same input in game time.
//
// A round pauses when its window loses the focus or is minimised (if the settings say so, as
// they do by default), and on the pause keys (P, Pause, and Escape while it is bound to the
// pause) or a pad's Start; it goes on at the same keys, Start or a click, never by itself. Only a
// running round with no message box open pauses: the menu and the location transition never do.
// While paused every game timer stands still and moves on by the pause's length when it ends, the
// music and the effects hold, held keys are forgotten, and the scene shows the dimmed overlay.
//
// M mutes and unmutes; the volume keys step the player's volume by 10 %. The player's volume
// multiplies whatever volume the game itself sets; the new level shows for a moment.

// Bound to the application's first look at input: takes the pause and sound keys, the focus
// and the click that ends a pause.
bool OnPlayerInput(Game& g, const tk::Event& ev);

void PauseRound(Game& g);
void ResumeRound(Game& g);
// The pause menu's hint, naming the keys bound to the pause now, in the language in force.
void RefreshPauseHint(Game& g);
bool RoundPaused(const Game& g);

// The player's volume and mute from the settings, given to the music and the effects.
void ApplySoundSettings(Game& g);
// One step of 10 % up (+1) or down (-1), between 0 and 100; a step unmutes.
void StepVolume(Game& g, int steps);
void ToggleMute(Game& g);
// The volume label's time is up.
void OnVolumeLabelTimer(Game& g);
