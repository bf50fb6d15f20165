// The pause: the scheduler's timers stand still and move on by the pause's length, the loop
// gives no input to the scene while paused, only a running round pauses, and a play with pauses
// in it computes exactly what the same play in game time computes without them.
#include "game/Pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "appinfo/GameInfo.h"
#include "common/Texts.h"
#include "game/Frame.h"
#include "round_fixture.h"
#include "toolkit/VirtualPlatform.h"

namespace {

// ---- The scheduler and the loop ---------------------------------------------------------

struct PausedLoop : ::testing::Test {
    // The platform is declared before the application because members are built in that order and
    // the application takes a reference to it. Time here is the platform's clock, so a test
    // decides the exact microsecond of each event.
    tk::VirtualPlatform vp;
    tk::Application app{vp, GameInfo().controls};
    tk::Form form{800, 600};
    void SetUp() override { app.SetForm(&form); }
    // The call is posted without `afterTimers`, unlike the one in `RunTo`. It runs from inside the
    // loop, so a test can pause, resume or enable a timer at a set moment of the run.
    void At(std::int64_t us, std::function<void()> f) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.call = std::move(f);
        vp.Post(us, e);
    }
    // The point (400, 400) lies inside the 800 by 600 form, so a pointer event lands on a control
    // that fills it. Key events carry the point too.
    void Post(std::int64_t us, tk::Event::Type type, tk::ActionId key = tk::kNoAction) {
        tk::Event e;
        e.type = type;
        e.key = key;
        e.x = e.y = 400;
        vp.Post(us, e);
    }
    // Runs the loop up to and including `us`: with `afterTimers` set, a timer due at that same
    // microsecond still fires before the loop ends. Clearing the terminate request afterwards lets
    // a test call this again to go on from where it stopped.
    void RunTo(std::int64_t us) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.afterTimers = true;
        e.call = [this] { app.Terminate(); };
        vp.Post(us, e);
        app.Run();
        app.ClearTerminate();
    }
};

// When each of a few timers fired (µs), for a run that pauses from `pauseUs` for `lengthUs`
// (no pause for length 0).
std::map<std::string, std::vector<std::int64_t>> FireTimes(std::int64_t pauseUs,
                                                           std::int64_t lengthUs) {
    // Each call builds its own platform, application and timers, so two runs share no state and
    // their firing times can be compared directly.
    tk::VirtualPlatform vp;
    tk::Application app{vp, GameInfo().controls};
    struct Made {
        const char* name;
        int ms;
    };
    // The 64 Hz pace, the animation's 100 ms, the round clock's second, and one off the grid.
    const Made made[] = {{"tick", 4}, {"anim", 100}, {"clock", 1000}, {"odd", 37}};
    std::vector<std::unique_ptr<tk::Timer>> timers;
    std::map<std::string, std::vector<std::int64_t>> fired;
    for (const Made& s : made) {
        timers.push_back(std::make_unique<tk::Timer>(app.Timers(), s.name, s.ms, true));
        // The pointer is copied into the handler because `t` is gone after this pass of the loop.
        // The timer itself stays put when the vector grows, since the vector holds only the owning
        // pointers.
        tk::Timer* t = timers.back().get();
        t->OnTimer = [&, t] { fired[t->Name()].push_back(vp.GetClock().NowUs()); };
    }
    auto call = [&](std::int64_t us, std::function<void()> f, bool after) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.afterTimers = after;
        e.call = std::move(f);
        vp.Post(us, e);
    };
    // Length 0 posts neither call, which gives the plain run that the paused ones are measured
    // against.
    if (lengthUs > 0) {
        call(
            pauseUs, [&] { app.Pause(); }, false);
        call(
            pauseUs + lengthUs, [&] { app.Resume(); }, false);
    }
    // The end moves on by the pause as well, so both runs cover the same 5 s of game time. Timers
    // due at the last moment fire first; otherwise the final firing of a timer such as the 1000 ms
    // one could be missing from the list.
    call(
        5'000'000 + lengthUs, [&] { app.Terminate(); }, true);
    app.Run();
    return fired;
}

// Checks the shift by undoing it: the pause's length is taken off each firing after the pause, and
// the result must equal the plain run's list.
TEST(PausedTimers, StandStillAndGoOnByThePausesLengthWithNoBurst) {
    const std::map<std::string, std::vector<std::int64_t>> plain = FireTimes(0, 0);
    struct Case {
        const char* what;
        std::int64_t at, length;  // µs
    };
    const Case cases[] = {
        {"7 s between deadlines", 1'234'567, 7'000'000},
        {"a pause shorter than a tick", 2'000'001, 3'000},
        {"begun on a deadline", 1'000'000, 2'500'000},
        {"a pause of odd length", 123'456, 1'111'111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto paused = FireTimes(c.at, c.length);
        for (const auto& [name, times] : plain) {
            SCOPED_TRACE(name);
            // Nothing fires inside the pause; afterwards every deadline is the plain run's, moved
            // on by the pause's length: the same grid, start + k * period, shifted.
            std::vector<std::int64_t> inGameTime;
            // `at` throws for a timer that never fired in the paused run, so a silent timer fails
            // the test. A firing exactly on either edge of the pause is accepted: with a pause
            // from 1,000,000 to 3,500,000, one at 1,000,000 stays as it is and one at 3,500,000
            // maps back to 1,000,000.
            for (std::int64_t t : paused.at(name)) {
                EXPECT_FALSE(t > c.at && t < c.at + c.length) << t;
                inGameTime.push_back(t >= c.at + c.length ? t - c.length : t);
            }
            // Whole lists are compared, so a lost firing or an extra one made to catch up after
            // the resume fails here, as well as a shifted one.
            EXPECT_EQ(inGameTime, times);
        }
    }
}

// The pause lasts from 150 to 1150 ms, which is 1000 ms. The game timer's next deadline therefore
// moves from 200 to 1200 ms, while the label keeps its 250 ms grid throughout. The late timer is
// enabled at 400 ms but counts its 300 ms from the resume: 1150 + 300 = 1450.
TEST_F(PausedLoop, OnlyTimersThatRunWhilePausedFireAndARestartCountsFromTheResume) {
    tk::Timer game(app.Timers(), "game", 100, true);
    tk::Timer label(app.Timers(), "label", 250, true);
    label.SetRunsWhilePaused(true);
    tk::Timer late(app.Timers(), "late", 300, false);
    std::vector<std::int64_t> gameAt, labelAt, lateAt;
    game.OnTimer = [&] { gameAt.push_back(vp.GetClock().NowUs()); };
    label.OnTimer = [&] { labelAt.push_back(vp.GetClock().NowUs()); };
    late.OnTimer = [&] { lateAt.push_back(vp.GetClock().NowUs()); };
    // Posted calls are still delivered during a pause, which is what lets the one at 400 ms enable
    // a timer and the one at 1150 ms resume.
    At(150'000, [&] { app.Pause(); });
    At(400'000, [&] { late.SetEnabled(true); });  // started while paused
    At(1'150'000, [&] { app.Resume(); });
    RunTo(1'500'000);
    EXPECT_EQ(gameAt,
              (std::vector<std::int64_t>{100'000, 1'200'000, 1'300'000, 1'400'000, 1'500'000}));
    EXPECT_EQ(labelAt, (std::vector<std::int64_t>{250'000, 500'000, 750'000, 1'000'000, 1'250'000,
                                                  1'500'000}));
    EXPECT_EQ(lateAt, (std::vector<std::int64_t>{1'450'000}));
}

TEST_F(PausedLoop, HeldKeysAreForgottenAndTheSceneTakesNoInputButTheGameSeesAll) {
    // The button covers the whole form, so a pointer event that reached the scene would be sure to
    // hit it.
    auto* button = new tk::Rect(&form);
    button->SetSize(800, 600);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    std::vector<tk::Event::Type> seen;
    // Returning false leaves the event to go on to the scene, as the click counted at the end
    // shows. The missing clicks during the pause are thus the pause's doing and not this
    // handler's.
    app.OnInput = [&](const tk::Event& ev) {
        seen.push_back(ev.type);
        return false;
    };
    Post(10, tk::Event::KeyDown, Action::WalkRight);
    Post(20, tk::Event::KeyDown, Action::WalkLeft);
    Post(20, tk::Event::KeyUp, Action::WalkLeft);  // a tap still waiting for its poll
    At(30, [&] { app.Pause(); });
    Post(40, tk::Event::KeyDown, Action::Jump);
    Post(50, tk::Event::PointerDown);
    Post(60, tk::Event::PointerUp);
    // The run stops with the pause still on. By now three events have come before the pause and
    // three during it, and `seen` must hold all six in order.
    RunTo(100);
    EXPECT_FALSE(app.Keys().Held(Action::WalkRight));
    EXPECT_FALSE(app.Keys().Held(Action::WalkLeft));
    EXPECT_FALSE(app.Keys().Held(Action::Jump));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(seen, (std::vector<tk::Event::Type>{tk::Event::KeyDown, tk::Event::KeyDown,
                                                  tk::Event::KeyUp, tk::Event::KeyDown,
                                                  tk::Event::PointerDown, tk::Event::PointerUp}));
    // A button pressed during the pause is not clicked by a release after it.
    Post(110, tk::Event::PointerDown);
    At(120, [&] { app.Resume(); });
    Post(130, tk::Event::PointerUp);
    Post(140, tk::Event::PointerDown);
    Post(150, tk::Event::PointerUp);
    // The press at 110 falls in the pause and its release at 130 after it, which must not count.
    // The pair at 140 and 150 lies wholly after the resume and is the one click expected.
    RunTo(200);
    EXPECT_EQ(clicks, 1);
}

// ---- The game ----------------------------------------------------------------------------

struct PauseGame : StartedGame {
    // The cast is unchecked: it relies on the test game's platform having a `NullAudio` as its
    // audio, whose flags tell whether music and effects are paused.
    tk::NullAudio& audio() { return static_cast<tk::NullAudio&>(t.platform.Audio()); }

    // The base fixture starts the game first; then the clock moves to 100 ms. Times given in the
    // tests below must therefore lie after 100.
    void SetUp() override {
        StartedGame::SetUp();
        t.RunUntil(100);
    }
    void NewGame(double ms) { t.Click(ms, 660, 58); }
    // Times are in milliseconds and may have a fraction: 2000.5 becomes 2,000,500 µs.
    void Post(double ms, tk::Event::Type type, tk::ActionId key = tk::kNoAction) {
        tk::Event e;
        e.type = type;
        e.key = key;
        e.x = 300;
        e.y = 300;
        t.platform.Post(static_cast<std::int64_t>(ms * 1000), e);
    }
    // The release follows 30 ms after the press, so the caller must run the game past `ms + 30`
    // for the whole tap to be played.
    void Press(double ms, tk::ActionId key) {
        t.KeyDown(ms, key);
        t.KeyUp(ms + 30, key);
    }
    // The counts come in the scheduler's own order, so two results can be compared place by place
    // only if no timer was added or removed between the calls.
    std::vector<std::uint64_t> FireCounts() {
        std::vector<std::uint64_t> n;
        for (const tk::Timer* timer : t.app->Timers().Timers()) n.push_back(timer->FireCount());
        return n;
    }
    // All three parts must be visible for this to be true. A false result says only that at least
    // one of them is hidden.
    bool OverlayShown() {
        return w().pauseOverlay->Visible() && w().pauseTitle->Visible() && w().pauseHint->Visible();
    }
};

// The cases share one game and run one after another, each starting at the clock's present time
// `t0`. The round is paused for 7 of the roughly 9 s a case takes, so one round can serve several
// cases.
TEST_F(PauseGame, ARoundPausesOnFocusLossOrItsKeysAndGoesOnOnlyWhenTold) {
    enum class How { FocusLost, PauseKey, Escape, Click };
    struct Case {
        const char* what;
        How pause, resume;
    };
    const Case cases[] = {
        {"focus lost, then P", How::FocusLost, How::PauseKey},
        {"focus lost, then Escape", How::FocusLost, How::Escape},
        {"focus lost, then a click", How::FocusLost, How::Click},
        {"P, then P", How::PauseKey, How::PauseKey},
        {"Escape, then a click", How::Escape, How::Click},
        {"Pause, then Escape", How::PauseKey, How::Escape},
    };
    auto act = [&](double ms, How how) {
        switch (how) {
            case How::FocusLost:
                Post(ms, tk::Event::FocusLost);
                break;
            case How::PauseKey:
                Press(ms, Action::Pause);
                break;
            case How::Escape:
                Press(ms, Action::Cancel);
                break;
            case How::Click:
                t.Click(ms, 300, 300);
                break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double t0 = t.NowMs();
        // A round left running by the case before is used again; a new one is started only if that
        // round has ended.
        if (!g().round.Running()) NewGame(t0 + 10);
        t.RunUntil(t0 + 2000);
        ASSERT_TRUE(g().round.Running());
        // Half a millisecond past the last `RunUntil`, so the action is still ahead of the clock
        // when it is posted.
        act(t0 + 2000.5, c.pause);
        t.RunUntil(t0 + 2100);
        EXPECT_TRUE(RoundPaused(g()));
        EXPECT_TRUE(OverlayShown());
        EXPECT_TRUE(w().music->Paused());
        EXPECT_TRUE(audio().MusicPaused());
        EXPECT_TRUE(audio().EffectsPaused());
        // Taken once the pause has settled and compared 7 s later. In that time the round clock
        // would have counted down several seconds if it were still running.
        const std::vector<std::uint64_t> counts = FireCounts();
        const std::int32_t seconds = g().round.secondsLeft;
        // Coming back to the window is no reason to go on.
        Post(t0 + 3000, tk::Event::FocusGained);
        t.RunUntil(t0 + 9100);
        EXPECT_TRUE(RoundPaused(g()));
        EXPECT_EQ(FireCounts(), counts);
        EXPECT_EQ(g().round.secondsLeft, seconds);
        act(t0 + 9100.5, c.resume);
        t.RunUntil(t0 + 9200);
        EXPECT_FALSE(RoundPaused(g()));
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(w().music->Paused());
        EXPECT_FALSE(audio().MusicPaused());
        EXPECT_FALSE(audio().EffectsPaused());
        // Vectors compare at the first place where they differ, so this says that the first timer
        // whose count changed has fired since the pause.
        EXPECT_GT(FireCounts(), counts);
    }
}

// Three situations in one run of the clock: the menu up to 500 ms, a change of location from 600
// to 4000, and a message box over a round from 4200 on.
TEST_F(PauseGame, TheMenuATransitionAndAMessageBoxNeverPause) {
    // The menu.
    Post(200, tk::Event::FocusLost);
    Press(300, Action::Pause);
    Press(400, Action::Cancel);
    t.RunUntil(500);
    EXPECT_FALSE(RoundPaused(g()));
    EXPECT_FALSE(OverlayShown());
    // A location transition goes on through focus loss and the pause keys.
    t.Click(600, 700, 575);
    Post(700, tk::Event::FocusLost);
    Press(800, Action::Pause);
    t.RunUntil(900);
    // The transition must still be under way here, or the focus loss at 700 and the key at 800
    // would not have been tried during it.
    EXPECT_TRUE(g().clocks.locationTransition.Enabled());
    EXPECT_FALSE(RoundPaused(g()));
    t.RunUntil(4000);
    EXPECT_EQ(g().locations.current, Location::Autumn);
    EXPECT_FALSE(g().clocks.locationTransition.Enabled());
    // A box open over a round: Escape closes it, as ever, and does not pause.
    NewGame(4100);
    // Set only after `ShowMessage` has returned, so the check at the end shows that the call was
    // made and came back.
    bool boxWasOpen = false;
    t.At(4200, [&] {
        g().app.ShowMessage("box");
        boxWasOpen = true;
    });
    Post(4300, tk::Event::FocusLost);
    Press(4400, Action::Pause);
    // Looks between the pause key at 4400 and Escape at 4500: the box has to outlast the focus
    // loss and the pause key, so that it is Escape that closes it.
    t.At(4450, [&] { EXPECT_NE(g().app.OpenMessage(), nullptr); });
    Press(4500, Action::Cancel);
    t.RunUntil(4600);
    EXPECT_TRUE(boxWasOpen);
    EXPECT_EQ(g().app.OpenMessage(), nullptr);
    EXPECT_FALSE(RoundPaused(g()));
    EXPECT_TRUE(g().round.Running());
}

// The settings are changed when the game is already running, so it has to take them up without a
// restart. Both triggers that should do nothing are tried first; P then pauses, which shows that
// the round could be paused all along.
TEST_F(PauseGame, TheSettingsDecideOnFocusLossAndOnEscape) {
    g().settings.pauseOnFocusLoss = false;
    g().settings.keys["pause"] = {"P"};  // Escape no longer pauses
    NewGame(200);
    Post(1000, tk::Event::FocusLost);
    Press(1100, Action::Cancel);
    t.RunUntil(1200);
    EXPECT_FALSE(RoundPaused(g()));
    Press(1300, Action::Pause);
    t.RunUntil(1400);
    EXPECT_TRUE(RoundPaused(g()));
}

// No release is ever posted for the walking key, so only the pause can have let it go. P at 3000
// ends the pause, and the orc must keep its place from 3100 to 3500 ms.
TEST_F(PauseGame, AKeyHeldIntoThePauseIsLetGoAndTheOrcStands) {
    NewGame(200);
    t.KeyDown(1000, Action::WalkRight);
    Post(1500, tk::Event::FocusLost);
    Press(3000, Action::Pause);
    t.RunUntil(3100);
    const float x = w().orc.feet->X();
    t.RunUntil(3500);
    EXPECT_EQ(w().orc.feet->X(), x);
    EXPECT_EQ(g().orc.walk, Walk::Standing);
}

TEST(PauseHint, NamesTheKeysThatPauseUnderTheBindingsInForce) {
    struct Case {
        const char* what;
        std::vector<std::string> pause;
        const char* keys;
    };
    const Case cases[] = {
        {"the defaults", {"P", "Pause", "Escape"}, "P, Pause, Esc"},
        {"Q alone", {"Q"}, "Q"},
        {"names as SDL spells them, unknown ones left out", {"q", "Foo", "escape"}, "Q, Esc"},
        {"a key an earlier action keeps", {"A", "Q"}, "Q"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own folder and game, because the bindings are set here before
        // `Start`.
        TempGameFolder dir;
        TestGame t{dir.Path()};
        t.g().settings.keys["pause"] = c.pause;
        t.Start();
        t.Click(100, 660, 58);
        // The round is paused by a direct call, since in the case without any bound key no key
        // press could do it.
        t.At(500, [&] { PauseRound(t.g()); });
        t.RunUntil(600);
        EXPECT_EQ(t.window().pauseHint->Text(), t.g().texts.PauseMenuHint(c.keys));
        EXPECT_EQ(t.fonts.MissingGlyphs(t.window().pauseHint->Text(), t.window().pauseHint->Font()),
                  U"");
    }
}

// The labels are checked before any round has been paused, so their text, fonts and positions must
// be ready from the start.
TEST_F(PauseGame, TheOverlayDimsTheSceneAndEveryLetterHasAGlyph) {
    for (const tk::Label* l : {w().pauseTitle, w().pauseHint}) {
        SCOPED_TRACE(l->Text());
        EXPECT_EQ(t.fonts.MissingGlyphs(l->Text(), l->Font()), U"");
        EXPECT_GE(l->X(), 0);
        EXPECT_LE(l->X() + l->Width(), 800);
    }
    EXPECT_EQ(w().pauseTitle->Text(), "Пауза");
    EXPECT_EQ(w().pauseHint->Text(), "↑ ↓ — выбор, Enter — выполнить, P, Pause, Esc — продолжить");
    NewGame(200);
    t.RunUntil(1000);
    // Two pictures of the same round are compared, one drawn at 1000 ms and one at 1100, with the
    // focus lost in between at 1000.5.
    tk::Snapshot before(800, 600, &t.fonts), paused(800, 600, &t.fonts);
    before.Draw(w(), nullptr);
    Post(1000.5, tk::Event::FocusLost);
    t.RunUntil(1100);
    paused.Draw(w(), nullptr);
    // Adds the three colour channels and ignores the top byte, giving 0 to 765.
    auto brightness = [](std::uint32_t p) {
        return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    };
    // A corner far from the texts is darker; the title's middle has white letters.
    EXPECT_LT(brightness(paused.Pixel(20, 150)) * 10, brightness(before.Pixel(20, 150)) * 7);
    int white = 0;
    for (int y = static_cast<int>(w().pauseTitle->Y());
         y < w().pauseTitle->Y() + w().pauseTitle->Height(); ++y)
        for (int x = 300; x < 500; ++x) white += paused.Pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 200);
}

// ---- The same play, with and without pauses ------------------------------------------------

struct Line {
    double ms;
    std::string rest;  // the action, as written
};

// Reads "20000 key down A" as 20000 and "key down A". Text from a `#` on is cut off, and a line
// that does not begin with a number is skipped. A file that cannot be opened gives an empty list,
// so the caller has to check for that.
std::vector<Line> ReadScript(const std::string& path) {
    std::ifstream in(path);
    std::vector<Line> lines;
    std::string text;
    while (std::getline(in, text)) {
        if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream ls(text);
        Line l;
        if (!(ls >> l.ms)) continue;
        std::getline(ls >> std::ws, l.rest);
        lines.push_back(l);
    }
    return lines;
}

// The first moment after `from` with no key down and none pressed or let go for 100 ms before
// and after it (several movement ticks: no tap waits for its poll). A pause there lets go of
// nothing the play holds.
double QuietMoment(const std::vector<Line>& lines, double from) {
    std::set<std::string> down;
    double lastKey = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.rest.rfind("key ", 0) != 0) continue;
        // Tested before the line's own key is applied, so `down` is still the state of the gap
        // before it. With `from` 20000, the last key let go at 19950 and the next line at 20200,
        // the gap is 250 ms and the answer 20050. A gap whose answer falls before `from` is passed
        // over, even if it reaches beyond it.
        if (down.empty() && l.ms - lastKey >= 200 && lastKey + 100 >= from) return lastKey + 100;
        std::istringstream ls(l.rest);
        std::string verb, dir, name;
        ls >> verb >> dir >> name;
        if (dir == "down") down.insert(name);
        if (dir == "up") down.erase(name);
        lastKey = l.ms;
    }
    // No gap fits. The stretch after the last key line is not considered, so a moment that is
    // found always has a later key line.
    return -1;
}

// Dumps of a scripted run at the given times (ms), in that order.
std::vector<nlohmann::json> RunDumps(const std::string& script, const std::vector<double>& ms) {
    TempGameFolder dir;
    dir.Write("play.script", script);
    std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                      "' --script '" + dir.File("play.script") + "'";
    for (std::size_t i = 0; i < ms.size(); ++i) {
        std::ostringstream at;
        // The default of six digits would print 20049.999 as 20050, moving a dump meant for just
        // before a pause onto the pause itself.
        at.precision(15);
        at << ms[i];
        cmd += " --dump " + at.str() + ":'" + dir.File(std::to_string(i) + ".json") + "'";
    }
    // A failed run is recorded but does not end the function. If a dump file was not written, the
    // parse below throws, which also fails the test.
    EXPECT_EQ(std::system((cmd + " 2>&1").c_str()), 0) << cmd;
    std::vector<nlohmann::json> dumps;
    for (std::size_t i = 0; i < ms.size(); ++i) {
        std::ifstream in(dir.File(std::to_string(i) + ".json"));
        nlohmann::json j = nlohmann::json::parse(in);
        // The folder's own paths differ from run to run.
        j.erase("Path");
        j["MediaPlayer1"].erase("FileName");
        dumps.push_back(std::move(j));
    }
    return dumps;
}

// Every field of `want` as it is in `got`, but those named in `except`.
void ExpectSameFields(const nlohmann::json& got, const nlohmann::json& want,
                      const std::set<std::string>& except = {}) {
    for (const auto& [key, value] : want.items()) {
        if (except.count(key)) continue;
        SCOPED_TRACE(key);
        EXPECT_EQ(got[key], value) << nlohmann::json::diff(value, got[key]).dump(1);
    }
    // Finds fields that `got` has and `want` lacks, which the loop cannot see. The excepted fields
    // are counted too, so they may differ in value but not be absent from one side.
    EXPECT_EQ(got.size(), want.size());
}

// Builds a second script from the recording with two pauses put in, plays both, and compares dumps
// taken at matching moments of game time.
TEST(PausedPlay, TheRecordedPlayWithPausesEndsAsWithoutThemFieldByField) {
    const std::vector<Line> lines =
        ReadScript(std::string(MUNCHFALL_GOLDEN_DIR) + "two_rounds.script");
    ASSERT_FALSE(lines.empty());
    auto text = [](const std::vector<Line>& ls) {
        std::ostringstream out;
        out.precision(15);
        for (const Line& l : ls) out << l.ms << " " << l.rest << "\n";
        return out.str();
    };
    constexpr double kPause = 7000;
    // Two pauses of 7 s: one in the first round from losing the focus, ended by P; one in the
    // second from Escape, ended by a click off the pause menu's choices. Every later line moves on
    // by the pauses before it.
    struct Pause {
        // `at` is in the recording's time. `shiftBefore` is filled in during the merge below, and
        // `at + shiftBefore` is when the pause begins in the new script.
        double at;
        std::vector<std::string> begin, end;
        double shiftBefore = 0;
    };
    std::vector<Pause> pauses = {
        {QuietMoment(lines, 20000), {"focus lost"}, {"key down P", "key up P"}},
        {QuietMoment(lines, 150000), {"key down Escape", "key up Escape"}, {"click 60 560"}},
    };
    std::vector<Line> paused;
    double shift = 0;
    std::size_t next = 0;
    for (const Line& l : lines) {
        // A pause goes in before the first line at or after its moment. If the first were at
        // 20050, it would begin there and end at 27050, and a line at 20200 would move to 27200. A
        // pause of -1, meaning none was found, is also taken up here and caught by the check that
        // follows.
        while (next < pauses.size() && pauses[next].at <= l.ms) {
            Pause& p = pauses[next++];
            ASSERT_GT(p.at, 0) << "no moment without a key held";
            p.shiftBefore = shift;
            for (const std::string& a : p.begin) paused.push_back({p.at + shift, a});
            shift += kPause;
            for (const std::string& a : p.end) paused.push_back({p.at + shift, a});
        }
        paused.push_back({l.ms + shift, l.rest});
    }
    ASSERT_EQ(next, pauses.size());
    // Just before each pause and in its middle (the game stands still in between), then at
    // moments after both, up to the last of the recording.
    std::vector<double> plainAt, pausedAt;
    // The plain run never stands still, so it is dumped just before the moment: 20049.999 against
    // 20050 + 3500 = 23550 in the paused run.
    for (const Pause& p : pauses) {
        plainAt.push_back(p.at - 0.001);
        pausedAt.push_back(p.at + p.shiftBefore + kPause / 2);
    }
    // By now `shift` is the sum of both pauses, 14000 ms, so 190500 is matched with 204500. This
    // holds only while the second pause begins before 190500.
    for (double ms : {190500.0, 249000.0, 259500.0}) {
        plainAt.push_back(ms);
        pausedAt.push_back(ms + shift);
    }
    const std::vector<nlohmann::json> plain = RunDumps(text(lines), plainAt);
    const std::vector<nlohmann::json> withPauses = RunDumps(text(paused), pausedAt);
    ASSERT_EQ(withPauses.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("dump at " + std::to_string(pausedAt[i]) + " ms");
        // The dumps taken inside a pause were put in first, one for each pause, so the index alone
        // tells them from the later ones.
        const bool inPause = i < pauses.size();
        EXPECT_EQ(withPauses[i]["Paused"], inPause);
        EXPECT_EQ(withPauses[i]["PauseOverlay"], inPause);
        EXPECT_EQ(withPauses[i]["PlayerVolume"]["MusicPaused"], inPause);
        EXPECT_EQ(withPauses[i]["Screen"] == "paused", inPause);
        // Nothing else tells the two apart: every game variable, item, tag, control, timer.
        ExpectSameFields(withPauses[i], plain[i],
                         {"Paused", "PauseOverlay", "PlayerVolume", "Screen", "Choice"});
    }
}

TEST(PausedPlay, TheSoundKeysInTheRecordedPlayChangeNothingButTheSound) {
    const std::vector<Line> lines =
        ReadScript(std::string(MUNCHFALL_GOLDEN_DIR) + "two_rounds.script");
    // In both rounds, between two ticks and on one, and while the round-end box is open.
    const std::vector<Line> sound = {
        {30000.5, "key down Minus"}, {30010, "key up Minus"}, {60000, "key down M"},
        {60001, "key up M"},         {122000, "key down M"},  {122100, "key up M"},
        {150000.3, "key down ="},    {150000.4, "key up ="},  {200000, "key down -"},
        {200700, "key down Equals"}, {201000, "key up -"},    {201500, "key up Equals"},
    };
    std::vector<Line> with = lines;
    with.insert(with.end(), sound.begin(), sound.end());
    // Stable, so lines with the same time keep their order, and a recorded line comes before a
    // sound key added at the same moment.
    std::stable_sort(with.begin(), with.end(),
                     [](const Line& a, const Line& b) { return a.ms < b.ms; });
    auto text = [](const std::vector<Line>& ls) {
        std::ostringstream out;
        out.precision(15);
        for (const Line& l : ls) out << l.ms << " " << l.rest << "\n";
        return out.str();
    };
    // The first dump follows two of the sound presses, the second follows two more, and the last
    // two come after all of them.
    const std::vector<double> at = {121500, 190500, 249000, 259500};
    const std::vector<nlohmann::json> plain = RunDumps(text(lines), at);
    const std::vector<nlohmann::json> withSound = RunDumps(text(with), at);
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE("dump at " + std::to_string(at[i]) + " ms");
        ExpectSameFields(withSound[i], plain[i], {"PlayerVolume", "VolumeLabel"});
    }
    // The volume is pressed down twice and up twice, and M is pressed twice, so by the last dump
    // the changes have cancelled out.
    EXPECT_EQ(withSound.back()["PlayerVolume"]["Percent"], 100);
    EXPECT_EQ(withSound.back()["PlayerVolume"]["Mute"], false);
}

}  // namespace
