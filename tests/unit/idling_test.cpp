// Idle timers leave out the handler runs that would change nothing. The same play run with
// idling honoured and with every idle timer run at each of its deadlines must present the same
// frames at the same moments, with the same state dumped at each: that holds every idle mark in
// the game to what it claims, all at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Dump.h"
#include "TestGame.h"
#include "common/Actions.h"
#include "queue_script.h"
#include "toolkit/Render.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlowBuild = true;  // the sanitizer's build: shorter plays
#else
constexpr bool kSlowBuild = false;
#endif

// Queues a play's input on a started game, its times from `origin` (ms); returns how long the
// play lasts.
using Queue = std::function<double(TestGame&, double origin)>;

// How the loop wakes: the runner's (every deadline its own wake-up) or the game's (deadlines and
// the frame within 2 ms share one, a frame at most every 15.625 ms).
struct Loop {
    const char* what;
    std::int64_t slackUs, minFrameUs;
};
constexpr Loop kRunnersLoop{"the runner's loop", 0, 0};
constexpr Loop kGamesLoop{"the game's loop", 2000, tk::kTimerResolutionUs};
// The sanitizer's build plays on the game's loop only.
const std::vector<Loop> kLoops =
    kSlowBuild ? std::vector<Loop>{kGamesLoop} : std::vector<Loop>{kRunnersLoop, kGamesLoop};

struct Run {
    std::vector<std::uint64_t> frames;  // each frame presented: its moment, dump and pixels
    long movementRuns = 0;              // the movement tick's handler runs
    std::uint64_t movementDeadlines = 0;
    // The frame `look` when asked for: its moment, dump and pixels.
    std::int64_t lookUs = -1;
    nlohmann::json lookDump;
    std::vector<std::uint32_t> lookPixels;
};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 0x100000001b3u;
}

// What a frame drew anew: where, and its pixels there. From the same start, frames are the same
// at every step while these are (and hashing only them keeps the test quick).
std::uint64_t HashChanges(const tk::Renderer& renderer, int width) {
    std::uint64_t h = 0;
    const std::uint32_t* px = renderer.Frame().data();
    for (const tk::PixelRect& r : renderer.Changed()) {
        h = Mix(h, static_cast<std::uint64_t>(r.x) << 48 | static_cast<std::uint64_t>(r.y) << 32 |
                       static_cast<std::uint64_t>(r.w) << 16 | static_cast<std::uint64_t>(r.h));
        for (int y = r.y; y < r.y + r.h; ++y) {
            const auto* row =
                reinterpret_cast<const char*>(px + static_cast<std::ptrdiff_t>(y) * width + r.x);
            h = Mix(h, std::hash<std::string_view>{}({row, static_cast<std::size_t>(r.w) * 4}));
        }
    }
    return h;
}

Run Play(const Queue& queue, const Loop& loop, bool idling, long look = -1) {
    TempGameFolder dir;
    fs::copy(MUNCHFALL_GAME_DIR, dir.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir.File("Records.dat"));
    TestGame t(dir.Path());
    t.app->SetTimerSlack(loop.slackUs);
    t.app->SetMinFrameInterval(loop.minFrameUs);
    t.app->Timers().SetIdling(idling);
    t.Start();
    Run run;
    tk::Timer& movement = t.g().clocks.movementTick;
    movement.OnTimer = [&run, inner = movement.OnTimer] {
        ++run.movementRuns;
        inner();
    };
    tk::Renderer renderer(&t.fonts);
    t.platform.onPresent = [&](const tk::Form& form, const tk::MessageBoxView* box) {
        renderer.Compose(form, box);
        nlohmann::json dump = DumpGame(t.g());
        dump.erase("Path");  // the folders differ from run to run
        dump["MediaPlayer1"].erase("FileName");
        const std::string text = dump.dump();
        const std::vector<std::uint32_t>& px = renderer.Frame();
        const std::int64_t now = t.platform.GetClock().NowUs();
        std::uint64_t h = static_cast<std::uint64_t>(now);
        h = Mix(h, std::hash<std::string>{}(text));
        h = Mix(h, HashChanges(renderer, static_cast<int>(form.Width())));
        if (static_cast<long>(run.frames.size()) == look) {
            run.lookUs = now;
            run.lookDump = dump;
            run.lookPixels = px;
        }
        run.frames.push_back(h);
    };
    const double origin = t.NowMs();
    const double length = queue(t, origin);
    t.RunUntil(origin + length);
    run.movementDeadlines = movement.FireCount();
    return run;
}

// Plays it both ways and says where they first part.
void ExpectTheSame(const char* what, const Queue& queue) {
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(std::string(what) + ", " + loop.what);
        const Run busy = Play(queue, loop, false), idle = Play(queue, loop, true);
        ASSERT_GT(busy.frames.size(), 1000u);
        // Idling left out runs of the movement tick, and their deadlines counted all the same.
        EXPECT_EQ(idle.movementDeadlines, busy.movementDeadlines);
        EXPECT_EQ(busy.movementRuns, static_cast<long>(busy.movementDeadlines));
        EXPECT_LT(idle.movementRuns, busy.movementRuns);
        std::printf("%s, %s: %zu frames; the movement tick ran %ld times of %llu\n", what,
                    loop.what, idle.frames.size(), idle.movementRuns,
                    static_cast<unsigned long long>(idle.movementDeadlines));
        if (idle.frames == busy.frames) continue;
        long first = 0;
        while (first < static_cast<long>(std::min(idle.frames.size(), busy.frames.size())) &&
               idle.frames[static_cast<std::size_t>(first)] ==
                   busy.frames[static_cast<std::size_t>(first)])
            ++first;
        const Run b = Play(queue, loop, false, first), i = Play(queue, loop, true, first);
        ADD_FAILURE() << "frame " << first << " of " << busy.frames.size() << " (idle "
                      << idle.frames.size() << "): at " << b.lookUs << " us, idle at " << i.lookUs
                      << " us; pixels " << (b.lookPixels == i.lookPixels ? "same" : "differ")
                      << "; dump from busy to idle: "
                      << nlohmann::json::diff(b.lookDump, i.lookDump).dump(1);
    }
}

TEST(Idling, TheRecordedPlayShowsAndComputesWhatRunningEveryTimerDoes) {
    ExpectTheSame("the recorded play", [](TestGame& t, double origin) {
        const double last =
            QueueScript(t, std::string(MUNCHFALL_GOLDEN_DIR) + "two_rounds.script", origin);
        return kSlowBuild ? 30000.0 : last + 1000;
    });
}

// A seeded round in one location: rests short and long (after walks in the valley, the slide),
// walks, both walking keys at once, jumps from standing and walking, taps shorter than a tick,
// pauses and volume steps; then the end's box closed and a walk and a jump in the menu.
Queue SeededRound(unsigned seed, Location location) {
    return [seed, location](TestGame& t, double origin) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
        auto press = [&t](double ms, Action a, double hold) {
            t.KeyDown(ms, a);
            t.KeyUp(ms + hold, a);
        };
        double at = origin + 500;
        if (location == Location::Autumn) {
            t.Click(at, 700, 575);  // the arrow to the valley
            at += 3500;             // the walk there
        }
        t.Click(at, 660, 58);  // New Game
        at += 300;
        const double playEnd = at + (kSlowBuild ? 20000 : 110000);
        while (at < playEnd) {
            const Action walk = pick(0, 1) ? Action::WalkLeft : Action::WalkRight;
            switch (pick(0, 9)) {
                case 0:
                case 1:
                case 2:
                case 3:  // standing
                    at += pick(20, 4000);
                    break;
                case 4:
                case 5: {  // a walk, now and then with a jump in it
                    const int hold = pick(30, 2500);
                    if (pick(0, 2) == 0) press(at + pick(0, hold), Action::Jump, pick(5, 500));
                    press(at, walk, hold);
                    at += hold + pick(0, 40);
                    break;
                }
                case 6: {  // a jump from standing
                    const int hold = pick(1, 700);
                    press(at, Action::Jump, hold);
                    at += hold + pick(0, 40);
                    break;
                }
                case 7:  // a tap, down and up within a tick or at one instant
                    press(at, pick(0, 2) == 0 ? Action::Jump : walk, pick(0, 12));
                    at += pick(1, 300);
                    break;
                case 8: {  // both walking keys
                    const int hold = pick(30, 1500);
                    press(at, Action::WalkLeft, hold);
                    press(at + pick(0, 200), Action::WalkRight, hold);
                    at += hold + 250;
                    break;
                }
                case 9:
                    if (pick(0, 2) == 0) {
                        press(at, pick(0, 1) ? Action::VolumeUp : Action::VolumeDown, 30);
                        at += pick(50, 2000);
                    } else {  // a pause
                        press(at, Action::Pause, 40);
                        at += pick(100, 2500);
                        press(at, Action::Pause, 40);
                        at += pick(1, 100);
                    }
                    break;
            }
        }
        if (kSlowBuild) return at - origin + 500;
        // The round ends after two minutes, later with the bonuses that add time: its box is
        // closed by the first of these that comes after it.
        for (double close : {131000.0, 141000.0, 151000.0, 161000.0})
            press(origin + close, Action::Confirm, 30);
        press(origin + 163000, Action::WalkRight, 800);
        press(origin + 164000, Action::Jump, 300);
        return 167000.0;
    };
}

TEST(Idling, SeededRoundsShowAndComputeWhatRunningEveryTimerDoes) {
    const struct {
        const char* what;
        unsigned seed;
        Location location;
    } cases[] = {{"a seeded round in the meadow", 11, Location::Meadow},
                 {"a seeded round in the autumn valley", 23, Location::Autumn}};
    for (const auto& c : cases) ExpectTheSame(c.what, SeededRound(c.seed, c.location));
}

}  // namespace
