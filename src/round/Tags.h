#pragma once
#include <cstdint>
struct Game;

// Creates a tag at item i's position; it becomes Tags[MuchLables]. The caller styles it.
void CreateTag(Game& g, std::int32_t itemSlot);
// The tag loop of the round tick.
void UpdateTags(Game& g);
// Removes tag i, copying the later tags down one place.
void RemoveTag(Game& g, std::int32_t i);
