// Where Records.dat is kept and how it is saved: the game folder for a copy run from where it
// was built, the player's data folder for an installed copy or a game folder the player may not
// write; saves that keep the old file's mode, group and link, clear up after a killed save, and
// fail with the reason at a file-size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TestGame.h"
#include "records/HighScores.h"
#include "records_bytes.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or can't be opened reads as an empty string, with no error. The tests
// lean on this when they compare with value_or(""), and pair it with fs::exists where a missing
// file and an empty one must be told apart.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at a link itself, not at what it points to.
struct stat Lstat(const std::string& path) {
    // Zeroed first, so a path that does not exist gives inode 0 and mode 0. A comparison of inodes
    // before and after then also holds for a file that was absent both times.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// The folder holding a TempGameFolder's game folder: room for the player's data beside it.
std::string RootOf(const TempGameFolder& dir) {
    // The game folder's path ends in a slash, so the first parent_path only drops that slash and
    // the second goes up: "/tmp/x/game/" becomes "/tmp/x/game", then "/tmp/x", and the result is
    // "/tmp/x/".
    return fs::path(dir.Path()).parent_path().parent_path().string() + "/";
}

// The temporaries a save may leave in a folder.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        // Matches names such as ".Records.dat.a1B2c3". Records.dat itself does not count, as it
        // lacks the leading dot.
        if (n.size() > 1 && n[0] == '.' && n.find(".dat.") != std::string::npos) v.push_back(n);
    }
    return v;
}

// Sets environment variables for one test and puts them back afterwards (nullptr: unset).
class ScopedEnv {
  public:
    // List a name once only: the old values go back in the order listed, so with A at 0, setting A
    // to 1 and then to 2 would save 0 and 1 and leave A at 1.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // Copied into a string before the change, because the pointer from getenv may not
            // outlive a setenv or unsetenv of the same name. An unset variable is kept as nullopt,
            // apart from one set to "".
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    // Runs at the end of the scope, so also when a failed ASSERT returns from the test early, and
    // between the cases of a loop that declares the object in its body.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(RecordsPlace, ThePlayersDataFolderComesFromXdgDataHomeOrTheHome) {
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    // Built before the loop: getpwuid returns static storage, which a later lookup inside
    // UserDataFolder may overwrite.
    const std::string db = std::string(pw->pw_dir) + "/.local/share/munchfall/";
    struct Case {
        const char* what;
        const char* xdg;
        const char* home;
        std::string want;
    };
    // A nullptr unsets the variable and "" sets it to an empty value. Both have to lead to the
    // next source: XDG_DATA_HOME, then HOME, then the user database.
    const Case cases[] = {
        {"XDG_DATA_HOME", "/srv/data", "/home/p", "/srv/data/munchfall/"},
        {"XDG_DATA_HOME with a trailing slash", "/srv/data/", "/home/p", "/srv/data/munchfall/"},
        {"a relative XDG_DATA_HOME is ignored", "data", "/home/p",
         "/home/p/.local/share/munchfall/"},
        {"an empty XDG_DATA_HOME", "", "/home/p/", "/home/p/.local/share/munchfall/"},
        {"HOME unset: the user database", nullptr, nullptr, db},
        {"HOME empty: the user database", nullptr, "", db},
        {"HOME relative: the user database", nullptr, "p", db},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env{{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
        EXPECT_EQ(tk::UserDataFolder("munchfall"), c.want);
    }
}

// In process, as whoever runs the tests (root here, whom no permission stops).
TEST(RecordsPlace, ABuiltCopyKeepsItsTableBesideItAndAnInstalledOneInThePlayersFolder) {
    // The two tables differ in their first score, 300 against 700, so the score in place 1 after
    // the start tells which file was read.
    const std::string old = WholeTable({Slot("Old", 300)});
    const std::string mine = WholeTable({Slot("Mine", 700)});
    enum Where { GameFolder, PlayersFolder };
    struct Case {
        const char* what;
        bool installed;
        std::optional<std::string> gameFile, playersFile;
        Where savedIn;
        std::int32_t firstScore;  // place 1 after the start; 0: empty
    };
    // The second case has both tables and expects 300: a built copy takes its own folder's table
    // even when the player's folder holds one. The last case is the same pair for an installed
    // copy and expects 700.
    const Case cases[] = {
        {"built, first start", false, std::nullopt, std::nullopt, GameFolder, 0},
        {"built, with a table", false, old, mine, GameFolder, 300},
        {"installed in a writable folder, first start", true, std::nullopt, std::nullopt,
         PlayersFolder, 0},
        {"installed, the game folder's table is the start", true, old, std::nullopt, PlayersFolder,
         300},
        {"installed, the player's own table comes first", true, old, mine, PlayersFolder, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder dir;
        // Inside the temporary root, so the test does not touch the real data folder of whoever
        // runs it. It is not created here, because a later check wants to see that the start did
        // not create it either.
        const std::string data = RootOf(dir) + "data";
        ScopedEnv env{{"XDG_DATA_HOME", data.c_str()}};
        const std::string gameFile = dir.File("Records.dat");
        const std::string playersFile = data + "/munchfall/Records.dat";
        if (c.gameFile) dir.Write("Records.dat", *c.gameFile);
        if (c.playersFile) {
            fs::create_directories(data + "/munchfall");
            std::ofstream(playersFile, std::ios::binary) << *c.playersFile;
        }
        TestGame t(dir.Path());
        // Has to be set before Start, which picks the place to save to according to it.
        t.g().installed = c.installed;
        t.Start();
        const std::string saveTo = c.savedIn == GameFolder ? gameFile : playersFile;
        EXPECT_EQ(t.g().records.saveTo, saveTo);
        EXPECT_EQ(t.g().records.places[1].score, c.firstScore);
        // A first start in the game folder leaves the empty file it always has; the player's
        // folder is made by the first save.
        EXPECT_EQ(fs::exists(gameFile), c.gameFile || c.savedIn == GameFolder);
        // The start may choose the player's folder but must not make it: it exists at this point
        // just where the case itself put a table there.
        EXPECT_EQ(fs::exists(data), c.playersFile.has_value());

        // 900 beats both 300 and 700, so the new result takes place 1 and the former first score
        // moves down to place 2.
        EnterResult(t.g().records, 900);
        SaveHighScores(t.g().records);
        const std::string saved = ReadFile(saveTo);
        // Slot 0 and ten places of 108 bytes make 1188. This is an ASSERT because substr throws
        // when it starts past the end of a short file.
        ASSERT_EQ(saved.size(), 1188u);
        // Place 1 starts at byte 108 and its score at 108 + 104 = 212. 900 is 0x384, stored low
        // byte first as 84 03 00 00. The name is left out of the comparison.
        EXPECT_EQ(saved.substr(108 + 104, 4), Slot("", 900).substr(104));
        // Place 2 starts at 2 * 108 = 216. On a first start firstScore is 0, which is also what an
        // empty slot holds.
        EXPECT_EQ(saved.substr(216 + 104, 4), Slot("", c.firstScore).substr(104));
        // Matters most where an installed copy started from the game folder's table: after the
        // save, the player's file is the one the table counts as read from.
        EXPECT_EQ(t.g().records.readFrom, saveTo);
        // The other place is as it was.
        if (c.savedIn == PlayersFolder) {
            EXPECT_EQ(ReadFile(gameFile), c.gameFile.value_or(""));
            // Needed beside the comparison of contents, which an unwanted empty file would pass.
            EXPECT_EQ(fs::exists(gameFile), c.gameFile.has_value());
            if (!c.playersFile) {  // made by the save
                // Checked just for a folder the save made. One made by the test has whatever mode
                // the umask gave it.
                EXPECT_EQ(Lstat(data + "/munchfall").st_mode & 07777, 0700u);
            }
        } else {
            EXPECT_EQ(fs::exists(playersFile), c.playersFile.has_value());
            EXPECT_EQ(ReadFile(playersFile), c.playersFile.value_or(""));
        }
    }
}

TEST(RecordsPlace, AFailedStartUpLeavesNoRecordsDatAnywhere) {
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "built");
        TempGameFolder dir;
        const std::string data = RootOf(dir) + "data";
        ScopedEnv env{{"XDG_DATA_HOME", data.c_str()}};
        // A picture the start needs. Without it Start throws, and no records file may have been
        // created by then.
        dir.Remove("OrcLeft/Foot2.png");
        TestGame t(dir.Path());
        t.g().installed = installed;
        EXPECT_THROW(t.Start(), tk::Error);
        EXPECT_FALSE(fs::exists(dir.File("Records.dat")));
        EXPECT_FALSE(fs::exists(data));
    }
}

TEST(RecordsPlace, ALinkToAMissingFileIsNeverFollowed) {
    TempGameFolder dir;
    const std::string root = RootOf(dir);
    const std::string data = root + "data";
    ScopedEnv env{{"XDG_DATA_HOME", data.c_str()}};
    fs::create_directories(root + "elsewhere");
    const std::string target = root + "elsewhere/scores.dat";
    // The target's folder exists but the target does not, so a plain open for writing through the
    // link would succeed and create scores.dat there.
    fs::create_symlink(target, dir.File("Records.dat"));

    TestGame t(dir.Path());
    t.Start();
    // This is a built copy, which would otherwise save in the game folder; the dangling link sends
    // it to the player's folder.
    EXPECT_EQ(t.g().records.saveTo, data + "/munchfall/Records.dat");
    EnterResult(t.g().records, 42);
    SaveHighScores(t.g().records);
    EXPECT_EQ(fs::file_size(data + "/munchfall/Records.dat"), 1188u);
    EXPECT_TRUE(fs::is_symlink(dir.File("Records.dat")));
    EXPECT_EQ(fs::read_symlink(dir.File("Records.dat")), target);
    // Checked on the target's own path, as fs::exists follows links and says nothing about the
    // link itself.
    EXPECT_FALSE(fs::exists(target));

    // Saving through such a link is refused, naming it.
    try {
        tk::WriteFileAtomically(dir.File("Records.dat"), {1, 2, 3});
        ADD_FAILURE() << "saved through a link to a missing file";
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.File("Records.dat")), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(target));
    // A save through a link puts its temporary beside the target, so that is where a leftover
    // would be.
    EXPECT_TRUE(Temporaries(root + "elsewhere").empty());
}

TEST(RecordsPlace, ASaveKeepsTheOldFilesModeGroupOwnerAndLink) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to give files away";
    struct Case {
        const char* what;
        bool link;  // Records.dat is a link to ../shared/scores.dat
        mode_t mode;
        uid_t uid;
        gid_t gid;
    };
    const Case cases[] = {
        {"a table shared by a group", false, 0664, 0, nobody->pw_gid},
        {"a private table", false, 0600, 0, 0},
        {"another player's table", false, 0640, nobody->pw_uid, nobody->pw_gid},
        {"a link to a shared table", true, 0660, 0, nobody->pw_gid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder dir;
        const std::string shared = RootOf(dir) + "shared/";
        fs::create_directories(shared);
        const std::string file = c.link ? shared + "scores.dat" : dir.File("Records.dat");
        std::ofstream(file, std::ios::binary) << WholeTable({Slot("Old", 300)});
        // A relative target is resolved from the link's folder. The game folder lies directly in
        // the root, so "../shared" is the folder made above.
        if (c.link) fs::create_symlink("../shared/scores.dat", dir.File("Records.dat"));
        ASSERT_EQ(::chown(file.c_str(), c.uid, c.gid), 0);
        // Set explicitly, because the umask decides the mode of a file made by ofstream.
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        // A save that renames a new file into place changes the inode. The old file still holds
        // its number while the temporary exists, so the two can't be equal by reuse.
        const ino_t before = Lstat(file).st_ino;

        TestGame t(dir.Path());
        t.Start();
        EnterResult(t.g().records, 500);
        SaveHighScores(t.g().records);

        const struct stat now = Lstat(file);
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_EQ(now.st_uid, c.uid);
        EXPECT_EQ(now.st_gid, c.gid);
        EXPECT_NE(now.st_ino, before);  // replaced whole, not written over
        // 500 beats 300, so the old entry is now in place 2, at byte 216, with its name and fill
        // bytes unchanged.
        EXPECT_EQ(ReadFile(file).substr(216, 108), Slot("Old", 300));
        if (c.link) {
            EXPECT_EQ(fs::read_symlink(dir.File("Records.dat")), "../shared/scores.dat");
            EXPECT_TRUE(Temporaries(shared).empty());
        }
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
    }
}

TEST(RecordsPlace, TemporariesOfAKilledSaveAreRemovedAndOthersKept) {
    struct Case {
        const char* name;
        int ageSeconds;
        bool locked;  // a save that is still writing it
        bool removed;
    };
    // To be removed, a file needs all of these: a leading dot, the name of the file being saved, a
    // suffix of six letters or digits, some age, and no lock. "keep" is too short and "a1-2c3" has
    // a hyphen. The ages put the limit somewhere between 5 and 600 seconds.
    const Case cases[] = {
        {".Records.dat.a1B2c3", 3600, false, true}, {".Records.dat.Zz9Yy8", 600, false, true},
        {".Records.dat.d4E5f6", 5, false, false},    // may be a save that has just begun
        {".Records.dat.g7H8i9", 3600, true, false},  // a save held up
        {".Records.dat.keep", 3600, false, false},  {".Records.dat.a1-2c3", 3600, false, false},
        {".Other.dat.j1K2l3", 3600, false, false},  {"Records.dat.m4N5o6", 3600, false, false},
    };
    TempGameFolder dir;
    std::vector<int> locks;
    for (const Case& c : cases) {
        const std::string p = dir.File(c.name);
        dir.Write(c.name, "partial");
        // After the write, which would otherwise set the time back to now.
        fs::last_write_time(p,
                            fs::file_time_type::clock::now() - std::chrono::seconds(c.ageSeconds));
        if (c.locked) {
            // A lock from flock belongs to the open file, not to the process, so the save's own
            // open of this file conflicts with it although both are in one process. A read-only
            // descriptor is enough for LOCK_EX.
            const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    // Saving is what clears up the folder. The locks must be held until it returns, so they are
    // closed afterwards.
    tk::WriteFileAtomically(dir.File("Records.dat"), std::vector<unsigned char>(1188, 0));
    for (int fd : locks) ::close(fd);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.File(c.name)), !c.removed) << c.name;
    EXPECT_EQ(fs::file_size(dir.File("Records.dat")), 1188u);
}

// In a child process with SIGXFSZ as a new process has it: the save must report the limit,
// not end the process.
TEST(RecordsPlace, ASaveOverTheFileSizeLimitFailsWithTheReason) {
    for (bool oldFile : {false, true}) {
        SCOPED_TRACE(oldFile ? "over an old table" : "a first save");
        TempGameFolder dir;
        const std::string old = WholeTable({Slot("Old", 300)});
        if (oldFile) dir.Write("Records.dat", old);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(out[0]);
            // The default action ends the process. Set here in case the test process ignores the
            // signal, which a forked child would inherit and which would hide a save that does not
            // guard against it.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit lim{};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            // Between nothing and the 1188 bytes of a table, so the write starts well and is cut
            // off partway. The limit applies to regular files, so the message can still go through
            // the pipe.
            lim.rlim_cur = 600;
            ::setrlimit(RLIMIT_FSIZE, &lim);
            HighScores table;
            table.saveTo = dir.File("Records.dat");
            table.places[1].score = 1;
            // Kept if nothing is thrown. The parent then finds neither the path nor the reason in
            // it, and the test fails.
            std::string message = "saved";
            try {
                SaveHighScores(table);
            } catch (const tk::Error& e) {
                message = e.what();
            }
            // The child leaves by _exit, so no destructor, such as that of `dir`, runs there on
            // things the parent still uses. A message written short gives status 3.
            const ssize_t n = ::write(out[1], message.data(), message.size());
            ::_exit(n == static_cast<ssize_t>(message.size()) ? 0 : 3);
        }
        ::close(out[1]);
        std::string message;
        char buf[512];
        // Ends when the last write end closes, which is why the parent closes its own first.
        // Reading comes before waitpid, so the child can't block on a full pipe while the parent
        // waits for it.
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            message.append(buf, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(message.find(dir.File("Records.dat")), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
        EXPECT_EQ(fs::exists(dir.File("Records.dat")), oldFile);
        // A failed save leaves the old table byte for byte as it was, and a failed first save
        // leaves no file: ReadFile gives "" and the line above rules out an empty one.
        EXPECT_EQ(ReadFile(dir.File("Records.dat")), oldFile ? old : "");
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
    }
}

// The runner as a player without privileges (through setpriv where the tests run as root, whom
// no permission bit stops), with the player's data folder in a temporary folder.
class AsPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here in SetUp also skips the body of the test.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || std::system("command -v setpriv >/dev/null 2>&1") != 0)
                GTEST_SKIP() << "needs setpriv and the user nobody";
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            home = nobody->pw_dir;
            // A prefix for the shell command, ending in a space. Clearing the supplementary groups
            // matters, as root's groups could otherwise still open files to the player. The tests
            // read an empty asPlayer as "already running without privileges".
            asPlayer = "setpriv --reuid=" + std::to_string(uid) +
                       " --regid=" + std::to_string(gid) + " --clear-groups -- ";
        } else {
            uid = ::geteuid();
            gid = ::getegid();
        }
        root = RootOf(dir);
        ::chmod(root.c_str(), 0755);
        data = root + "data";
        fs::create_directory(data);
        ::chown(data.c_str(), uid, gid);
        // The runner writes its dumps here as another user, so the folder is opened to all. That
        // takes a chmod, since the umask limits the mode of a new folder.
        fs::create_directory(root + "out");
        ::chmod((root + "out").c_str(), 0777);
        // The sanitizer build names its leak suppressions in LSAN_OPTIONS, in a folder the
        // player may not read: the player's runner gets a copy it can read.
        if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
            std::string opts = lsan;
            const std::string key = "suppressions=";
            const auto at = opts.find(key);
            if (at != std::string::npos) {
                // The path runs to the next ':' or to the end. In "a=1:suppressions=/x/s.txt:b=2"
                // the key is at 4 and is 13 long, the colon is at 25, and 25 - 4 - 13 = 8
                // characters are taken: "/x/s.txt".
                const auto end = opts.find(':', at);
                const std::string file =
                    opts.substr(at + key.size(), end == std::string::npos ? std::string::npos
                                                                          : end - at - key.size());
                const std::string copy = root + "lsan.supp";
                std::error_code ec;
                fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
                ::chmod(copy.c_str(), 0644);
                opts.replace(at + key.size(), file.size(), copy);
            }
            lsanOptions = "LSAN_OPTIONS='" + opts + "' ";
        }
    }
    // The tests leave the game folder read-only. Without this, a user other than root could not
    // delete its files afterwards; `dir` is destroyed after TearDown.
    void TearDown() override { ::chmod(dir.Path().c_str(), 0755); }

    // Runs the runner on the game folder; `env` is put before it ("XDG_DATA_HOME=... "). The
    // exit status; stderr in `err`.
    std::string lsanOptions;  // for the player's runner, where set

    int Run(const std::string& env, const std::string& args) {
        const std::string errFile = root + "err.txt";
        // Both variables are unset first, so the player's folder depends just on what `env` puts
        // back, not on the caller's environment. The assignments stand before setpriv, where env
        // takes them as settings rather than as the command.
        const std::string cmd = "env -u XDG_DATA_HOME -u HOME " + lsanOptions + env + " " +
                                asPlayer + "'" + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                                "' " + args + " >/dev/null 2>'" + errFile + "'";
        const int status = std::system(cmd.c_str());
        err = ReadFile(errFile);
        // A shell reports a command killed by signal n as exit status 128 + n. The second branch
        // gives the same number when the shell itself is what the signal ended: 139 for signal 11.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // A whole round, its box closed; the table as the start read it at 1 s, and the state at
    // the end, with any box still open.
    int PlayARound(const std::string& env) {
        const std::string script = root + "out/round.script";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the runner starts.
        std::ofstream(script)
            << "1000 click 660 58\n121500 key down Return\n121600 key up Return\n";
        return Run(env, "--script '" + script + "' --dump 1000:'" + root +
                            "out/start.json' --dump 123000:'" + root + "out/end.json'");
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(root + "out/" + name);
        // Throws if the dump is missing or empty, so callers first check that the run ended with
        // 0.
        return nlohmann::json::parse(in);
    }
    std::string Xdg() const { return "XDG_DATA_HOME='" + data + "'"; }

    TempGameFolder dir;
    std::string root, data, home, asPlayer, err;
    uid_t uid = 0;
    gid_t gid = 0;
};

TEST_F(AsPlayer, AGameFolderThePlayerMayNotWriteSendsTheTableToThePlayersFolder) {
    const std::string old = WholeTable({Slot("Old", 300)});
    enum Where { GameFolder, PlayersFolder };
    struct Case {
        const char* what;
        mode_t folderMode;
        std::optional<std::string> file;
        mode_t fileMode;
        Where savedIn;
    };
    const Case cases[] = {
        {"a read-only folder without Records.dat", 0555, std::nullopt, 0, PlayersFolder},
        {"a read-only folder with Records.dat: a copied start", 0555, old, 0444, PlayersFolder},
        {"a writable folder, Records.dat read-only", 0777, old, 0444, PlayersFolder},
        {"a read-only folder, an empty writable Records.dat", 0555, "", 0666, PlayersFolder},
        // Never rewritten in place: a write cut short there would lose the old table.
        {"a read-only folder, a whole writable Records.dat: copied", 0555, old + "partial slot",
         0666, PlayersFolder},
        // Anyone may write in the folder, but only the owner may rename over the file: the
        // start-up's trial save finds that out (as another user only: root may do both).
        {"a sticky folder open to all, Records.dat root's and writable by all", 01777, old, 0666,
         PlayersFolder},
    };
    const std::string playersFile = data + "/munchfall/Records.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.folderMode & S_ISVTX) && asPlayer.empty()) continue;  // the file would be ours
        // The cases share one fixture, and a table saved by one would be read as the player's own
        // by the next.
        fs::remove_all(data + "/munchfall");
        ::chmod(dir.Path().c_str(), 0755);
        dir.Remove("Records.dat");
        if (c.file) {
            // Written while the folder is still 0755: once it has the case's mode, a test run
            // without root could no longer create the file.
            dir.Write("Records.dat", *c.file);
            ::chmod(dir.File("Records.dat").c_str(), c.fileMode);
        }
        // The player's own folder only where it is open to them alone.
        if (c.folderMode == 0777)
            ::chown(dir.Path().c_str(), uid, gid);
        else
            ::chown(dir.Path().c_str(), ::geteuid(), ::getegid());
        ::chmod(dir.Path().c_str(), c.folderMode);
        const ino_t before = Lstat(dir.File("Records.dat")).st_ino;

        ASSERT_EQ(PlayARound(Xdg()), 0) << err;
        // A message box still open at the end would mean that the player was shown something, such
        // as a failed save, beyond the box that Return closed.
        EXPECT_TRUE(Dump("end.json")["MessageBox"].is_null()) << Dump("end.json")["MessageBox"];
        // Less than 1188 bytes is not a whole table. The empty file counts as none, while the old
        // table with "partial slot" after it, 1200 bytes, still loads.
        const bool hadTable = c.file && c.file->size() >= 1188;
        EXPECT_EQ(Dump("start.json")["RecordsLoad"][0]["Score"], hadTable ? 300 : 0);

        const std::string saveTo = c.savedIn == GameFolder ? dir.File("Records.dat") : playersFile;
        const std::string saved = ReadFile(saveTo);
        // Also for the 1200-byte file: the 12 bytes after the table are not copied along.
        ASSERT_EQ(saved.size(), 1188u) << err;
        // Searched for in the whole table, because the round's own score may land above or below
        // 300.
        EXPECT_EQ(saved.find(Slot("Old", 300)) != std::string::npos, hadTable);
        if (c.savedIn == PlayersFolder) {
            EXPECT_EQ(fs::exists(dir.File("Records.dat")), c.file.has_value());
            EXPECT_EQ(ReadFile(dir.File("Records.dat")), c.file.value_or(""));
            // The same inode shows that the file was not replaced by one with equal contents.
            // Where there is no file, both sides are 0.
            EXPECT_EQ(Lstat(dir.File("Records.dat")).st_ino, before);
            const struct stat folder = Lstat(data + "/munchfall");
            EXPECT_EQ(folder.st_mode & 07777, 0700u);
            // Made by the runner itself, so it belongs to the player and not to whoever runs the
            // tests.
            EXPECT_EQ(folder.st_uid, uid);
        } else {
            EXPECT_EQ(Lstat(dir.File("Records.dat")).st_ino, before);
            EXPECT_FALSE(fs::exists(data + "/munchfall"));
        }
    }
}

TEST_F(AsPlayer, ThePlayersOwnTableComesBeforeTheGameFoldersCopy) {
    dir.Write("Records.dat", WholeTable({Slot("Old", 300)}));
    ::chmod(dir.Path().c_str(), 0555);
    fs::create_directories(data + "/munchfall");
    std::ofstream(data + "/munchfall/Records.dat", std::ios::binary)
        << WholeTable({Slot("Mine", 700)});
    ::chown((data + "/munchfall").c_str(), uid, gid);
    ::chown((data + "/munchfall/Records.dat").c_str(), uid, gid);
    // No round is needed: the table is read at the start, so a dump at 10 ms already shows it.
    ASSERT_EQ(Run(Xdg(), "--dump 10:'" + root + "out/start.json'"), 0) << err;
    EXPECT_EQ(Dump("start.json")["RecordsLoad"][0]["Name"], "Mine");
}

TEST_F(AsPlayer, StartUpFailsNamingEveryPlaceTriedWhereNoneCanBeWritten) {
    ::chmod(dir.Path().c_str(), 0555);
    // Made by the test's user with mode 0555. That stops another user, and also the owner when the
    // tests run without root.
    const std::string locked = root + "locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    struct Case {
        const char* what;
        std::string env;
        std::string playersFile;
        bool rootOnly;  // run as oneself, the home would be one's own
    };
    const Case cases[] = {
        {"a read-only data folder", "XDG_DATA_HOME='" + locked + "'",
         locked + "/munchfall/Records.dat", false},
        {"HOME unset: the home from the user database", "",
         home + "/.local/share/munchfall/Records.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && asPlayer.empty()) continue;
        // This case needs a home that can't be created or written, so it is run just where the
        // database names a folder that does not exist.
        if (c.rootOnly && fs::exists(home)) continue;  // a home the player might write in
        EXPECT_EQ(Run(c.env, "--until 100"), 1);
        // The message has to name both the game folder's file and the player's, since either one
        // made writable would cure it.
        EXPECT_NE(err.find(dir.File("Records.dat")), std::string::npos) << err;
        EXPECT_NE(err.find(c.playersFile), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir.File("Records.dat")));
        // The failed attempts must not leave a folder or an empty file behind.
        EXPECT_FALSE(fs::exists(locked + "/munchfall"));
    }
}

}  // namespace
