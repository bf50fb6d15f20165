#include "round/HighScores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "scene/Game.h"
#include "toolkit/CodePage.h"
#include "toolkit/Files.h"
#include "toolkit/Text.h"

namespace {

constexpr std::size_t kSlot = sizeof(RecRecords);  // 108 bytes
constexpr std::uint8_t kMaxName = 100;

std::string RecordsPath(const Game& g) {
    return g.st.Path + "Records.dat";
}

// The 108 bytes of a slot: length, 100 name bytes, 3 fill bytes, little-endian score.
void PutSlot(const RecRecords& e, unsigned char* out) {
    std::memcpy(out, e.Name, sizeof e.Name);
    std::memcpy(out + sizeof e.Name, e.Fill, sizeof e.Fill);
    const auto score = static_cast<std::uint32_t>(e.Score);
    for (int b = 0; b < 4; ++b) out[104 + b] = static_cast<unsigned char>(score >> (8 * b));
}

// The entry held in the 108 bytes of a slot.
void GetSlot(const unsigned char* in, RecRecords& e) {
    std::memcpy(e.Name, in, sizeof e.Name);
    std::memcpy(e.Fill, in + sizeof e.Name, sizeof e.Fill);
    std::uint32_t score = 0;
    for (int b = 0; b < 4; ++b) score |= static_cast<std::uint32_t>(in[104 + b]) << (8 * b);
    e.Score = static_cast<std::int32_t>(score);
    // A length byte above 100 comes from a damaged file: the field holds at most 100 bytes.
    if (e.Name[0] > kMaxName) e.Name[0] = kMaxName;
}

}  // namespace

std::string EntryName(const RecRecords& e) {
    const std::size_t n = std::min<std::size_t>(e.Name[0], kMaxName);
    return tk::Cp1251ToUtf8(std::string(reinterpret_cast<const char*>(e.Name + 1), n));
}

void SetEntryName(RecRecords& e, const std::string& utf8) {
    std::string bytes = tk::Utf8ToCp1251(utf8);
    if (bytes.size() > kMaxName) bytes.resize(kMaxName);
    e.Name[0] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(e.Name + 1, bytes.data(), bytes.size());
}

void LoadRecords(Game& g) {
    GameState& s = g.st;
    tk::RecordFile& f = s.RecordFile;
    f.Assign(RecordsPath(g));
    if (tk::FileExists(f.Path()))
        f.Reset();
    else
        f.Rewrite();  // a first start leaves an empty Records.dat behind
    // Slot 0 is never used. A damaged file (cut short, a lone slot 0, a partial last slot)
    // gives the places whose slots are there whole; it stays as it is until the next save.
    const std::int64_t slots = f.FileSize();
    bool damaged = false;
    for (std::int64_t i = 1; i <= 10; ++i) {
        if (i >= slots) break;
        unsigned char raw[kSlot];
        f.Seek(i);
        f.Read(raw);
        damaged |= raw[0] > kMaxName;
        GetSlot(raw, s.RecordsLoadS);
        s.RecordsLoad[static_cast<std::size_t>(i)] = s.RecordsLoadS;
    }
    f.Close();
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(f.Path(), ec);
    if (!ec && bytes % kSlot != 0) damaged = true;
    if (damaged) {
        // Said once, where the player who started the game from a terminal sees it; the file
        // itself is left as it is until the next save replaces it.
        std::fprintf(stderr,
                     "Munchfall: \"%s\" is damaged; it is kept as it is until the next save (whole "
                     "records read: %lld).\n",
                     f.Path().c_str(),
                     static_cast<long long>(
                         std::max<std::int64_t>(0, std::min<std::int64_t>(10, slots - 1))));
    }
    BuildList(g, 0);
}

void SaveRecords(Game& g) {
    GameState& s = g.st;
    std::vector<unsigned char> bytes(11 * kSlot, 0);  // slot 0 stays zero
    for (std::size_t i = 1; i <= 10; ++i) {
        s.RecordsLoadS = s.RecordsLoad[i];
        PutSlot(s.RecordsLoadS, bytes.data() + i * kSlot);
    }
    // Written whole beside the old file and renamed over it: a failure at any point leaves
    // the old table on disk and raises the error.
    tk::WriteFileAtomically(RecordsPath(g), bytes);
}

void RoundEndRecords(Game& g) {
    GameState& s = g.st;
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= 10; ++i) {
        auto& place = s.RecordsLoad[static_cast<std::size_t>(i)];
        if (place.Score >= s.Scoree) continue;
        for (std::int32_t j = 10; j >= i + 1; --j)
            s.RecordsLoad[static_cast<std::size_t>(j)] =
                s.RecordsLoad[static_cast<std::size_t>(j - 1)];
        SetEntryName(place, GetUserFromWindows());
        place.Score = s.Scoree;
        g.form.Scroll->SetVisible(true);
        k = i;
        g.app.ShowMessage("Поздравляю, вы набрали " + std::to_string(s.Scoree) +
                          " очков и попали на " + std::to_string(i) + " место в таблице рекордов!");
        break;
    }
    if (k == 0) g.app.ShowMessage("Поздравляю, вы набрали " + std::to_string(s.Scoree) + " очков.");
    g.form.ListBox1->Clear();
    BuildList(g, k);
    SaveRecords(g);
}

void BuildList(Game& g, std::int32_t k) {
    GameState& s = g.st;
    tk::ListBox* list = g.form.ListBox1;
    for (std::size_t j = 1; j <= 10; ++j) {
        const RecRecords& e = s.RecordsLoad[j];
        if (e.Name[0] == 0) continue;
        s.Recordss = std::to_string(j) + ") " + EntryName(e);
        const auto len = static_cast<std::int32_t>(tk::DecodeUtf8(s.Recordss).size());
        if (len <= 17) s.Recordss.append(static_cast<std::size_t>(36 - 2 * len), ' ');
        s.Recordss += std::to_string(e.Score);
        list->Add(s.Recordss);
    }
    list->BeginUpdate();
    for (std::size_t p = 0; p < list->Count(); ++p) {
        s.LItem = static_cast<std::int32_t>(p + 1);
        tk::ListBox::Item& item = list->At(p);
        item.color = tk::Color{0, 0, 0, 255};
        item.font.bold = false;
        item.font.underline = false;
        item.font.size = 25;
        if (s.LItem == k) item.font.underline = true;
        item.font.family = "Comic Sans Ms";
    }
    list->EndUpdate();
}

std::string GetUserFromWindows() {
    // Room for 254 UTF-16 characters and the terminating zero; a longer name does not fit.
    std::string name = tk::UserName();
    std::size_t units = 0;
    for (char32_t c : tk::DecodeUtf8(name)) units += c > 0xFFFF ? 2 : 1;
    return units <= 254 ? name : std::string("Unknown");
}
