// The high-score table: Records.dat byte for byte, the load (damaged files too), the insertion,
// the congratulation, the list, the save that never loses the old table, and the names' code page.
#include "records/HighScores.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "game/Frame.h"
#include "records_bytes.h"
#include "toolkit/CodePage.h"
#include "toolkit/Error.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so the callers check the size first where
// they go on to cut the content into slots.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A place counts as taken when its length byte, name[0], is not 0; the score is not looked at.
// Places run from 1 to 10, and slot 0 is left out.
std::vector<std::int32_t> Scores(const Game& s) {
    std::vector<std::int32_t> v;
    for (std::size_t i = 1; i <= 10; ++i)
        if (s.records.places[i].name[0] != 0) v.push_back(s.records.places[i].score);
    return v;
}

std::vector<std::string> Lines(const GameWindow& f) {
    std::vector<std::string> v;
    for (const auto& it : f.recordsList->Items()) v.push_back(it.text);
    return v;
}

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// The file holds slot 0 zero and then the table as it stands in memory, byte for byte.
void ExpectFileHoldsTable(const std::string& file, const Game& s) {
    ASSERT_EQ(file.size(), 1188u);
    EXPECT_EQ(file.substr(0, 108), std::string(108, '\0'));
    for (std::size_t i = 1; i <= 10; ++i) {
        // The entry is compared as raw memory, so the bytes behind a short name and any padding
        // must match too, not just the name and the score.
        const ScoreEntry& e = s.records.places[i];
        EXPECT_EQ(file.compare(108 * i, 108, reinterpret_cast<const char*>(&e), 108), 0) << i;
    }
}

// The user's name as the table stores it.
std::string StoredUserName() {
    // The cut comes after the conversion because the limit of 100 is in bytes of the code page,
    // one to a character; cutting the UTF-8 text could split a character.
    std::string b = tk::Utf8ToCp1251(PlayerName());
    if (b.size() > 100) b.resize(100);
    return b;
}

// Runs f; every message box it opens (up to `boxes`) is read and closed at once.
std::vector<std::string> ClosingBoxes(TestGame& t, const std::function<void()>& f, int boxes = 1) {
    // The look and the key press are queued at the present moment before f runs, so they are
    // waiting when f opens a box. For each box the look is queued ahead of Confirm, since a closed
    // box has no text left to read. Where no box is open the look adds nothing, so the result may
    // hold fewer than `boxes` texts. The last RunUntil works off what f left in the queue.
    std::vector<std::string> shown;
    for (int b = 0; b < boxes; ++b) {
        t.At(t.NowMs(), [&] {
            if (t.app->OpenMessage()) shown.push_back(t.app->OpenMessage()->text);
        });
        t.KeyDown(t.NowMs(), Action::Confirm);
    }
    f();
    t.RunUntil(t.NowMs());
    return shown;
}

// The tests compare the whole text of the box, so a change to the wording of the congratulation
// has to be made here and in Short as well. Long is for a result that entered the table, Short for
// one that did not.
std::string Long(std::int32_t score, std::int32_t place) {
    return "Поздравляю, вы набрали " + std::to_string(score) + " очков и попали на " +
           std::to_string(place) + " место в таблице рекордов!";
}
std::string Short(std::int32_t score) {
    return "Поздравляю, вы набрали " + std::to_string(score) + " очков.";
}

TEST(HighScores, AFirstStartCreatesTheFileAndTheFirstResultWritesTheWholeTable) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    ASSERT_TRUE(fs::exists(dir.File("Records.dat")));
    // Start-up creates the file but writes no slots into it; the 1188 bytes, eleven slots of 108,
    // come with the first recorded result.
    EXPECT_EQ(fs::file_size(dir.File("Records.dat")), 0u);
    EXPECT_EQ(t.window().recordsList->Count(), 0u);

    t.g().round.score = 57;
    auto boxes = ClosingBoxes(t, [&] { RecordResult(*t.game); });
    EXPECT_EQ(boxes, (std::vector<std::string>{Long(57, 1)}));
    const std::string file = ReadFile(dir.File("Records.dat"));
    ASSERT_EQ(file.size(), 1188u);
    EXPECT_EQ(file.substr(0, 108), std::string(108, '\0'));
    EXPECT_EQ(file.substr(108, 108), Slot(StoredUserName(), 57));
    // Place 1 ends at byte 216, and the nine places behind it must be zero although they hold no
    // result.
    EXPECT_EQ(file.substr(216), std::string(9 * 108, '\0'));
    ASSERT_EQ(t.window().recordsList->Count(), 1u);
    EXPECT_TRUE(t.window().recordsList->At(0).font.underline);
    EXPECT_TRUE(t.window().recordsScroll->Visible());
}

TEST(HighScores, AResultTakesTheFirstPlaceWithALowerScore) {
    const std::vector<std::int32_t> full = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    struct Case {
        const char* what;
        std::vector<std::int32_t> before;
        std::int32_t result;
        std::int32_t place;  // 0: not entered
        std::vector<std::int32_t> after;
    };
    // An entry must be strictly lower to give way. A result of 40 against 50, 40, 40 passes both
    // forties and takes the empty place 4; a result of 10 against a full table ending in 10 finds
    // no place. An empty place scores 0, which is not lower than a result of 0, so 0 does not
    // enter even an empty table.
    const Case cases[] = {
        {"equal scores stay above", {50, 40, 40}, 40, 4, {50, 40, 40, 40}},
        {"0 never enters", {}, 0, 0, {}},
        {"0 never enters below others", {50, 40}, 0, 0, {50, 40}},
        {"place 1 drops the tenth", full, 200, 1, {200, 100, 90, 80, 70, 60, 50, 40, 30, 20}},
        {"below a full table", full, 10, 0, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder dir;
        std::vector<std::string> slots;
        // The names are A, B, C and so on: Scores skips entries with an empty name, so each slot
        // needs at least one letter.
        for (std::size_t i = 0; i < c.before.size(); ++i)
            slots.push_back(Slot(std::string(1, static_cast<char>('A' + i)), c.before[i]));
        dir.Write("Records.dat", Table(slots));
        TestGame t(dir.Path());
        t.Start();
        t.g().round.score = c.result;
        auto boxes = ClosingBoxes(t, [&] { RecordResult(*t.game); });
        EXPECT_EQ(boxes,
                  (std::vector<std::string>{c.place ? Long(c.result, c.place) : Short(c.result)}));
        EXPECT_EQ(Scores(t.g()), c.after);
        // The scroll is shown for a result that entered the table and stays hidden otherwise.
        EXPECT_EQ(t.window().recordsScroll->Visible(), c.place != 0);
        std::vector<bool> underlined;
        for (const auto& it : t.window().recordsList->Items())
            underlined.push_back(it.font.underline);
        // The new entry's line alone is underlined. Place and list position differ by one here
        // because no place above the new one is empty.
        std::vector<bool> want(c.after.size(), false);
        if (c.place) want[static_cast<std::size_t>(c.place - 1)] = true;
        EXPECT_EQ(underlined, want);
        if (c.place) {
            EXPECT_EQ(EntryName(t.g().records.places[static_cast<std::size_t>(c.place)]),
                      tk::Cp1251ToUtf8(StoredUserName()));
        }
        // The whole table is saved every time, as it stands in memory.
        ExpectFileHoldsTable(ReadFile(dir.File("Records.dat")), t.g());
    }
}

TEST(HighScores, BytesThatAreNotSignificantAreWrittenAsTheEntryHoldsThem) {
    const std::string user = StoredUserName();
    // The old name is made five bytes longer than the user's and must still fit into the 100 bytes
    // of a name.
    ASSERT_LT(user.size(), 95u);
    const std::string longer(user.size() + 5, 'X');
    const std::string fill = "\xAB\xCD\xEF";
    TempGameFolder dir;
    dir.Write("Records.dat", Table({Slot(longer, 100, 'p', fill)}));
    TestGame t(dir.Path());
    t.Start();
    t.g().round.score = 200;
    ClosingBoxes(t, [&] { RecordResult(*t.game); });
    const std::string file = ReadFile(dir.File("Records.dat"));
    ASSERT_EQ(file.size(), 1188u);
    // Place 1 took the user's name over the old entry's bytes, which stay behind it.
    std::string want = Slot(longer, 200, 'p', fill);
    // With a user name of 4 bytes the old name is 9 times X: byte 0 becomes 4, bytes 1 to 4 take
    // the new name, and bytes 5 to 9 keep their X. Clearing the entry before the name is set would
    // break this.
    want[0] = static_cast<char>(user.size());
    want.replace(1, user.size(), user);
    EXPECT_EQ(file.substr(108, 108), want);
    EXPECT_EQ(file.substr(216, 108), Slot(longer, 100, 'p', fill));  // moved down whole
}

TEST(HighScores, ListLinesArePaddedByTwiceTheirLength) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    Game& s = t.g();
    struct Place {
        std::size_t place;
        const char* name;
        std::int32_t score;
        std::string line;
    };
    // The number of spaces is 36 less twice the length of the place and name together. "1)
    // Unknown" has 10 characters, so 36 - 20 = 16 spaces; 17 characters leave 2, and 18 leave
    // none. Places 3 and 6 to 9 stay empty.
    const Place places[] = {
        {1, "Unknown", 57, "1) Unknown" + std::string(16, ' ') + "57"},
        {2, "Иван", 40, "2) Иван" + std::string(22, ' ') + "40"},  // characters, not bytes
        {4, "Abcdefghijklmn", 30, "4) Abcdefghijklmn" + std::string(2, ' ') + "30"},  // 17
        {5, "Abcdefghijklmno", 20, "5) Abcdefghijklmno20"},  // 18: no spaces
        {10, "Z", 1, "10) Z" + std::string(26, ' ') + "1"},
    };
    for (const Place& p : places) {
        SetEntryName(s.records.places[p.place], p.name);
        s.records.places[p.place].score = p.score;
    }
    FillList(t.g().records, *t.window().recordsList,
             3);  // list position 3 is place 4: empty places are skipped
    std::vector<std::string> want;
    for (const Place& p : places) want.push_back(p.line);
    EXPECT_EQ(Lines(t.window()), want);
    for (std::size_t i = 0; i < t.window().recordsList->Count(); ++i) {
        const auto& it = t.window().recordsList->At(i);
        EXPECT_EQ(it.font.family, kFontFamily);
        EXPECT_EQ(it.font.size, 25.0f);
        EXPECT_FALSE(it.font.bold);
        // Index 2 is list position 3, counted from 0; it shows place 4, since place 3 is empty.
        EXPECT_EQ(it.font.underline, i == 2) << i;
        EXPECT_EQ(it.color, (tk::Color{0, 0, 0, 255}));
        // The score stays in view where a long name is drawn shortened.
        EXPECT_EQ(it.keepEnd, std::to_string(places[i].score).size()) << i;
    }
}

TEST(HighScores, ADamagedFileLoadsItsWholeSlotsAndStaysAsItIsUntilTheNextSave) {
    const std::string anna = Slot("Anna", 70);
    std::string tooLong = Slot(std::string(100, 'Z'), 90);
    // The length byte claims 200 although a name has room for 100; taken at its word, it would
    // make a reader run past the name.
    tooLong[0] = static_cast<char>(200);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::int32_t> scores;
    };
    // Table puts the zero slot 0 in front, so Table({anna}) is 216 bytes and eleven entries make
    // twelve slots, of which the last is ignored. A slot that is cut short is dropped whole, while
    // the whole slots before it still load.
    const Case cases[] = {
        {"two whole slots", Table({anna}), {70}},
        {"a partial last slot", Table({anna}) + std::string(50, 'q'), {70}},
        {"exactly one slot", std::string(108, '\0'), {}},
        {"a partial first slot", std::string(108, '\0') + anna.substr(0, 50), {}},
        {"a length byte above 100", Table({tooLong, anna}), {90, 70}},
        {"more than eleven slots", Table(std::vector<std::string>(11, anna)),
         std::vector<std::int32_t>(10, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder dir;
        dir.Write("Records.dat", c.bytes);
        TestGame t(dir.Path());
        ASSERT_NO_THROW(t.Start());
        EXPECT_TRUE(t.g().clocks.movementTick.Enabled());  // start-up ran to its end
        EXPECT_EQ(Scores(t.g()), c.scores);
        EXPECT_EQ(t.window().recordsList->Count(), c.scores.size());
        for (std::size_t i = 1; i <= 10; ++i) EXPECT_LE(t.g().records.places[i].name[0], 100);
        // Loading repairs the table in memory alone; the damaged bytes on disk stay until
        // something is saved.
        EXPECT_EQ(ReadFile(dir.File("Records.dat")), c.bytes);

        // A result of 0 does not enter the table but is still followed by a save, so this replaces
        // the damaged file without changing the entries.
        t.g().round.score = 0;
        ClosingBoxes(t, [&] { RecordResult(*t.game); });
        ExpectFileHoldsTable(ReadFile(dir.File("Records.dat")), t.g());
    }
    // The clamped name reads as its 100 bytes.
    TempGameFolder dir;
    dir.Write("Records.dat", Table({tooLong}));
    TestGame t(dir.Path());
    t.Start();
    EXPECT_EQ(EntryName(t.g().records.places[1]), std::string(100, 'Z'));
}

// Where the game folder may not be written, the table goes to the player's data folder
// (records_place_test.cpp); but a Records.dat that is there and cannot be read is never passed
// over for an empty table.
TEST(HighScores, StartUpStopsNamingARecordsDatThatCannotBeRead) {
    TempGameFolder dir;
    // The player's data folder, empty, where the real one might hold a table.
    const std::string data = fs::path(dir.Path()).parent_path().parent_path().string() + "/data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // A folder exists under the name but cannot be read as a file, and unlike permission bits this
    // holds for root too.
    fs::create_directory(dir.File("Records.dat"));  // a folder in its place
    TestGame t(dir.Path());
    try {
        t.Start();
        ADD_FAILURE() << "start-up went on";
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.File("Records.dat")), std::string::npos)
            << e.what();
    }
    // The movement timer is off, so start-up did not run to its end, and the absent data folder
    // shows that no table was begun there instead.
    EXPECT_FALSE(t.g().clocks.movementTick.Enabled());
    EXPECT_FALSE(fs::exists(data));
    ::unsetenv("XDG_DATA_HOME");
}

// Makes saving fail part-way: files may not grow past 600 bytes.
struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &old);
        // The copy keeps the hard limit and lowers just the soft one, which a process may raise
        // again without privileges. The table needs 1188 bytes, so 600 stops a save part-way.
        rlimit lim = old;
        lim.rlim_cur = 600;
        // The default action of SIGXFSZ ends the process, which would take the whole test program
        // down.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a short write instead of a signal
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    // The limit is lifted before the old handler returns, so no write can meet the limit with the
    // signal active again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

TEST(HighScores, ASaveThatFailsLeavesTheOldFileAndIsReported) {
    struct Case {
        const char* what;
        std::function<std::function<void()>(const TempGameFolder&)> breakSave;  // returns a mend
        bool needsPermissions;
    };
    const Case cases[] = {
        {"the disk fills half way",
         [](const TempGameFolder&) -> std::function<void()> {
             // The limit has to outlive this function, so the returned mend owns it. It is held by
             // a shared_ptr because std::function needs a copyable callable, and resetting the
             // last pointer runs the destructor that lifts the limit.
             auto lim = std::make_shared<FileSizeLimit>();
             return [lim]() mutable { lim.reset(); };
         },
         false},
        {"the folder and the file became read-only",
         [](const TempGameFolder& d) -> std::function<void()> {
             ::chmod(d.File("Records.dat").c_str(), 0444);
             ::chmod(d.Path().c_str(), 0555);
             // The folder is captured by reference, so it must outlive the mend; in the loop below
             // it is declared first and therefore destroyed last.
             return [&d] {
                 ::chmod(d.Path().c_str(), 0755);
                 ::chmod(d.File("Records.dat").c_str(), 0644);
             };
         },
         true},
    };
    std::vector<std::string> old;
    for (std::int32_t v = 100; v >= 10; v -= 10) old.push_back(Slot("Old", v, 'o'));
    const std::string oldFile = Table(old);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Permission bits do not hold root back, so as root the save would succeed and the case
        // would prove nothing.
        if (c.needsPermissions && ::geteuid() == 0) continue;
        TempGameFolder dir;
        dir.Write("Records.dat", oldFile);
        TestGame t(dir.Path());
        t.Start();
        Game& s = t.g();
        // The real clock ends the round at 1000 ms: the congratulation, then the error report.
        s.round.phase = Phase::Round;
        s.round.secondsLeft = 1;
        s.round.score = 150;
        std::vector<std::string> boxes;
        auto look = [&] {
            if (t.app->OpenMessage()) boxes.push_back(t.app->OpenMessage()->text);
        };
        // The first Confirm, at 1100 ms, closes the congratulation, and the error report must be
        // open by the look at 1200 ms. At each moment the look is queued before the key that
        // closes the box.
        t.At(1100, look);
        t.KeyDown(1100, Action::Confirm);
        t.At(1200, look);
        t.KeyDown(1200, Action::Confirm);
        // Saving is broken after Start, so the table loads undisturbed and the failure meets the
        // save at the end of the round.
        std::function<void()> mend = c.breakSave(dir);
        t.RunUntil(1300);
        // Mended before the first ASSERT, which returns from the test when it fails and would
        // leave the folder read-only.
        mend();

        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], Long(150, 1));
        EXPECT_NE(boxes[1].find(dir.File("Records.dat")), std::string::npos) << boxes[1];
        EXPECT_EQ(ReadFile(dir.File("Records.dat")), oldFile);
        // A half-written file under another name must not stay behind: Records.dat is the one
        // plain file allowed in the folder.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_TRUE(e.is_directory() || e.path().filename() == "Records.dat") << e.path();
        // The table stays updated in memory; the next save writes all of it.
        EXPECT_EQ(s.records.places[1].score, 150);
        EXPECT_EQ(t.window().recordsList->Count(), 10u);
        SaveHighScores(t.g().records);
        const std::string now = ReadFile(dir.File("Records.dat"));
        ASSERT_EQ(now.size(), 1188u);
        // The new 150 pushed each old entry down by one: the old first now begins at 2 * 108 =
        // 216, and the old ninth, old[8], at 10 * 108 = 1080.
        EXPECT_EQ(now.substr(216, 108), old[0]);
        EXPECT_EQ(now.substr(1080, 108), old[8]);  // the old tenth dropped out
    }
}

TEST(CodePage, NamesRoundTripThroughCodePage1251) {
    const std::string name = "Иван Ёжиков";
    const std::string bytes = tk::Utf8ToCp1251(name);
    // Ё and ё are the letters to watch: they lie at A8 and B8, outside the unbroken run from C0 to
    // FF that holds the rest of the Russian alphabet.
    EXPECT_EQ(bytes, "\xC8\xE2\xE0\xED \xA8\xE6\xE8\xEA\xEE\xE2");
    EXPECT_EQ(tk::Cp1251ToUtf8(bytes), name);
    // Every byte the code page defines comes back as itself; 0x98 is the one it leaves out.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        if (b == 0x98) {
            EXPECT_EQ(tk::Cp1251ToUtf8(one), "?");
            continue;
        }
        EXPECT_EQ(tk::Utf8ToCp1251(tk::Cp1251ToUtf8(one)), one) << b;
    }
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarksAndNamesAreCut) {
    ScoreEntry e;
    SetEntryName(e, "Zoë 日本 😀 №1");
    // Each lacking character becomes one question mark however many UTF-8 bytes it has, four for
    // the emoji. № is in the code page, at B9. The literal is split because "\xB91" would be read
    // as a single escape.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.name + 1), e.name[0]),
              "Zo? ?? ? \xB9"
              "1");
    // C3 opens a two-byte sequence, but z cannot continue it: C3 alone becomes a question mark and
    // z is kept.
    EXPECT_EQ(tk::Utf8ToCp1251("a\xFF\xC3z"), "a??z");  // bytes that are not UTF-8

    // 150 letters are 300 bytes in UTF-8 but 150 in the code page, so the cut at 100 bytes leaves
    // 100 whole letters.
    SetEntryName(e, Repeat("Я", 150));
    ASSERT_EQ(e.name[0], 100);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.name + 1), 100),
              std::string(100, '\xDF'));
    EXPECT_EQ(EntryName(e), Repeat("Я", 100));
}

TEST(CodePage, TheRunnerDumpsNamesAsUtf8) {
    TempGameFolder dir;
    dir.Write("Records.dat", Table({Slot(tk::Utf8ToCp1251("Пётр"), 33)}));
    std::string dump = dir.File("dump.json");
    std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                      "' --dump 10:'" + dump + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["RecordsLoad"][0]["Name"], "Пётр");
    EXPECT_EQ(j["RecordsLoad"][0]["Score"], 33);
    // "1) Пётр" is 7 characters, so 36 - 14 = 22 spaces; counting its UTF-8 bytes would give
    // fewer.
    EXPECT_EQ(j["ListBox1"][0]["text"], "1) Пётр" + std::string(22, ' ') + "33");
}

}  // namespace

namespace {

TEST(HighScoresSim, AScriptedRoundEndsInTheTableOnDisk) {
    TempGameFolder dir;
    std::string script = "500 move 660 58\n500 click 660 58\n";
    // Return every two seconds closes the round-end box whenever it comes.
    for (int ms = 60000; ms <= 400000; ms += 2000)
        script += std::to_string(ms) + " key down Return\n" + std::to_string(ms + 100) +
                  " key up Return\n";
    dir.Write("round.txt", script);
    const std::string early = dir.File("early.json"), late = dir.File("late.json");
    std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                      "' --script '" + dir.File("round.txt") + "' --dump 1000:'" + early +
                      "' --dump 401000:'" + late + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto load = [](const std::string& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    };
    // Pause is 0 while a round runs, and without a round there is no result to look for on disk.
    if (load(early)["Pause"] != 0) GTEST_SKIP() << "New Game does not start a round in this build";
    nlohmann::json j = load(late);
    EXPECT_EQ(j["Pause"], 1);
    EXPECT_EQ(j["visible"]["NewGame"], true);
    const std::int32_t score = j["Scoree"];
    const std::string file = ReadFile(dir.File("Records.dat"));
    ASSERT_EQ(file.size(), 1188u);
    EXPECT_EQ(file.substr(0, 108), std::string(108, '\0'));
    // The score is whatever the round yields, so both outcomes are covered. Even a score of 0 must
    // leave a full-sized file, with its ten places zero.
    if (score > 0) {
        EXPECT_EQ(file.substr(108, 108), Slot(StoredUserName(), score));
        EXPECT_EQ(j["RecordsLoad"][0]["Name"], PlayerName());
        EXPECT_EQ(j["visible"]["Scroll"], true);
    } else {
        EXPECT_EQ(file.substr(108), std::string(10 * 108, '\0'));
    }
}

}  // namespace
