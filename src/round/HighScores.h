#pragma once
#include <cstdint>
#include <string>
struct Game;

// Reads Records.dat into the table and builds the list (part of start-up).
void LoadRecords(Game& g);
// At the round end: inserts the result, congratulates, rebuilds the list and saves.
void RoundEndRecords(Game& g);
// Fills ListBox1 from the table, underlining list position k (0: none).
void BuildList(Game& g, std::int32_t k);
// The name of the user running the game, or "Unknown".
std::string GetUserFromWindows();
