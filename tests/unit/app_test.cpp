// The application loop: errors in handlers, the modal box and its nested loop, drawing.
#include "toolkit/App.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/VirtualPlatform.h"

namespace {

struct Loop : ::testing::Test {
    tk::VirtualPlatform vp;
    tk::Application app{vp};
    tk::Form form{800, 600};
    void SetUp() override { app.SetForm(&form); }
    void At(std::int64_t ms, std::function<void()> f, bool after = true) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.afterTimers = after;
        e.call = std::move(f);
        vp.Post(ms * 1000, e);
    }
    void Key(std::int64_t ms, tk::Key k) {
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
    Key(500, tk::Key::Return);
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
    Key(30, tk::Key::Escape);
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

}  // namespace
