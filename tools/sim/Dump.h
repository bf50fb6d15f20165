#pragma once
#include <nlohmann/json.hpp>

struct Game;

// The game state as JSON: every variable under its own name, the live items and tags, the
// named controls' visibility, the open message box, the media player and the timers.
nlohmann::json DumpGame(const Game& g);
