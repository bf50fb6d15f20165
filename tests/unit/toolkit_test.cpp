// The platform layer: random generator, timers, keys, pointer dispatch, drawing, files, fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Random.h"
#include "toolkit/Render.h"
#include "toolkit/Sound.h"
#include "toolkit/VirtualPlatform.h"

namespace {

TEST(Random, FirstDrawsMatchTheGeneratorFromStateZero) {
    // Worked out independently: states 1, 134775814, 3698175007, 870078620; draw = (state*n)>>32.
    tk::Random r;
    EXPECT_EQ(r.Below(100), 0);  // state 1
    EXPECT_EQ(r.Below(100), 3);  // state 134775814: 13477581400 >> 32 = 3
    EXPECT_EQ(r.State(), 134775814u);
    EXPECT_EQ(r.Range(10, 14), 14);  // 10 + (3698175007 * 5 >> 32)
    EXPECT_EQ(r.State(), 3698175007u);
    EXPECT_EQ(r.Range(1, 699), 1 + 141);  // 870078620 * 699 >> 32
}

// A scheduler on a virtual clock, stepped by hand.
struct Clocked {
    tk::VirtualClock clock;
    tk::TimerScheduler sched{clock};
    std::vector<std::string> log;
    void StepTo(std::int64_t us) {
        while (sched.NextDeadlineUs() <= us) {
            clock.Set(sched.NextDeadlineUs());
            sched.FireDue([&](tk::Timer& t) { t.OnTimer(); });
        }
        clock.Set(us);
    }
    tk::Timer& Make(std::unique_ptr<tk::Timer>& slot, const char* name, int ms, bool on) {
        slot = std::make_unique<tk::Timer>(sched, name, ms, on);
        slot->OnTimer = [this, name] { log.push_back(name); };
        return *slot;
    }
};

TEST(Timers, ShortIntervalsTickAtTheSystemPaceAndLongOnesAtTheirOwn) {
    Clocked c;
    std::unique_ptr<tk::Timer> t4, t5, t10, t100;
    c.Make(t4, "4", 4, true);
    c.Make(t5, "5", 5, true);
    c.Make(t10, "10", 10, true);
    c.Make(t100, "100", 100, true);
    c.StepTo(1'000'000);
    EXPECT_EQ(t4->FireCount(), 64u);
    EXPECT_EQ(t5->FireCount(), 64u);
    EXPECT_EQ(t10->FireCount(), 64u);
    EXPECT_EQ(t100->FireCount(), 10u);
}

TEST(Timers, EnableAndIntervalSemantics) {
    Clocked c;
    std::unique_ptr<tk::Timer> t;
    c.Make(t, "t", 1000, true);
    c.StepTo(600'000);
    t->SetEnabled(true);   // already on: the countdown runs on
    t->SetInterval(1000);  // same interval: nothing changes
    c.StepTo(1'000'000);
    EXPECT_EQ(t->FireCount(), 1u);
    t->SetEnabled(false);
    c.StepTo(1'500'000);
    t->SetEnabled(true);  // a stopped timer starts a full interval now
    c.StepTo(2'499'000);
    EXPECT_EQ(t->FireCount(), 1u);
    c.StepTo(2'500'000);
    EXPECT_EQ(t->FireCount(), 2u);
    t->SetInterval(300);  // a different interval restarts the countdown
    c.StepTo(2'799'000);
    EXPECT_EQ(t->FireCount(), 2u);
    c.StepTo(2'800'000);
    EXPECT_EQ(t->FireCount(), 3u);
}

TEST(Timers, LateTimerFiresOnceAndKeepsItsPhase) {
    Clocked c;
    std::unique_ptr<tk::Timer> t;
    c.Make(t, "t", 100, true);
    c.clock.Set(1'050'000);  // ten deadlines missed
    c.sched.FireDue([](tk::Timer& x) { x.OnTimer(); });
    EXPECT_EQ(t->FireCount(), 1u);
    EXPECT_EQ(t->NextDeadlineUs(), 1'100'000);  // still on the 100 ms grid from its start
}

TEST(Timers, EqualDeadlinesFireInCreationOrder) {
    Clocked c;
    std::unique_ptr<tk::Timer> a, b, m;
    c.Make(a, "a", 100, true);
    c.Make(b, "b", 1000, true);
    c.Make(m, "m", 4, true);  // 15.625 ms: its 64th tick is at 1000 ms too
    c.StepTo(999'999);
    c.log.clear();
    c.StepTo(1'000'000);
    EXPECT_EQ(c.log, (std::vector<std::string>{"a", "b", "m"}));
}

TEST(Timers, ANestedPassLeavesTheOuterPassItsOwnList) {
    // As a modal box opened from a handler does: the inner pass fires more timers than the
    // outer one holds, then the outer pass goes on with its own list, in order.
    Clocked c;
    std::unique_ptr<tk::Timer> a, b, later[6];
    c.Make(a, "a", 100, true);
    c.Make(b, "b", 100, true);
    const char* names[6] = {"l0", "l1", "l2", "l3", "l4", "l5"};
    for (int i = 0; i < 6; ++i) c.Make(later[i], names[i], 150, true);
    const auto fire = [&](tk::Timer& t) { t.OnTimer(); };
    a->OnTimer = [&] {
        c.log.push_back("a");
        c.clock.Set(150'000);
        c.sched.FireDue(fire, 150'000);  // b and every later one
        c.log.push_back("a done");
    };
    b->OnTimer = [&] { c.log.push_back(c.log.back() == "a done" ? "b again" : "b"); };
    c.clock.Set(100'000);
    c.sched.FireDue(fire);
    EXPECT_EQ(c.log,
              (std::vector<std::string>{"a", "b", "l0", "l1", "l2", "l3", "l4", "l5", "a done"}));
    // A second pass, outer and inner again, reuses the lists and still fires in order.
    c.log.clear();
    c.clock.Set(200'000);
    a->OnTimer = [&] {
        c.log.push_back("a");
        c.clock.Set(300'000);
        c.sched.FireDue(fire);
    };
    c.sched.FireDue(fire);
    EXPECT_EQ(c.log, (std::vector<std::string>{"a", "b", "l0", "l1", "l2", "l3", "l4", "l5"}));
}

TEST(Timers, AFiringThatIsNoOtherWorkLeavesTheIdleIdleUntilItsHandlerWakesThem) {
    // f fires at 64 Hz and is no other work to the idle; o, at 10 Hz, is. w idles until other
    // work after each run, so it runs at its first deadline, at its next after each of o's, and
    // where f's handler wakes it. With idling off it runs at every deadline; either way each
    // deadline is counted.
    for (const bool idling : {true, false}) {
        SCOPED_TRACE(idling ? "idling" : "idling off");
        Clocked c;
        c.sched.SetIdling(idling);
        std::unique_ptr<tk::Timer> f, o, w;
        c.Make(f, "f", 4, true);
        c.Make(o, "o", 100, true);
        c.Make(w, "w", 4, true);  // on f's grid, after it at equal deadlines
        f->SetCountsAsOtherWork(false);
        f->OnTimer = [&] {
            if (f->FireCount() == 30) w->SetIdle(false);  // at 468.75 ms
        };
        std::vector<std::int64_t> runs;
        w->OnTimer = [&] {
            runs.push_back(c.clock.NowUs());
            w->SetIdleUntilOtherWork();
        };
        c.StepTo(1'000'000);
        EXPECT_EQ(w->FireCount(), 64u);
        if (!idling) {
            EXPECT_EQ(runs.size(), 64u);
            continue;
        }
        const std::vector<std::int64_t> want = {15625,  109375, 203125, 312500, 406250, 468750,
                                                500000, 609375, 703125, 812500, 906250, 1000000};
        EXPECT_EQ(runs, want);
    }
    // An idle timer alone wakes no one, unless idling is off.
    Clocked c;
    std::unique_ptr<tk::Timer> t;
    c.Make(t, "t", 100, true);
    t->SetIdle(true);
    EXPECT_EQ(c.sched.NextDeadlineUs(), std::numeric_limits<std::int64_t>::max());
    c.sched.SetIdling(false);
    EXPECT_EQ(c.sched.NextDeadlineUs(), 100'000);
    c.StepTo(300'000);
    EXPECT_EQ(c.log, (std::vector<std::string>{"t", "t", "t"}));
}

TEST(Keyboard, ATapBetweenTwoPollsCountsOnce) {
    tk::Keyboard k;
    k.Press(Action::WalkLeft);
    k.Release(Action::WalkLeft);
    EXPECT_TRUE(k.PeekHeld(Action::WalkLeft));  // a peek leaves the tap to the poll
    EXPECT_TRUE(k.PeekHeld(Action::WalkLeft));
    EXPECT_TRUE(k.Held(Action::WalkLeft));
    EXPECT_FALSE(k.PeekHeld(Action::WalkLeft));
    EXPECT_FALSE(k.Held(Action::WalkLeft));
    k.Press(Action::WalkRight);
    EXPECT_TRUE(k.Held(Action::WalkRight));
    EXPECT_TRUE(k.Held(Action::WalkRight));  // still down
}

// A small scene with a container at the origin and buttons in and outside it.
struct PointerScene : ::testing::Test {
    tk::VirtualPlatform vp;
    tk::Application app{vp, GameInfo().controls};
    tk::Form form{800, 600};
    std::vector<std::string> log;
    tk::Rect* container = new tk::Rect(&form);
    tk::Rect* inside = new tk::Rect(container);
    tk::Rect* cover = new tk::Rect(&form);
    void SetUp() override {
        app.SetForm(&form);
        container->SetSize(200, 100);
        inside->SetPosition(600, 500);  // outside its parent's rectangle: still takes input
        inside->SetSize(100, 50);
        cover->SetPosition(650, 520);  // later sibling over part of `inside`, no handlers
        cover->SetSize(30, 30);
        auto rec = [this](const char* what) { return [this, what] { log.push_back(what); }; };
        inside->OnClick = rec("click");
        inside->OnMouseEnter = rec("enter");
        inside->OnMouseLeave = rec("leave");
    }
    void Post(tk::Event::Type t, float x, float y) {
        tk::Event e;
        e.type = t;
        e.x = x;
        e.y = y;
        vp.Post(0, e);
    }
    void Run() {
        tk::Event q;
        q.type = tk::Event::Quit;
        q.afterTimers = true;
        vp.Post(0, q);
        app.Run();
        app.ClearTerminate();
    }
};

TEST_F(PointerScene, ClickEnterLeaveReachTheFrontmostHandlerAndPassThroughOthers) {
    Post(tk::Event::PointerMove, 610, 510);
    Post(tk::Event::PointerMove, 660, 530);  // over `cover`, which has no handler: passes through
    Post(tk::Event::PointerDown, 660, 530);
    Post(tk::Event::PointerUp, 660, 530);
    Post(tk::Event::PointerMove, 10, 10);  // the container itself takes nothing
    Post(tk::Event::PointerDown, 10, 10);
    Post(tk::Event::PointerUp, 10, 10);
    Run();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "click", "leave"}));
}

TEST_F(PointerScene, HiddenParentOrDisabledControlTakesNoInput) {
    container->SetVisible(false);
    Post(tk::Event::PointerMove, 610, 510);
    Post(tk::Event::PointerDown, 610, 510);
    Post(tk::Event::PointerUp, 610, 510);
    Run();
    EXPECT_TRUE(log.empty());
    container->SetVisible(true);
    inside->SetEnabled(false);
    Post(tk::Event::PointerMove, 611, 511);
    Post(tk::Event::PointerDown, 611, 511);
    Post(tk::Event::PointerUp, 611, 511);
    Run();
    EXPECT_TRUE(log.empty());
}

TEST(Drawing, LaterSiblingsAndChildrenDrawOnTopAndNothingClips) {
    TempGameFolder dir;
    dir.WritePicture("red.png", 4, 4, 0xFFFF0000u);
    dir.WritePicture("blue.png", 4, 4, 0xFF0000FFu);
    tk::Form form(100, 100);
    auto* a = new tk::Image(&form);
    a->SetSize(50, 50);
    a->LoadPicture(dir.File("red.png"));
    auto* parent = new tk::Rect(&form);
    parent->SetSize(10, 10);
    parent->SetFill(tk::FillKind::None);
    auto* b = new tk::Image(parent);  // child of a small container, drawn outside it
    b->SetPosition(25, 25);
    b->SetSize(50, 50);
    b->LoadPicture(dir.File("blue.png"));
    tk::Snapshot snap(100, 100, nullptr);
    snap.Draw(form, nullptr);
    EXPECT_EQ(snap.Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(snap.Pixel(30, 30), 0xFF0000FFu);
    EXPECT_EQ(snap.Pixel(70, 70), 0xFF0000FFu);
    b->Parent()->SendToBack();
    snap.Draw(form, nullptr);
    EXPECT_EQ(snap.Pixel(30, 30), 0xFFFF0000u);
}

TEST(Drawing, FadeAndRotation) {
    TempGameFolder dir;
    dir.WritePicture("half.png", 2, 1, 0xFFFFFFFFu);
    tk::Form form(100, 100);
    auto* im = new tk::Image(&form);
    im->SetPosition(20, 40);
    im->SetSize(60, 20);
    im->LoadPicture(dir.File("half.png"));  // plain white
    tk::Snapshot snap(100, 100, nullptr);
    auto* fade = new tk::FadeEffect(im);
    fade->SetProgress(50.0f);
    snap.Draw(form, nullptr);
    EXPECT_EQ(snap.Pixel(50, 50) & 0xFF, 128u);  // white at half opacity over black
    fade->SetEnabled(false);
    im->SetRotationAngle(90);
    snap.Draw(form, nullptr);
    EXPECT_EQ(snap.Pixel(50, 25), 0xFFFFFFFFu);  // now 20 wide, 60 high about the same centre
    EXPECT_EQ(snap.Pixel(25, 50), 0xFF000000u);
}

TEST(Pictures, ACopySharesPixelsAndBadFilesBehave) {
    TempGameFolder dir;
    tk::Bitmap a;
    a.LoadFromFile(dir.File("Food/Apple1.png"));
    tk::Bitmap b;
    b.Assign(a);
    EXPECT_EQ(a.Data().get(), b.Data().get());
    dir.Write("junk.png", "not a picture");
    b.LoadFromFile(dir.File("junk.png"));  // opens, does not decode: unchanged, no error
    EXPECT_EQ(a.Data().get(), b.Data().get());
    try {
        b.LoadFromFile(dir.File("nope.png"));
        FAIL();
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.File("nope.png")), std::string::npos);
    }
}

TEST(Files, RecordFileReadsWritesAndNamesTheFileOnFailure) {
    TempGameFolder dir;
    tk::RecordFile f(4);
    f.Assign(dir.File("r.dat"));
    EXPECT_THROW(f.Reset(), tk::Error);
    f.Rewrite();
    const char rec[4] = {'a', 'b', 'c', 'd'};
    f.Seek(1);
    f.Write(rec);
    EXPECT_EQ(f.FileSize(), 2);
    f.Seek(0);
    EXPECT_FALSE(f.Eof());
    char got[4];
    f.Read(got);
    EXPECT_EQ(std::string(got, 4), std::string(4, '\0'));
    f.Read(got);
    EXPECT_EQ(std::string(got, 4), "abcd");
    EXPECT_TRUE(f.Eof());
    try {
        f.Read(got);
        FAIL();
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find("r.dat"), std::string::npos);
    }
    f.Close();
}

TEST(Files, AtomicWriteReplacesWholeOrNotAtAll) {
    TempGameFolder dir;
    std::string p = dir.File("save.dat");
    tk::WriteFileAtomically(p, {1, 2, 3});
    tk::WriteFileAtomically(p, {4, 5});
    std::ifstream in(p, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(s, std::string("\x04\x05", 2));
    EXPECT_THROW(tk::WriteFileAtomically(dir.File("no/such/dir/x.dat"), {1}), tk::Error);
}

TEST(Files, AssetPathsTurnBackslashesIntoFolders) {
    EXPECT_EQ(tk::AssetPath("/g/", "Food\\Carrot2.png"), "/g/Food/Carrot2.png");
    EXPECT_EQ(tk::AssetPath("/g/", "music/main.mp3"), "/g/music/main.mp3");
    EXPECT_FALSE(tk::UserName().empty());
}

TEST(Sound, VolumeReadsBackAsSetAndMissingTracksAreSilent) {
    tk::NullAudio audio;
    tk::MediaPlayer p(&audio);
    p.SetVolume(0.602f);
    EXPECT_EQ(p.Volume(), 0.602f);
    p.SetFileName("/nonexistent/main.mp3");
    p.Play();
    EXPECT_TRUE(p.Playing());
}

// The mixer repeats a track by itself; the game's loop timer, due at about the same moment, is
// left to it there, and rewinds anywhere else.
TEST(Sound, ARewindAtTheTracksOwnLoopPointIsLeftToTheLoop) {
    const struct {
        double position, length;
        bool left;
    } cases[] = {
        {144.9, 145.0, true}, {144.76, 145.0, true}, {0.0, 145.0, true},
        {0.2, 131.0, true},   {144.7, 145.0, false}, {0.3, 131.0, false},
        {72.0, 145.0, false}, {-1.0, 145.0, false},  // the decoder cannot tell where it is
        {0.1, -1.0, false},                          // nor how long the track is
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::RewindFallsOnLoop(c.position, c.length), c.left)
            << c.position << " s of " << c.length;
}

// Through SDL_mixer on its dummy device (the tests' environment): a real track plays, a missing
// or broken one is silent, and the player's own state is the same either way.
TEST(Sound, TheMixerPlaysARealTrackAndStaysSilentOnAMissingOrBrokenOne) {
    TempGameFolder dir;
    // 0.5 s of a quiet 440 Hz tone, 16-bit mono WAV.
    const int rate = 22050, n = rate / 2;
    std::string wav = "RIFF";
    auto u32 = [&wav](std::uint32_t v) {
        for (int b = 0; b < 4; ++b) wav += static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    auto u16 = [&wav](std::uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    u32(36 + 2 * n);
    wav += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(2 * rate), u16(2), u16(16);
    wav += "data";
    u32(2 * n);
    for (int i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.1254))));
    dir.Write("tone.wav", wav);
    dir.Write("broken.mp3", std::string(4096, '\x5A'));

    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that is always there
    auto mixer = tk::OpenMixerAudio();
    struct Case {
        const char* name;
        std::string file;
        bool audible;
    };
    const Case cases[] = {{"a real track", dir.File("tone.wav"), true},
                          {"a missing track", dir.File("missing.mp3"), false},
                          {"a broken track", dir.File("broken.mp3"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::MediaPlayer player(mixer.get());
        player.SetVolume(0.8f);
        player.SetFileName(c.file);
        player.Play();
        EXPECT_EQ(mixer->Playing(), c.audible);
        player.SetCurrentPosition(0);  // a rewind, whatever plays
        EXPECT_EQ(mixer->Playing(), c.audible);
        EXPECT_TRUE(player.Playing());  // the game's view does not depend on the device
        EXPECT_EQ(player.Volume(), 0.8f);
        player.SetFileName("");  // stops what plays
        EXPECT_FALSE(mixer->Playing());
    }
}

}  // namespace
