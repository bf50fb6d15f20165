#include "records/HighScores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// Where the table is read from and saved to. The game folder's file serves a copy that is not
// installed wherever it may be saved (in place too); an installed copy writes nothing under its
// folders. Otherwise the player's own file serves, read where it is there and, until the first
// save, copied from the game folder's where that one is there.
Place ChoosePlace(const std::string& folder, bool installed) {
    const std::string game = RecordsPath(folder);
    const std::string own = tk::UserDataFolder("munchfall");
    const std::string mine = own.empty() ? std::string() : RecordsPath(own);
    std::string tried;
    auto note = [&tried](const std::string& path, const std::string& why) {
        tried += (tried.empty() ? "" : "; ") + ("\"" + path + "\": " + why);
    };
    if (!installed) {
        const std::string why = tk::WhyCannotSave(game, kFileBytes);
        if (why.empty()) return {tk::PathExists(game) ? game : std::string(), game};
        note(game, why);
    }
    if (mine.empty()) {
        note("~/.local/share/munchfall/Records.dat",
             "there is no home folder (HOME is not set and the user has none)");
    } else if (installed || mine != game) {
        const std::string why = tk::WhyCannotSave(mine, kFileBytes);
        if (why.empty()) {
            if (tk::PathExists(mine)) return {mine, mine};
            return {tk::PathExists(game) ? game : std::string(), mine};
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

// Reads the places from `table.readFrom`. Slot 0 is never used. A damaged file (cut short, a
// lone slot 0, a partial last slot) gives the places whose slots are there whole; it stays as it
// is until the next save.
void ReadTable(HighScores& table) {
    tk::RecordFile f(kSlot);
    f.Assign(table.readFrom);
    f.ResetForReading();
    const std::int64_t slots = f.FileSize();
    bool damaged = false;
    for (std::int64_t i = 1; i <= 10; ++i) {
        if (i >= slots) break;
        unsigned char raw[kSlot];
        f.Seek(i);
        f.Read(raw);
        damaged |= raw[0] > kMaxName;
        GetSlot(raw, table.places[static_cast<std::size_t>(i)]);
    }
    f.Close();
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(f.Path(), ec);
    if (!ec && bytes % kSlot != 0) damaged = true;
    if (!damaged) return;
    // Said once, where the player who started the game from a terminal sees it; the file itself
    // is left as it is until the next save replaces it (or, where the table started as a copy
    // of it, for good).
    const long long whole = std::max<std::int64_t>(0, std::min<std::int64_t>(10, slots - 1));
    if (table.readFrom == table.saveTo) {
        std::fprintf(stderr,
                     "Munchfall: \"%s\" is damaged; it is kept as it is until the next save (whole "
                     "records read: %lld).\n",
                     table.readFrom.c_str(), whole);
    } else {
        std::fprintf(stderr,
                     "Munchfall: \"%s\" is damaged; it is kept as it is, and the table read from "
                     "it (whole records: %lld) is saved to \"%s\".\n",
                     table.readFrom.c_str(), whole, table.saveTo.c_str());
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

void LoadHighScores(HighScores& table, const std::string& folder, tk::ListBox& list,
                    bool installed) {
    const Place place = ChoosePlace(folder, installed);
    table.readFrom = place.readFrom;
    table.saveTo = place.saveTo;
    if (!table.readFrom.empty()) ReadTable(table);
    FillList(table, list, 0);
}

void MarkHighScoresFile(const HighScores& table, const std::string& folder) {
    if (!table.readFrom.empty() || table.saveTo != RecordsPath(folder)) return;
    // A failure here is no loss: the first save makes the file, or says why it cannot.
    tk::CreateEmptyFile(table.saveTo);
}

void SaveHighScores(HighScores& table) {
    if (table.saveTo.empty()) throw tk::Error("Cannot save the high-score table: it has no file");
    std::vector<unsigned char> bytes(kFileBytes, 0);  // slot 0 stays zero
    for (std::size_t i = 1; i <= 10; ++i) PutSlot(table.places[i], bytes.data() + i * kSlot);
    // The player's data folder is made on the first save.
    const auto slash = table.saveTo.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        try {
            tk::CreateFolders(table.saveTo.substr(0, slash));
        } catch (const tk::Error& e) {
            throw tk::Error("Cannot save \"" + table.saveTo + "\": " + e.what());
        }
    }
    // Written whole beside the old file and renamed over it: a failure at any point leaves
    // the old table on disk and raises the error.
    tk::WriteFileAtomically(table.saveTo, bytes);
    table.readFrom = table.saveTo;
}

std::int32_t EnterResult(HighScores& table, std::int32_t score) {
    for (std::int32_t i = 1; i <= 10; ++i) {
        ScoreEntry& place = table.places[static_cast<std::size_t>(i)];
        if (place.score >= score) continue;
        for (std::int32_t j = 10; j >= i + 1; --j)
            table.places[static_cast<std::size_t>(j)] =
                table.places[static_cast<std::size_t>(j - 1)];
        SetEntryName(place, PlayerName());
        place.score = score;
        return i;
    }
    return 0;
}

// A line is "<place>) <name>", padded with two spaces per character short of 18 when the name
// is short, then the score.
void FillList(const HighScores& table, tk::ListBox& list, std::int32_t underline) {
    list.Clear();
    for (std::size_t j = 1; j <= 10; ++j) {
        const ScoreEntry& e = table.places[j];
        if (e.name[0] == 0) continue;
        std::string line = std::to_string(j) + ") " + EntryName(e);
        const auto len = static_cast<std::int32_t>(tk::DecodeUtf8(line).size());
        if (len <= 17) line.append(static_cast<std::size_t>(36 - 2 * len), ' ');
        const std::string score = std::to_string(e.score);
        line += score;
        list.Add(line);
        // A name too long for the scroll is drawn shortened so that the score stays in view.
        list.At(list.Count() - 1).keepEnd = score.size();
    }
    list.BeginUpdate();
    for (std::size_t p = 0; p < list.Count(); ++p) {
        tk::ListBox::Item& item = list.At(p);
        item.color = tk::Color{0, 0, 0, 255};
        item.font.bold = false;
        item.font.underline = static_cast<std::int32_t>(p + 1) == underline;
        item.font.size = 25;
        item.font.family = "Comic Sans Ms";
    }
    list.EndUpdate();
}

std::string PlayerName() {
    // Room for 254 UTF-16 characters and the terminating zero; a longer name does not fit.
    std::string name = tk::UserName();
    std::size_t units = 0;
    for (char32_t c : tk::DecodeUtf8(name)) units += c > 0xFFFF ? 2 : 1;
    return units <= 254 ? name : std::string(texts::kUnknownPlayer);
}
