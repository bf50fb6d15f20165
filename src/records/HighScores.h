#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Files.h"

// One place of the table, laid out exactly as a 108-byte slot of Records.dat: a length byte,
// 100 name bytes (single-byte code page 1251), 3 fill bytes, a little-endian 32-bit score.
struct ScoreEntry {
    std::uint8_t name[101] = {};  // name[0] is the length 0..100
    std::uint8_t fill[3] = {};
    std::int32_t score = 0;
};
static_assert(sizeof(ScoreEntry) == 108, "a table entry is one 108-byte slot of Records.dat");

// The ten best results, kept in a Records.dat: the game folder's, where a copy run from where
// it was built or unpacked may write it, otherwise the player's own, in
// $XDG_DATA_HOME/munchfall/ (~/.local/share/munchfall/).
struct HighScores {
    std::array<ScoreEntry, 11> places{};  // places 1..10; [0] is never used
    // The file the table was read from: empty where there was none. It differs from `saveTo`
    // until the first save where the player's table starts as a copy of the game folder's.
    std::string readFrom;
    std::string saveTo;  // the file every save replaces
    // The table as the file held it when it was last read or written: what a save starts from
    // where the file has gone, or is damaged, by then.
    std::array<ScoreEntry, 11> onFile{};
    // Results entered that no save has kept yet (a save failed): the next one enters them too.
    std::vector<std::int32_t> unsaved;
};

// Chooses where the table is kept and reads it (a missing file is an empty table). The game
// folder's Records.dat is used where the copy is not `installed` and the file, or for a new
// one the folder, may be written; otherwise the player's, which starts as a copy of the game
// folder's while the player has none. Nothing is created. Raises tk::Error naming the places
// tried where neither can be written, or naming a Records.dat that is there but cannot be read.
// A damaged file gives the places whose slots are whole and is said once on stderr; it stays as
// it is until the next save.
void LoadHighScores(HighScores& table, const std::string& folder, bool installed = false);
// Once start-up has succeeded: a first start that keeps the table in the game folder leaves an
// empty Records.dat there, as the game always has. A link of that name is never followed.
void MarkHighScoresFile(const HighScores& table, const std::string& folder);
// Enters a result where it beats a place, under `name` ("": the player's login name,
// PlayerName); the later places move down and the tenth drops out. Returns the place taken, 0
// for none.
std::int32_t EnterResult(HighScores& table, std::int32_t score, const std::string& name = "");
// The table as the records scroll lists it: a line for each place held, best first.
struct TableLine {
    std::string text;
    std::size_t scoreBytes = 0;  // the score at the end of the text
};
std::vector<TableLine> TableLines(const HighScores& table);
// Writes the whole table as it is in memory to its Records.dat (`saveTo`, with the folders it
// needs): slot 0 zero, then places 1..10. The save holds the table's lock; a Records.dat found
// damaged is kept aside as "Records.dat.damaged-<date>-<time>" first, and a link that leads to
// anything but a table of this player's is left alone, the table going to the player's data
// folder instead (both said once on stderr). Raises tk::Error naming the file, leaving the old
// file as it was, if it cannot be written.
void SaveHighScores(HighScores& table);
// The round's result, entered and saved as one step, so that games ending at the same time in
// one folder keep every result: under the table's lock the file is read again, the result (and
// any a failed save did not keep) entered into what it holds now, and the whole written back,
// as SaveHighScores does. Returns the place taken in that table (0: none), which is then the
// table in memory. A save that fails leaves the result entered in memory and `failure` naming
// the file and the reason; empty otherwise. Results are entered under `name`, as EnterResult.
std::int32_t KeepResult(HighScores& table, std::int32_t score, std::string& failure,
                        const std::string& name = "");
// Whether bytes are a Records.dat as the game writes it, or an empty one: whole slots, at most
// slot 0 and ten places, every name length 0..100.
bool IsTable(const std::vector<unsigned char>& bytes);

// Empties the table at the player's asking. The old one is first saved beside it, as
// Records.dat.bak; raises tk::Error naming the file if either cannot be written, and the table
// is then as it was.
void ResetHighScores(HighScores& table);

// The name of the player running the game, as it is entered in the table.
std::string PlayerName();
// An entry's name as UTF-8.
std::string EntryName(const ScoreEntry& e);
// Stores a UTF-8 name in code page 1251, cut to 100 bytes. Only the length byte and the bytes
// of the new name are written; the rest of the field keeps what it held.
void SetEntryName(ScoreEntry& e, const std::string& utf8);
