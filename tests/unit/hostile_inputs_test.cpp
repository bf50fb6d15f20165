// Files and surroundings that should neither hang the game nor crash it: FIFOs where files are
// expected, settings nested thousands deep or too big, a picture of 81 million pixels in a small
// file, a closed stderr; and the runner's own: a shot that cannot be written whole, a game
// folder whose name is no UTF-8, script lines without end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "records/HighScores.h"
#include "sim_run.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Picture.h"
#include "toolkit/Settings.h"
#include "toolkit/Sound.h"

namespace {

namespace fs = std::filesystem;

std::string RootOf(const TempGameFolder& dir) {
    return fs::path(dir.Path()).parent_path().parent_path().string() + "/";
}

// How a child process running `f` ended: "ok", "failed: <why>" (f's answer), "signal N", or
// "hung" where it was still running after `seconds` (then killed). A hang or a crash is the
// fault looked for, so each case runs where it can do neither to the test itself.
std::string InChild(const std::function<std::string()>& f, int seconds = 20) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string answer;
        try {
            answer = f();
        } catch (const std::exception& e) {
            answer = std::string("raised: ") + e.what();
        }
        if (answer.empty()) answer = "ok";
        const ssize_t n = ::write(out[1], answer.data(), answer.size());
        ::_exit(n == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    ::close(out[1]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(out[0]);
            return "hung";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        answer.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return answer;
}

// A PNG of w x h grey pixels: tiny on disk, huge once decoded.
std::string HugePng(std::uint32_t w, std::uint32_t h) {
    auto be32 = [](std::string& s, std::uint32_t v) {
        for (int k = 3; k >= 0; --k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    auto chunk = [&](std::string& png, const char* type, const std::string& data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        png += body;
        be32(png, static_cast<std::uint32_t>(
                      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale
    chunk(png, "IHDR", ihdr);
    // Each row: filter byte 0 and w zero bytes, deflated as one stream.
    z_stream z{};
    deflateInit(&z, 9);
    const std::vector<unsigned char> row(w + 1, 0);
    std::string idat;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint32_t y = 0; y <= h; ++y) {
        z.next_in = const_cast<unsigned char*>(row.data());
        z.avail_in = y < h ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", "");
    return png;
}

// Each file the game reads, put there as something hostile: the game neither hangs nor
// crashes, and does with it what it does with a missing or broken file.
TEST(HostileInputs, NoFileHangsOrCrashesTheGame) {
    TempGameFolder dir;
    const std::string root = RootOf(dir);
    const std::string fifo = root + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string data = root + "data";
    auto settingsWarning = [](const std::string& path, const std::string& expect) {
        return [path, expect]() -> std::string {
            std::ostringstream warnings;
            if (!(tk::LoadSettings(path, GameInfo(), warnings) == tk::DefaultSettings(GameInfo())))
                return "not the defaults";
            if (warnings.str().find(expect) == std::string::npos) return warnings.str();
            return {};
        };
    };
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root + name, std::ios::binary) << text;
        return root + name;
    };
    std::string deepKey;
    for (int i = 0; i < 200000; ++i) deepKey += i ? ".a" : "a";
    std::string deepHeader = "[";
    for (int i = 0; i < 200000; ++i) deepHeader += i ? ".a" : "a";
    const std::string deepArray = "a = " + std::string(100000, '[') + std::string(100000, ']');
    const std::string deepInline = "a = " + [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "{b = ";
        s += "1";
        for (int i = 0; i < 50000; ++i) s += "}";
        return s;
    }();
    const std::string big = std::string(2 << 20, '#');
    const std::string hugePng = write("huge.png", HugePng(9000, 9000));
    ASSERT_LT(fs::file_size(hugePng), 1u << 20);

    struct Case {
        const char* what;
        std::function<std::string()> run;
    };
    const Case cases[] = {
        {"settings.toml a FIFO", settingsWarning(fifo, "FIFO")},
        {"a key dotted 200 000 deep",
         settingsWarning(write("key.toml", deepKey + " = 1\n"), "nests deeper than 32")},
        {"a table header 200 000 deep",
         settingsWarning(write("header.toml", deepHeader + "]\n"), "nests deeper than 32")},
        {"arrays 100 000 deep", settingsWarning(write("array.toml", deepArray), "nests deeper")},
        {"inline tables 50 000 deep",
         settingsWarning(write("inline.toml", deepInline), "nests deeper")},
        {"a settings file of 2 MiB", settingsWarning(write("big.toml", big), "larger than")},
        {"a picture a FIFO",
         [&]() -> std::string {
             tk::Bitmap b;
             try {
                 b.LoadFromFile(fifo);
             } catch (const tk::Error& e) {
                 return std::string(e.what()).find("FIFO") != std::string::npos ? "" : e.what();
             }
             return "no error";
         }},
        {"a picture of 9000 x 9000 pixels",
         [&]() -> std::string {
             tk::Bitmap b;
             b.LoadFromFile(hugePng);
             return b.Empty() ? "" : "decoded";
         }},
        {"a sound effect a FIFO",
         [&]() -> std::string {
             tk::NullAudio audio;
             return audio.LoadEffect(fifo) < 0 ? "" : "loaded";
         }},
        {"Records.dat a FIFO: the player's table instead",
         [&]() -> std::string {
             fs::remove(dir.File("Records.dat"));
             ::mkfifo(dir.File("Records.dat").c_str(), 0644);
             ::setenv("XDG_DATA_HOME", data.c_str(), 1);
             TestGame t(dir.Path());
             t.Start();
             std::string failure;
             KeepResult(t.g().records, 10, failure);
             if (!failure.empty()) return failure;
             struct stat st {};
             ::lstat(dir.File("Records.dat").c_str(), &st);
             if (!S_ISFIFO(st.st_mode)) return "the FIFO went";
             return fs::file_size(data + "/munchfall/Records.dat") == 1188 ? "" : "not saved";
         }},
        {"a plate picture a FIFO: start-up stops naming it",
         [&]() -> std::string {
             fs::remove(dir.File("GUI/NewGame1.png"));
             ::mkfifo(dir.File("GUI/NewGame1.png").c_str(), 0644);
             TestGame t(dir.Path());
             try {
                 t.Start();
             } catch (const tk::Error& e) {
                 const std::string m = e.what();
                 return m.find("GUI/NewGame1.png") != std::string::npos &&
                                m.find("FIFO") != std::string::npos
                            ? ""
                            : m;
             }
             return "started";
         }},
    };
    for (const Case& c : cases) EXPECT_EQ(InChild(c.run), "ok") << c.what;
}

// With stderr a pipe nobody reads any more (the terminal closed), a warning fails quietly and
// the run goes on to its end.
TEST(HostileInputs, AClosedStderrEndsNothing) {
    TempGameFolder dir;
    dir.Write("bad.toml", "volume = 33\nwho_knows = 1\n");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    ::close(err[0]);  // nobody will ever read it
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(err[1], 2);
        ::execl(MUNCHFALL_SIM, MUNCHFALL_SIM, "--folder", dir.Path().c_str(), "--settings",
                dir.File("bad.toml").c_str(), "--dump",
                (std::string("100:") + dir.File("d.json")).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(dir.File("d.json")));
}

// A shot that cannot be written whole fails the run naming the file, as a dump does; no cut
// short PNG is left behind.
TEST(HostileInputs, AShotThatCannotBeWrittenWholeFails) {
    TempGameFolder dir;
    std::vector<std::string> targets = {"/dev/full", dir.File("no/such/folder/shot.png")};
    // A full disk, on a small file system of the test's own.
    const std::string small = RootOf(dir) + "small";
    fs::create_directory(small);
    bool mounted = false;
    if (::geteuid() == 0 && ::mount("none", small.c_str(), "tmpfs", 0, "size=16k") == 0) {
        mounted = true;
        // As much as fits: the disk is full.
        std::ofstream(small + "/filler", std::ios::binary) << std::string(64 * 1024, 'x');
        targets.push_back(small + "/shot.png");
    }
    for (const std::string& t : targets) {
        SCOPED_TRACE(t);
        const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --shot 100:" + Quoted(t));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(t), std::string::npos) << r.output;
        if (t != "/dev/full") {
            EXPECT_FALSE(fs::exists(t));
        }
    }
    if (mounted) ::umount(small.c_str());
    if (!mounted) GTEST_SKIP() << "the full disk needs root (a tmpfs of its own); the rest ran";
}

// Any game folder name reaches the dump as valid JSON: bytes that are no UTF-8 as \xNN.
TEST(HostileInputs, AFolderNameThatIsNoUtf8IsDumpedAsValidJson) {
    TempGameFolder dir;
    const std::string link = RootOf(dir) + "g\xff\xfe" + "\xc3\xa9";
    fs::create_directory_symlink(dir.Path(), link);
    const SimOutcome r =
        RunSim("--folder " + Quoted(link) + " --dump 10:" + Quoted(dir.File("d.json")));
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir.File("d.json"));
    const nlohmann::json j = nlohmann::json::parse(in);
    const std::string path = j["Path"];
    EXPECT_NE(path.find("g\\xFF\\xFE\xc3\xa9/"), std::string::npos) << path;
}

// Script lines are at most 4096 bytes, and an error quotes at most 80 characters of a token.
TEST(HostileInputs, ScriptLinesAndTheirErrorsAreBounded) {
    TempGameFolder dir;
    struct Case {
        const char* what;
        std::string script;
        std::string expect;
    };
    const std::string x(100000, 'x');
    const Case cases[] = {
        {"a line of 100 000 bytes", "100 move 1 1\n" + x + "\n",
         "line 2: longer than 4096 bytes, starting '" + x.substr(0, 80) + "...'"},
        {"a line without an end", x, "line 1: longer than 4096 bytes"},
        {"a key name of 4000 bytes", "100 key down " + x.substr(0, 4000) + "\n",
         "'" + x.substr(0, 80) + "...' (4000 bytes) is no key SDL knows"},
        {"a line of 4096 bytes is taken", "100 move 1 1" + std::string(4096 - 12, ' ') + "\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("play.script", c.script);
        const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --script " +
                                    Quoted(dir.File("play.script")) + " --until 200");
        if (c.expect.empty()) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output.substr(0, 400);
        EXPECT_LT(r.output.size(), 400u);
    }
}

}  // namespace
