// The application loop: errors in handlers, the modal box and its nested loop, drawing.
#include "toolkit/App.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "appinfo/GameInfo.h"
#include "toolkit/VirtualPlatform.h"

namespace {

struct Loop : ::testing::Test {
    tk::VirtualPlatform vp;
    tk::Application app{vp, GameInfo().controls};
    tk::Form form{800, 600};
    void SetUp() override { app.SetForm(&form); }
    void At(std::int64_t ms, std::function<void()> f, bool after = true) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.afterTimers = after;
        e.call = std::move(f);
        vp.Post(ms * 1000, e);
    }
    void Key(std::int64_t ms, tk::ActionId k) {
        tk::Event e;
        e.type = tk::Event::KeyDown;
        e.key = k;
        vp.Post(ms * 1000, e);
    }
    void RunTo(std::int64_t ms) {
        At(ms, [this] { app.Terminate(); });
        app.Run();
        app.ClearTerminate();
    }
};

TEST_F(Loop, AnErrorInAHandlerIsShownAndTheGameGoesOn) {
    tk::Timer fast(app.Timers(), "fast", 4, true);
    tk::Timer failing(app.Timers(), "failing", 100, true);
    int fastTicks = 0;
    fast.OnTimer = [&] {
        ++fastTicks;
        form.BeginUpdate();
        form.EndUpdate();
    };
    failing.OnTimer = [&] {
        form.BeginUpdate();  // left open by the error: the loop must not stay frozen
        if (failing.FireCount() == 1) throw std::runtime_error("Cannot open file \"x.png\"");
        form.EndUpdate();
    };
    std::string seen;
    int ticksWhileOpen = 0;
    At(150, [&] {
        seen = app.OpenMessage() ? app.OpenMessage()->text : "";
        ticksWhileOpen = fastTicks;
    });
    At(400, [&] { ticksWhileOpen = fastTicks - ticksWhileOpen; });
    Key(500, Action::Confirm);
    RunTo(600);
    EXPECT_EQ(seen, "Cannot open file \"x.png\"");
    EXPECT_GT(ticksWhileOpen, 10);  // the nested loop kept the timers going
    EXPECT_EQ(app.OpenMessage(), nullptr);
    EXPECT_FALSE(form.InUpdate());
    // Not re-entered while its own box was open; after it closed it fired on (500, 600 ms).
    EXPECT_EQ(failing.FireCount(), 3u);
    EXPECT_FALSE(app.Terminated());
}

TEST_F(Loop, TheBoxClosesOnEscapeOrAClickOnOkAndNothingElseTakesInput) {
    auto* button = new tk::Rect(&form);
    button->SetSize(800, 600);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    std::vector<std::string> closed;
    At(10, [&] {
        app.ShowMessage("first");
        closed.push_back("first");
        app.ShowMessage("second");
        closed.push_back("second");
    });
    // A click outside OK does nothing; Escape closes the first box.
    auto click = [&](std::int64_t ms, float x, float y) {
        for (auto t : {tk::Event::PointerMove, tk::Event::PointerDown, tk::Event::PointerUp}) {
            tk::Event e;
            e.type = t;
            e.x = x;
            e.y = y;
            vp.Post(ms * 1000, e);
        }
    };
    click(20, 5, 5);
    Key(30, Action::Cancel);
    tk::MessageBoxLayout L = tk::LayoutMessageBox("second", nullptr, 800, 600);
    click(40, static_cast<float>(L.ok.x + 5), static_cast<float>(L.ok.y + 5));
    RunTo(50);
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Loop, DrawsOnlyWhenSomethingChangedAndNeverInsideAnUpdate) {
    tk::Timer t(app.Timers(), "t", 4, true);
    auto* r = new tk::Rect(&form);
    bool drawnInside = false;
    t.OnTimer = [&] {
        form.BeginUpdate();
        r->SetX(r->X() + 1);
        std::uint64_t before = vp.Presents();
        r->SetX(r->X() + 1);
        drawnInside |= vp.Presents() != before;
        form.EndUpdate();
    };
    RunTo(1000);
    EXPECT_FALSE(drawnInside);
    EXPECT_EQ(vp.Presents(), 65u);  // the first frame at once, then one per tick
    t.SetEnabled(false);
    RunTo(2000);
    EXPECT_EQ(vp.Presents(), 65u);  // nothing changed: no frames
}
}  // namespace

namespace {

TEST_F(Loop, FramesArePacedToTheMinimumInterval) {
    app.SetMinFrameInterval(tk::kTimerResolutionUs);
    // Two 64 Hz timers at different phases: one frame per 15.625 ms, not two.
    tk::Timer a(app.Timers(), "a", 4, true);
    RunTo(7);
    tk::Timer b(app.Timers(), "b", 5, true);
    auto* r = new tk::Rect(&form);
    a.OnTimer = [&] { r->SetX(r->X() + 1); };
    b.OnTimer = [&] { r->SetY(r->Y() + 1); };
    RunTo(1007);
    EXPECT_EQ(a.FireCount(), 64u);
    EXPECT_EQ(b.FireCount(), 64u);
    EXPECT_LE(vp.Presents(), 66u);
    EXPECT_GE(vp.Presents(), 63u);
}

TEST_F(Loop, TimersDueWithinTheSlackShareAWakeUpNeverEarlyNeverOutOfOrder) {
    app.SetTimerSlack(2000);
    struct Fire {
        std::string what;
        std::int64_t us;
    };
    std::vector<Fire> log;
    auto note = [&](const char* what) { log.push_back({what, vp.Time().NowUs()}); };
    // a at 100, 200, ... ms; b 1 ms after it (within the slack); c 5 ms after it (beyond).
    tk::Timer a(app.Timers(), "a", 100, true);
    RunTo(1);
    tk::Timer b(app.Timers(), "b", 100, true);
    RunTo(5);
    tk::Timer c(app.Timers(), "c", 100, true);
    a.OnTimer = [&] { note("a"); };
    b.OnTimer = [&] { note("b"); };
    c.OnTimer = [&] { note("c"); };
    // Input at a's deadline comes before it, as input at a moment always does; input between
    // a's deadline and b's comes after a and before b.
    auto input = [&](std::int64_t us) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.call = [&] { note("input"); };
        vp.Post(us, e);
    };
    input(300000);
    input(400500);
    RunTo(950);
    const std::vector<std::pair<std::string, std::int64_t>> want = {
        {"a", 101000},     {"b", 101000},     {"c", 105000},  // a waits 1 ms for b; c is on time
        {"a", 201000},     {"b", 201000},     {"c", 205000},  //
        {"input", 300000}, {"a", 300000},     {"b", 301000}, {"c", 305000},
        {"a", 400500},     {"input", 400500}, {"b", 401000}, {"c", 405000},
        {"a", 501000},     {"b", 501000},     {"c", 505000},
    };
    ASSERT_GE(log.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(log[i].what, want[i].first) << i;
        EXPECT_EQ(log[i].us, want[i].second) << i;
    }
    // Every fire on its grid, at most 2 ms late, never early; the counts as without the slack.
    for (const auto& [what, start] : {std::pair{"a", 0}, {"b", 1000}, {"c", 5000}}) {
        std::int64_t k = 0;
        for (const Fire& f : log) {
            if (f.what != what) continue;
            const std::int64_t deadline = start + ++k * 100000;
            EXPECT_GE(f.us, deadline) << what << " " << k;
            EXPECT_LE(f.us, deadline + 2000) << what << " " << k;
        }
        EXPECT_EQ(k, 9) << what;
    }
}

// What a run of the loop computed: every change the follower made, with its moment, and the
// fire counts the probes read.
struct IdleRun {
    std::vector<std::pair<std::int64_t, int>> changes;
    std::vector<std::uint64_t> counts;
    std::uint64_t waits = 0;  // loop wake-ups
};

// A machine that counts the loop's waits.
struct CountingPlatform : tk::VirtualPlatform {
    std::uint64_t waits = 0;
    std::optional<tk::Event> WaitEvent(std::int64_t deadlineUs) override {
        ++waits;
        return VirtualPlatform::WaitEvent(deadlineUs);
    }
};

// A 10 Hz tick and input change `level`; a 64 Hz follower shows it (a handler a second run
// leaves as the first did); a "chew" timer counts down a chew that input starts, and then
// only holds its rest value. With `idle` both go idle while they would change nothing.
IdleRun RunFollower(bool idle, std::int64_t slackUs) {
    CountingPlatform vp;
    tk::Application app(vp, GameInfo().controls);
    tk::Form form(800, 600);
    app.SetForm(&form);
    app.SetTimerSlack(slackUs);
    IdleRun run;
    int level = 0, shown = 0, chew = 0, rest = -1;
    tk::Timer anim(app.Timers(), "anim", 100, true);
    tk::Timer follow(app.Timers(), "follow", 4, false);
    tk::Timer chewing(app.Timers(), "chew", 100, false);
    anim.OnTimer = [&] {
        if (anim.FireCount() % 3 == 0) ++level;  // not every tick changes what is followed
    };
    follow.OnTimer = [&] {
        if (shown != level) run.changes.push_back({vp.Time().NowUs(), shown = level});
        if (idle) follow.SetIdleUntilOtherWork();
    };
    chewing.OnTimer = [&] {
        const bool resting = chew == 0;
        if (chew > 0) --chew;
        if (rest != chew) run.changes.push_back({vp.Time().NowUs(), 1000 + (rest = chew)});
        if (idle && resting) chewing.SetIdle(true);
    };
    auto at = [&](std::int64_t us, bool after, std::function<void()> f) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.afterTimers = after;
        e.call = std::move(f);
        vp.Post(us, e);
    };
    auto probe = [&](std::int64_t us, bool after) {
        at(us, after, [&] {
            run.counts.push_back(follow.FireCount());
            run.counts.push_back(chewing.FireCount());
        });
    };
    at(3000, false, [&] {
        follow.SetEnabled(true);  // its grid: 3 ms + k * 15.625 ms
        chewing.SetEnabled(true);
    });
    // Input between deadlines, at a follower's deadline before and after the timers, and a
    // burst; each one changes what is followed, and some start a chew.
    const std::int64_t onGrid = 3000 + 40 * 15625;
    for (const auto& [us, after] : std::vector<std::pair<std::int64_t, bool>>{
             {250'000, false}, {onGrid, false}, {onGrid + 20 * 15625, true}, {1'400'321, false}}) {
        at(us, after, [&] {
            level += 10;
            chew = 3;
            if (idle) chewing.SetIdle(false);
        });
        probe(us, after);
    }
    for (std::int64_t us = 0; us < 3'000'000; us += 277'777) probe(us, us % 2 == 0);
    for (int k = 1; k <= 4; ++k) probe(3000 + 150 * k * 15625, k % 2 == 0);
    at(3'000'000, true, [&] { app.Terminate(); });
    app.Run();
    run.counts.push_back(follow.FireCount());
    run.counts.push_back(chewing.FireCount());
    run.waits = vp.waits;
    return run;
}

TEST(IdleTimers, WakeNoLoopAndLeaveEveryChangeAndFireCountAsTheyWere) {
    for (const std::int64_t slack : {0, 2000}) {
        const IdleRun busy = RunFollower(false, slack), idle = RunFollower(true, slack);
        EXPECT_EQ(idle.changes, busy.changes) << "slack " << slack;
        EXPECT_EQ(idle.counts, busy.counts) << "slack " << slack;
        ASSERT_GE(busy.changes.size(), 10u);  // the run changes something
        // Busy, 64 + 10 + 10 wake-ups a second; idle, the 10 Hz tick and the follower after it.
        EXPECT_LT(idle.waits * 2, busy.waits) << "slack " << slack;
    }
}

TEST(FramePace, AFrameSharesTheWakeUpOfTheTimerThatMadeIt) {
    // Two 64 Hz timers 5 ms apart, each taking 0.3 ms: the frame pace, counted from when the
    // last frame was shown, must not drift off their grid into wake-ups of its own.
    CountingPlatform vp;
    tk::Application app(vp, GameInfo().controls);
    tk::Form form(800, 600);
    app.SetForm(&form);
    app.SetMinFrameInterval(tk::kTimerResolutionUs);
    app.SetTimerSlack(2000);
    auto* r = new tk::Rect(&form);
    tk::Timer a(app.Timers(), "a", 4, true);
    std::unique_ptr<tk::Timer> b;
    auto work = [&] {
        r->SetX(r->X() + 1);
        vp.Time().Set(vp.Time().NowUs() + 300);
    };
    a.OnTimer = work;
    tk::Event e;
    e.type = tk::Event::Call;
    e.call = [&] {
        b = std::make_unique<tk::Timer>(app.Timers(), "b", 4, true);
        b->OnTimer = work;
    };
    vp.Post(5000, e);
    e.call = [&] { app.Terminate(); };
    vp.Post(2'010'000, e);
    app.Run();
    EXPECT_EQ(a.FireCount(), 128u);
    EXPECT_EQ(b->FireCount(), 128u);
    EXPECT_LE(vp.waits, 2u * 128 + 4);  // one per deadline, the frames among them
    EXPECT_GE(vp.Presents(), 120u);
    EXPECT_LE(vp.Presents(), 132u);
}

}  // namespace
