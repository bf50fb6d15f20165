#pragma once
#include <cstdint>
struct Game;

// The round tick (Timer1): inertia, spawning, the item loop, the tag loop, in one update.
void Timer1Timer(Game& g);
// Appends one new item to FallingItems.
void SpawnFruit(Game& g);
// One tick of item i; true if it was removed.
bool MoveFruit(Game& g, std::int32_t i);
// Removes item i, copying the later items' state down one slot.
void RemoveFruit(Game& g, std::int32_t i);
