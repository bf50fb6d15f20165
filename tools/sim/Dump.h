#pragma once
#include <nlohmann/json.hpp>

struct Game;

// The game state as JSON: every variable under its own name, the live items and tags, the
// named controls' visibility, the open message box, the media player, the timers, and the sound
// effects started since the previous dump (which this one takes).
nlohmann::json DumpGame(Game& g);
