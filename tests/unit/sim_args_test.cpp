// The headless runner refuses what it cannot run: times out of range or malformed, a folder
// given as the script, and shots or dumps the game ends before.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestGame.h"
#include "sim_run.h"

namespace {

struct BadTime {
    const char* option;  // --until, --shot or --dump
    const char* time;    // the time as given
};

// Bad options end the runner with status 2 before start-up, naming the option, the time and
// the range of times it takes; no file is written.
TEST(SimArgs, RejectsTimesItCannotRepresentInOptions) {
    TempGameFolder dir;
    const std::string out = dir.File("probe.out");
    const std::vector<BadTime> cases = {
        {"--until", "1e30"}, {"--until", "inf"},   {"--until", "nan"},  {"--until", "1e16"},
        {"--until", "-5"},   {"--until", ""},      {"--until", "12ab"}, {"--until", " 5"},
        {"--until", "0x10"}, {"--until", "1e400"}, {"--shot", "1e30"},  {"--shot", "inf"},
        {"--shot", "-1"},    {"--shot", ""},       {"--shot", "10ms"},  {"--dump", "nan"},
        {"--dump", "1e16"},  {"--dump", "-0.5"},   {"--dump", ""},      {"--dump", "5 "},
    };
    for (const BadTime& c : cases) {
        const std::string opt = c.option;
        const std::string value = opt == "--until" ? c.time : std::string(c.time) + ":" + out;
        const SimOutcome r =
            RunSim("--folder " + Quoted(dir.Path()) + " " + opt + " " + Quoted(value));
        SCOPED_TRACE(opt + " '" + value + "'");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("bad time in " + opt + ": '" + c.time + "'"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("1000000000000"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A bad time in a script is a script error (status 1) that names the line and the time.
TEST(SimArgs, RejectsTimesItCannotRepresentInScripts) {
    TempGameFolder dir;
    const std::vector<std::string> times = {"1e30", "inf",  "nan",   "1e16", "-1",
                                            "10ms", "0x10", "1e400", "1,5"};
    for (const std::string& t : times) {
        // The bad line comes after a good one, so the line number is checked too.
        dir.Write("play.script", "# menu\n100 move 10 10\n" + t + " key down A\n");
        const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --script " +
                                    Quoted(dir.File("play.script")) + " --until 200");
        SCOPED_TRACE("time '" + t + "'");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("line 3: bad time '" + t + "'"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("1000000000000"), std::string::npos) << r.output;
    }
}

TEST(SimArgs, TakesPlainTimesInEveryForm) {
    TempGameFolder dir;
    dir.Write("play.script", "0 move 10 10\n12.5 move 20 20\n1e2 key down A\n150. key up A\n");
    const std::string dump = dir.File("dump.json");
    const SimOutcome r =
        RunSim("--folder " + Quoted(dir.Path()) + " --script " + Quoted(dir.File("play.script")) +
               " --until 2.5e2 --dump .5e3:" + Quoted(dump));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dump));
}

TEST(SimArgs, AProbeNeedsAFileName) {
    TempGameFolder dir;
    for (const char* opt : {"--shot", "--dump"}) {
        const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " " + opt + " 100:");
        EXPECT_EQ(r.status, 2) << opt << ": " << r.output;
        EXPECT_NE(r.output.find("needs a file name"), std::string::npos) << r.output;
    }
}

TEST(SimArgs, AFolderIsNoScript) {
    TempGameFolder dir;
    std::filesystem::create_directory(dir.File("scripts"));
    const std::string dump = dir.File("dump.json");
    const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --script " +
                                Quoted(dir.File("scripts")) + " --dump 100:" + Quoted(dump));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("\"" + dir.File("scripts") + "\" is a folder"), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(dump));
}

// Exit clicked in the menu ends the game: the dump taken before is written, the shot and dump
// due after it are named as missing and the run fails.
TEST(SimArgs, AGameThatEndsBeforeAProbeFails) {
    TempGameFolder dir;
    dir.Write("exit.script", "1400 move 668 282\n1500 click 668 282\n");
    const std::string early = dir.File("early.json"), late = dir.File("late.json"),
                      shot = dir.File("late.png");
    const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --script " +
                                Quoted(dir.File("exit.script")) + " --dump 1000:" + Quoted(early) +
                                " --dump 3000:" + Quoted(late) + " --shot 2500:" + Quoted(shot));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(std::filesystem::exists(early));
    EXPECT_FALSE(std::filesystem::exists(late));
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_NE(r.output.find("ended at 1500 ms"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(late), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(shot), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(early), std::string::npos) << r.output;
}

}  // namespace
