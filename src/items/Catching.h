#pragma once
#include <cstdint>

#include "state/GameState.h"
struct Game;

// True when the two rectangles touch or overlap (edges and corners count).
bool Result(const TRect& R1, const TRect& R2);
// Builds the 20 x 20 catch square of item i into Fruit and tests it against the mouth.
bool CatchTest(Game& g, std::int32_t i);
// Everything a catch of item i does; ends by removing it.
void EatFruit(Game& g, std::int32_t i);
