// Saves that lose nothing and overwrite nothing: a link is written through only to a table (or
// settings file) of the player's own, a damaged file is kept aside before its place is taken,
// games ending together in one folder keep every result, and the result is on disk before the
// round-end box is shown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "game/Frame.h"
#include "records/HighScores.h"
#include "records_bytes.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Settings.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder holding a TempGameFolder's game folder: room for other files beside it.
std::string RootOf(const TempGameFolder& dir) {
    return fs::path(dir.Path()).parent_path().parent_path().string() + "/";
}

// The score at a place (1..10) of a Records.dat's bytes; 0 where the file is too short.
std::int32_t ScoreAt(const std::string& file, int place) {
    const std::size_t at = static_cast<std::size_t>(place) * 108 + 104;
    if (file.size() < at + 4) return 0;
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + k])) << (8 * k);
    return static_cast<std::int32_t>(u);
}

// The files in a folder whose names start with `prefix`.
std::vector<std::string> Named(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0) v.push_back(e.path().string());
    }
    return v;
}

// Where Records.dat is a link to something else: a save writes through it only where it
// leads to a table of the player's own (or an empty file); anything else is left exactly as
// it was and the table goes to the player's data folder. Whether the link was there at the
// start or planted while the game ran.
TEST(SafeSaves, ALinkIsWrittenThroughOnlyToATableOfThePlayers) {
    const passwd* nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0 && nobody;
    const std::string table = WholeTable({Slot("Old", 300)});
    enum Kind { TableFile, EmptyFile, Notes, Fifo, Folder, Device, OthersTable };
    struct Case {
        const char* what;
        Kind kind;
        bool through;  // written through the link
    };
    const Case cases[] = {
        {"a table of the player's", TableFile, true},
        {"an empty file of the player's", EmptyFile, true},
        {"a text file of the player's", Notes, false},
        {"a FIFO", Fifo, false},
        {"a folder", Folder, false},
        {"a device", Device, false},
        {"another user's table", OthersTable, false},
    };
    for (const Case& c : cases) {
        if (c.kind == OthersTable && !root) continue;  // root gives the file away
        for (bool planted : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (planted ? ", planted after the start" : ""));
            TempGameFolder dir;
            const std::string elsewhere = RootOf(dir) + "elsewhere/";
            fs::create_directories(elsewhere);
            const std::string data = RootOf(dir) + "data";
            ScopedEnv env("XDG_DATA_HOME", data.c_str());
            std::string target = elsewhere + "target";
            const std::string notes = "Buy bread.\nCall Anna at 5.\n";
            switch (c.kind) {
                case TableFile:
                case OthersTable:
                    std::ofstream(target, std::ios::binary) << table;
                    if (c.kind == OthersTable) {
                        ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
                    }
                    break;
                case EmptyFile:
                    std::ofstream(target, std::ios::binary) << "";
                    break;
                case Notes:
                    std::ofstream(target, std::ios::binary) << notes;
                    break;
                case Fifo:
                    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
                    break;
                case Folder:
                    fs::create_directory(target);
                    break;
                case Device:
                    target = "/dev/null";
                    break;
            }
            const struct stat before = [&] {
                struct stat st {};
                ::stat(target.c_str(), &st);
                return st;
            }();
            const std::string records = dir.File("Records.dat");
            if (planted)
                dir.Write("Records.dat", table);
            else
                fs::create_symlink(target, records);

            TestGame t(dir.Path());
            ASSERT_NO_THROW(t.Start());
            if (planted) {
                fs::remove(records);
                fs::create_symlink(target, records);
            }
            std::string failure;
            KeepResult(t.g().records, 500, failure);
            EXPECT_EQ(failure, "");

            EXPECT_TRUE(fs::is_symlink(records));
            EXPECT_EQ(fs::read_symlink(records), target);
            const std::string mine = data + "/munchfall/Records.dat";
            if (c.through) {
                const std::string now = ReadFile(target);
                ASSERT_EQ(now.size(), 1188u);
                EXPECT_EQ(ScoreAt(now, 1), 500);
                EXPECT_FALSE(fs::exists(mine));
                continue;
            }
            // The target is as it was, and the table is the player's own.
            struct stat after {};
            ASSERT_EQ(::stat(target.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            if (c.kind == Notes) {
                EXPECT_EQ(ReadFile(target), notes);
            } else if (c.kind == OthersTable) {
                EXPECT_EQ(ReadFile(target), table);
            } else if (c.kind == Folder) {
                EXPECT_TRUE(fs::is_empty(target));
            }
            EXPECT_EQ(t.g().records.saveTo, mine);
            const std::string saved = ReadFile(mine);
            ASSERT_EQ(saved.size(), 1188u);
            EXPECT_EQ(ScoreAt(saved, 1), 500);
            // What the game folder's file held before the link came is not lost.
            EXPECT_EQ(ScoreAt(saved, 2), planted ? 300 : 0);
        }
    }
}

// The same for settings.toml: written through a link only to a settings file; a file of the
// player's that is none is kept aside as settings.toml.bad before the new one takes its place.
TEST(SafeSaves, ASettingsFileThatIsNoneOfOursIsNeverWrittenOver) {
    TempGameFolder dir;
    const std::string folder = RootOf(dir) + "config/";
    fs::create_directories(folder);
    const std::string path = folder + "settings.toml";
    tk::Settings s = tk::DefaultSettings(GameInfo());
    s.volume = 50;
    const std::string notes = "my notes: call Anna\n";
    const std::string broken = "volume = 30\n[keys]\njump = [\"Space\", \"W\"\nmute = [\"N\"]\n";

    // A link to the player's notes: refused, the notes untouched.
    std::ofstream(folder + "notes.txt") << notes;
    fs::create_symlink("notes.txt", path);
    EXPECT_THROW(tk::SaveSettings(s, path, GameInfo()), tk::SaveRefused);
    EXPECT_EQ(ReadFile(folder + "notes.txt"), notes);
    EXPECT_TRUE(fs::is_symlink(path));

    // A link to a settings file: written through.
    fs::remove(path);
    std::ofstream(folder + "shared.toml") << "volume = 70\n";
    fs::create_symlink("shared.toml", path);
    EXPECT_EQ(tk::SaveSettings(s, path, GameInfo()), "");
    EXPECT_TRUE(fs::is_symlink(path));
    std::ostringstream quiet;
    EXPECT_EQ(tk::LoadSettings(folder + "shared.toml", GameInfo(), quiet).volume, 50);

    // A file that does not parse: the player's bindings are kept aside, not lost.
    fs::remove(path);
    std::ofstream(path) << broken;
    std::ostringstream warnings;
    EXPECT_EQ(tk::LoadSettings(path, GameInfo(), warnings), tk::DefaultSettings(GameInfo()));
    EXPECT_NE(warnings.str().find(path + ".bad"), std::string::npos) << warnings.str();
    const std::string note = tk::SaveSettings(s, path, GameInfo());
    EXPECT_NE(note.find(path + ".bad"), std::string::npos) << note;
    EXPECT_EQ(ReadFile(path + ".bad"), broken);
    EXPECT_EQ(tk::LoadSettings(path, GameInfo(), quiet).volume, 50);
    // The next one is a settings file already: nothing more kept aside, nothing overwritten.
    std::ofstream(path, std::ios::app) << "";
    std::ofstream(path) << broken;
    EXPECT_NE(tk::SaveSettings(s, path, GameInfo()).find(path + ".bad-2"), std::string::npos);
    EXPECT_EQ(ReadFile(path + ".bad"), broken);
    EXPECT_EQ(ReadFile(path + ".bad-2"), broken);
    EXPECT_EQ(tk::SaveSettings(s, path, GameInfo()), "");
}

// A Records.dat that is no table is kept aside, under its name, the date and the time, before
// the new table is written in its place.
TEST(SafeSaves, ADamagedTableIsKeptAsideBeforeTheSave) {
    std::string tooLong = Slot("Zed", 90);
    tooLong[0] = static_cast<char>(200);
    const std::string cases[] = {
        Table({Slot("Anna", 70)}) + std::string(50, 'q'),       // a partial last slot
        Table({tooLong, Slot("Anna", 70)}),                     // a length byte above 100
        Table(std::vector<std::string>(11, Slot("Anna", 70))),  // more than ten places
    };
    for (const std::string& bytes : cases) {
        TempGameFolder dir;
        dir.Write("Records.dat", bytes);
        TestGame t(dir.Path());
        t.Start();
        std::string failure;
        const std::int32_t place = KeepResult(t.g().records, 80, failure);
        EXPECT_EQ(failure, "");
        const std::vector<std::string> aside = Named(dir.Path(), "Records.dat.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), bytes);
        // The new table: the whole places read at the start, with the result entered.
        const std::string now = ReadFile(dir.File("Records.dat"));
        ASSERT_EQ(now.size(), 1188u);
        ASSERT_GT(place, 0);
        EXPECT_EQ(ScoreAt(now, place), 80);
        EXPECT_EQ(now.find(Slot("Anna", 70)) != std::string::npos, true);
        // A good table is never kept aside.
        EXPECT_EQ(KeepResult(t.g().records, 1000, failure), 1);
        EXPECT_EQ(Named(dir.Path(), "Records.dat.damaged-").size(), 1u);
    }
}

// Two games in one folder, each started before the other saved: each save enters its result
// into the table the file holds then, and the place announced is the place in that table.
TEST(SafeSaves, GamesEndingInTurnKeepEveryResult) {
    TempGameFolder dir;
    TestGame a(dir.Path());
    TestGame b(dir.Path());
    a.Start();
    b.Start();
    std::string failure;
    EXPECT_EQ(KeepResult(a.g().records, 300, failure), 1);
    EXPECT_EQ(KeepResult(b.g().records, 200, failure), 2);
    EXPECT_EQ(KeepResult(a.g().records, 250, failure), 2);
    EXPECT_EQ(KeepResult(b.g().records, 400, failure), 1);
    const std::string file = ReadFile(dir.File("Records.dat"));
    EXPECT_EQ(ScoreAt(file, 1), 400);
    EXPECT_EQ(ScoreAt(file, 2), 300);
    EXPECT_EQ(ScoreAt(file, 3), 250);
    EXPECT_EQ(ScoreAt(file, 4), 200);
    EXPECT_EQ(b.g().records.places[3].score, 250);           // the table shown is the file's
    EXPECT_TRUE(Named(dir.Path(), ".Records.dat").empty());  // no lock or temporary left
}

// Several runners playing the same round in one folder at the same moment: every result is in
// the table afterwards.
TEST(SafeSaves, RunnersEndingAtOnceKeepEveryResult) {
    TempGameFolder dir;
    std::string script = "1000 click 660 58\n";
    for (int k = 0; k < 60; ++k) {
        const int t = 1500 + k * 2000;
        const char* key = k % 2 ? "A" : "D";
        script += std::to_string(t) + " key down " + key + "\n";
        script += std::to_string(t + 700) + " key up " + key + "\n";
    }
    script += "122000 key down Return\n";
    dir.Write("play.script", script);
    constexpr int kRunners = 6;
    std::string cmd = "cd '" + dir.Path() + "' && for i in $(seq " + std::to_string(kRunners) +
                      "); do timeout 120 '" + MUNCHFALL_SIM + "' --folder . --script play.script" +
                      " --dump 123000:end$i.json >/dev/null 2>&1 & done; wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir.File("end1.json"));
    const nlohmann::json end = nlohmann::json::parse(in);
    const std::int32_t score = end["Scoree"];
    ASSERT_GT(score, 0);
    const std::string file = ReadFile(dir.File("Records.dat"));
    ASSERT_EQ(file.size(), 1188u);
    for (int place = 1; place <= kRunners; ++place) EXPECT_EQ(ScoreAt(file, place), score) << place;
    EXPECT_EQ(ScoreAt(file, kRunners + 1), 0);
}

// The result reaches the file before the round-end box is shown, so that a game ended while the
// box is open (a hang-up, the display gone) has kept it.
TEST(SafeSaves, TheResultIsSavedBeforeTheBoxIsShown) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    Game& s = t.g();
    s.round.phase = Phase::Round;
    s.round.secondsLeft = 1;
    s.round.score = 150;
    bool looked = false;
    t.At(1100, [&] {
        ASSERT_TRUE(t.app->OpenMessage());
        looked = true;
        EXPECT_EQ(ScoreAt(ReadFile(dir.File("Records.dat")), 1), 150);
    });
    t.KeyDown(1100, Action::Confirm);
    t.RunUntil(1200);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(t.app->OpenMessage());
}

// A full disk, on a small file system of the test's own: the save fails naming the reason, the
// old table stays whole on disk, nothing is left beside it, and the result is still in memory
// for the next save.
TEST(SafeSaves, AFullDiskLeavesTheOldTable) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs of its own";
    TempGameFolder dir;
    const std::string small = RootOf(dir) + "small/";
    fs::create_directory(small);
    if (::mount("none", small.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string old = WholeTable({Slot("Old", 300)});
    std::ofstream(small + "Records.dat", std::ios::binary) << old;
    HighScores table;
    table.saveTo = table.readFrom = small + "Records.dat";
    table.places[1].score = 300;
    table.onFile = table.places;
    {
        std::ofstream filler(small + "filler", std::ios::binary);
        filler << std::string(64 * 1024, 'x');  // as much as fits
    }
    std::string failure;
    KeepResult(table, 500, failure);
    EXPECT_NE(failure.find(std::strerror(ENOSPC)), std::string::npos) << failure;
    EXPECT_NE(failure.find(small + "Records.dat"), std::string::npos) << failure;
    EXPECT_EQ(ReadFile(small + "Records.dat"), old);
    EXPECT_EQ(Named(small, ".").size(), 0u);  // no temporary, no lock
    EXPECT_EQ(table.places[1].score, 500);
    // Room again: the next save keeps this round's result and the one that failed.
    fs::remove(small + "filler");
    EXPECT_EQ(KeepResult(table, 400, failure), 2);
    EXPECT_EQ(failure, "");
    const std::string now = ReadFile(small + "Records.dat");
    EXPECT_EQ(ScoreAt(now, 1), 500);
    EXPECT_EQ(ScoreAt(now, 2), 400);
    EXPECT_EQ(ScoreAt(now, 3), 300);
    ::umount(small.c_str());
}

}  // namespace
