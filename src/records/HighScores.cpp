#include "records/HighScores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/Texts.h"
#include "toolkit/CodePage.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Utf8.h"

namespace {

constexpr std::size_t kSlot = sizeof(ScoreEntry);  // 108 bytes
constexpr std::size_t kFileBytes = 11 * kSlot;     // slot 0 and places 1..10
constexpr std::uint8_t kMaxName = 100;

std::string RecordsPath(const std::string& folder) {
    return folder + "Records.dat";
}

struct Place {
    std::string readFrom;  // empty: nothing to read
    std::string saveTo;
};

// Whether the game folder's Records.dat may start the player's table: a regular file there, or
// behind a link a table of the player's own. Anything else (a FIFO, a device, a link to some
// other file) is named once on stderr and passed over, as a missing file is.
bool MayCopyFrom(const std::string& game) {
    if (!tk::PathExists(game)) return false;
    const tk::SaveTarget found = tk::ExamineSaveTarget(game);
    std::string why = found.refused;
    if (why.empty() && found.link && !(found.readable && IsTable(found.bytes)))
        why = "it is a link to \"" + found.file + "\", which holds no table";
    if (why.empty()) return true;
    std::fprintf(stderr, "Munchfall: \"%s\" is not read: %s.\n", game.c_str(), why.c_str());
    return false;
}

// Where the table is read from and saved to. The game folder's file serves a copy that is not
// installed wherever it may be saved; an installed copy writes nothing under its folders.
// Otherwise the player's own file serves, read where it is there and, until the first save,
// copied from the game folder's where that one is there.
Place ChoosePlace(const std::string& folder, bool installed) {
    const std::string game = RecordsPath(folder);
    const std::string own = tk::UserDataFolder("munchfall");
    const std::string mine = own.empty() ? std::string() : RecordsPath(own);
    std::string tried;
    auto note = [&tried](const std::string& path, const std::string& why) {
        tried += (tried.empty() ? "" : "; ") + ("\"" + path + "\": " + why);
    };
    if (!installed) {
        const std::string why = tk::WhyCannotSave(game, IsTable);
        if (why.empty()) return {tk::PathExists(game) ? game : std::string(), game};
        note(game, why);
    }
    if (mine.empty()) {
        note("~/.local/share/munchfall/Records.dat",
             "there is no home folder (HOME is not set and the user has none)");
    } else if (installed || mine != game) {
        const std::string why = tk::WhyCannotSave(mine, IsTable);
        if (why.empty()) {
            if (tk::PathExists(mine)) return {mine, mine};
            return {MayCopyFrom(game) ? game : std::string(), mine};
        }
        note(mine, why);
    }
    throw tk::Error("Cannot keep the high-score table in any of these places: " + tried);
}

// The 108 bytes of a slot: length, 100 name bytes, 3 fill bytes, little-endian score.
void PutSlot(const ScoreEntry& e, unsigned char* out) {
    std::memcpy(out, e.name, sizeof e.name);
    std::memcpy(out + sizeof e.name, e.fill, sizeof e.fill);
    const auto score = static_cast<std::uint32_t>(e.score);
    for (int b = 0; b < 4; ++b) out[104 + b] = static_cast<unsigned char>(score >> (8 * b));
}

// The entry held in the 108 bytes of a slot.
void GetSlot(const unsigned char* in, ScoreEntry& e) {
    std::memcpy(e.name, in, sizeof e.name);
    std::memcpy(e.fill, in + sizeof e.name, sizeof e.fill);
    std::uint32_t score = 0;
    for (int b = 0; b < 4; ++b) score |= static_cast<std::uint32_t>(in[104 + b]) << (8 * b);
    e.score = static_cast<std::int32_t>(score);
    // A length byte above 100 comes from a damaged file: the field holds at most 100 bytes.
    if (e.name[0] > kMaxName) e.name[0] = kMaxName;
}

// The places held in a file's bytes: the slots 1..10 that are there whole.
void PlacesFrom(const std::vector<unsigned char>& bytes, std::array<ScoreEntry, 11>& places) {
    places = {};
    const std::size_t slots = bytes.size() / kSlot;
    for (std::size_t i = 1; i <= 10 && i < slots; ++i) GetSlot(bytes.data() + i * kSlot, places[i]);
}

std::vector<unsigned char> BytesOf(const std::array<ScoreEntry, 11>& places) {
    std::vector<unsigned char> bytes(kFileBytes, 0);  // slot 0 stays zero
    for (std::size_t i = 1; i <= 10; ++i) PutSlot(places[i], bytes.data() + i * kSlot);
    return bytes;
}

// Reads the places from `table.readFrom`. Slot 0 is never used. A damaged file (cut short, a
// lone slot 0, a partial last slot, a name too long, more than ten places) gives the places
// whose slots are there whole; it stays as it is until the next save, which keeps it aside.
void ReadTable(HighScores& table) {
    // Past slot 0 and ten places nothing is read; a longer file is damaged all the same.
    const std::vector<unsigned char> bytes = tk::ReadFileUpTo(table.readFrom, kFileBytes, false);
    PlacesFrom(bytes, table.places);
    table.onFile = table.places;
    if (IsTable(bytes)) return;
    // Said once, where the player who started the game from a terminal sees it.
    const long long whole = std::max<long long>(
        0, std::min<long long>(10, static_cast<long long>(bytes.size() / kSlot) - 1));
    if (table.readFrom == table.saveTo) {
        std::fprintf(stderr,
                     "Munchfall: \"%s\" is damaged; it is kept as it is until the next save, which "
                     "keeps it aside as \"%s.damaged-<date>-<time>\" (whole records read: %lld).\n",
                     table.readFrom.c_str(), table.readFrom.c_str(), whole);
    } else {
        std::fprintf(stderr,
                     "Munchfall: \"%s\" is damaged; it is kept as it is, and the table read from "
                     "it (whole records: %lld) is saved to \"%s\".\n",
                     table.readFrom.c_str(), whole, table.saveTo.c_str());
    }
}

// The name a damaged Records.dat is kept under: its own, with the local date and time.
std::string DamagedName(const std::string& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown";
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return file + ".damaged-" + stamp;
}

// One save under the table's lock (LockedSave): `enter` turns the table found in the file now (the
// last one known where the file is gone or damaged) into the one written. A link that may not be
// written through sends the table to the player's data folder, once. On failure the table entered
// is in memory all the same, and the error is raised.
void LockedSaveOnce(HighScores& table,
                    const std::function<void(std::array<ScoreEntry, 11>&)>& enter, bool& done) {
    if (table.saveTo.empty()) throw tk::Error("Cannot save the high-score table: it has no file");
    for (;;) {
        // The player's data folder is made on the first save.
        const auto slash = table.saveTo.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            try {
                tk::CreateFolders(table.saveTo.substr(0, slash));
            } catch (const tk::Error& e) {
                throw tk::Error("Cannot save \"" + table.saveTo + "\": " + e.what());
            }
        }
        const tk::SaveLock lock(table.saveTo);
        const tk::SaveTarget found = tk::ExamineSaveTarget(table.saveTo);
        std::array<ScoreEntry, 11> base = table.onFile;
        if (found.exists && found.readable && IsTable(found.bytes)) {
            PlacesFrom(found.bytes, base);
        } else if (found.exists && !found.link && found.refused.empty()) {
            // Damaged, or unreadable: nothing the player had is written over.
            const std::string aside = tk::KeepAside(found.file, DamagedName(found.file));
            std::fprintf(stderr, "Munchfall: \"%s\" was damaged; it is kept as \"%s\".\n",
                         found.file.c_str(), aside.c_str());
        }
        std::array<ScoreEntry, 11> entered = base;
        enter(entered);
        try {
            tk::WriteFileAtomically(table.saveTo, BytesOf(entered), IsTable);
        } catch (const tk::SaveRefused& e) {
            const std::string own = tk::UserDataFolder("munchfall");
            const std::string mine = own.empty() ? std::string() : RecordsPath(own);
            if (mine.empty() || mine == table.saveTo) {
                table.places = entered;
                done = true;
                throw;
            }
            std::fprintf(stderr, "Munchfall: %s; the table is saved in \"%s\" instead.\n", e.what(),
                         mine.c_str());
            table.saveTo = mine;
            continue;  // that file's table, under that file's lock
        } catch (const tk::Error&) {
            table.places = entered;
            table.onFile = base;
            done = true;
            throw;
        }
        done = true;
        table.places = entered;
        table.onFile = entered;
        table.readFrom = table.saveTo;
        return;
    }
}

void LockedSave(HighScores& table, const std::function<void(std::array<ScoreEntry, 11>&)>& enter) {
    bool done = false;  // entered into the table in memory
    try {
        LockedSaveOnce(table, enter, done);
    } catch (...) {
        if (!done) {
            std::array<ScoreEntry, 11> entered = table.onFile;
            enter(entered);
            table.places = entered;
        }
        throw;
    }
}

}  // namespace

std::string EntryName(const ScoreEntry& e) {
    const std::size_t n = std::min<std::size_t>(e.name[0], kMaxName);
    return tk::Cp1251ToUtf8(std::string(reinterpret_cast<const char*>(e.name + 1), n));
}

void SetEntryName(ScoreEntry& e, const std::string& utf8) {
    std::string bytes = tk::Utf8ToCp1251(utf8);
    if (bytes.size() > kMaxName) bytes.resize(kMaxName);
    e.name[0] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(e.name + 1, bytes.data(), bytes.size());
}

void LoadHighScores(HighScores& table, const std::string& folder, bool installed) {
    const Place place = ChoosePlace(folder, installed);
    table.readFrom = place.readFrom;
    table.saveTo = place.saveTo;
    if (!table.readFrom.empty()) ReadTable(table);
}

void MarkHighScoresFile(const HighScores& table, const std::string& folder) {
    if (!table.readFrom.empty() || table.saveTo != RecordsPath(folder)) return;
    // A failure here is no loss: the first save makes the file, or says why it cannot.
    tk::CreateEmptyFile(table.saveTo);
}

bool IsTable(const std::vector<unsigned char>& bytes) {
    if (bytes.size() % kSlot != 0 || bytes.size() > kFileBytes) return false;
    for (std::size_t off = kSlot; off < bytes.size(); off += kSlot)
        if (bytes[off] > kMaxName) return false;
    return true;
}

void SaveHighScores(HighScores& table) {
    const std::array<ScoreEntry, 11> mine = table.places;
    LockedSave(table, [&mine](std::array<ScoreEntry, 11>& places) { places = mine; });
    table.unsaved.clear();
}

namespace {

// Enters a result into a table by the insertion rule; the place taken, 0 for none.
std::int32_t EnterInto(std::array<ScoreEntry, 11>& places, std::int32_t score,
                       const std::string& name) {
    for (std::int32_t i = 1; i <= 10; ++i) {
        ScoreEntry& place = places[static_cast<std::size_t>(i)];
        if (place.score >= score) continue;
        for (std::int32_t j = 10; j >= i + 1; --j)
            places[static_cast<std::size_t>(j)] = places[static_cast<std::size_t>(j - 1)];
        SetEntryName(place, name.empty() ? PlayerName() : name);
        place.score = score;
        return i;
    }
    return 0;
}

}  // namespace

std::int32_t EnterResult(HighScores& table, std::int32_t score, const std::string& name) {
    return EnterInto(table.places, score, name);
}

std::int32_t KeepResult(HighScores& table, std::int32_t score, std::string& failure,
                        const std::string& name) {
    failure.clear();
    table.unsaved.push_back(score);
    std::int32_t place = 0;
    try {
        LockedSave(table, [&](std::array<ScoreEntry, 11>& places) {
            for (std::int32_t s : table.unsaved) place = EnterInto(places, s, name);
        });
        table.unsaved.clear();
    } catch (const std::exception& e) {
        failure = e.what();  // entered in memory all the same
    }
    return place;
}

// A line is "<place>) <name>", padded with two spaces per character short of 18 when the name
// is short, then the score.
std::vector<TableLine> TableLines(const HighScores& table) {
    std::vector<TableLine> lines;
    for (std::size_t j = 1; j <= 10; ++j) {
        const ScoreEntry& e = table.places[j];
        if (e.name[0] == 0) continue;
        std::string line = std::to_string(j) + ") " + EntryName(e);
        const auto len = static_cast<std::int32_t>(tk::DecodeUtf8(line).size());
        if (len <= 17) line.append(static_cast<std::size_t>(36 - 2 * len), ' ');
        const std::string score = std::to_string(e.score);
        line += score;
        lines.push_back(TableLine{line, score.size()});
    }
    return lines;
}

void ResetHighScores(HighScores& table) {
    // The old table goes through the same save as every other, to its own file.
    HighScores old = table;
    old.saveTo = table.saveTo + ".bak";
    SaveHighScores(old);
    for (std::size_t i = 1; i <= 10; ++i) table.places[i] = ScoreEntry{};
    try {
        SaveHighScores(table);
    } catch (...) {
        table.places = old.places;
        throw;
    }
}

std::string PlayerName() {
    // Room for 254 UTF-16 characters and the terminating zero; a longer name does not fit.
    std::string name = tk::UserName();
    std::size_t units = 0;
    for (char32_t c : tk::DecodeUtf8(name)) units += c > 0xFFFF ? 2 : 1;
    return units <= 254 ? name : std::string(texts::kUnknownPlayer);
}
