#pragma once
#include <cstdint>
struct Game;

// The effect of a caught bonus (types 50..55) of item i, and the style of its tag, which is the
// newest tag (Tags[MuchLables]).
void BonusCatch(Game& g, std::int32_t i);
// Second half of the animation tick: buff levels drain, gauges follow.
void DrainBuffs(Game& g);
