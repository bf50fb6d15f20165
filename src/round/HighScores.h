#pragma once
#include <cstdint>
#include <string>
struct Game;
struct RecRecords;

// Reads Records.dat into the table and builds the list (part of start-up).
void LoadRecords(Game& g);
// At the round end: inserts the result, congratulates, rebuilds the list and saves.
void RoundEndRecords(Game& g);
// Adds the table's lines to ListBox1, underlining list position k (0: none).
void BuildList(Game& g, std::int32_t k);
// The name of the user running the game, or "Unknown".
std::string GetUserFromWindows();

// An entry's name as UTF-8.
std::string EntryName(const RecRecords& e);
// Stores a UTF-8 name in code page 1251, cut to 100 bytes. Only the length byte and the bytes
// of the new name are written; the rest of the field keeps what it held.
void SetEntryName(RecRecords& e, const std::string& utf8);
// Writes the whole table to Records.dat: slot 0 zero, then places 1..10.
void SaveRecords(Game& g);
