#pragma once
#include <cstdint>
#include <string>

#include "common/Kinds.h"
#include "toolkit/Sound.h"

// The sound effects: what each event of the game sounds like. They follow what the rules have
// done and never decide anything; a missing or broken effect file is silent.

// Loads every effect from the game folder's sfx/.
void LoadSoundEffects(tk::SoundEffects& effects, const std::string& folder);

// A catch of `kind`, `comboRow` catches into a combo (0 for a single one).
void SoundCatch(tk::SoundEffects& effects, ItemKind kind, std::int32_t comboRow);
// A charged jump takes off with `charge` pixels per movement tick of rise (3.0 .. about 13.7):
// a fuller charge sounds louder.
void SoundTakeOff(tk::SoundEffects& effects, double charge);
void SoundLanding(tk::SoundEffects& effects);
// The round clock shows `secondsLeft`: the last five seconds tick.
void SoundClock(tk::SoundEffects& effects, std::int32_t secondsLeft);
// The round's result, with or without a place in the table.
void SoundResult(tk::SoundEffects& effects, bool tookAPlace);
// A menu button or the location arrow.
void SoundClick(tk::SoundEffects& effects);
