// Gamepads: the stick's dead zone and its hysteresis, several pads holding buttons together,
// the pads' hold on the key state beside the keyboard's, what the loop does with pad input (the
// message box, the pause, the game's first look), and the real SDL platform with SDL's own
// virtual joystick plugged in while running, before the start, and pulled out.
#include "toolkit/Gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/App.h"
#include "toolkit/Keyboard.h"
#include "toolkit/SdlPlatform.h"
#include "toolkit/VirtualPlatform.h"

namespace {

using tk::PadButton;
using Change = tk::Gamepads::Change;

// ---- The stick ----------------------------------------------------------------------------

TEST(Stick, ADirectionIsHeldPastTheDeadZoneAndLetGoOnlyWellInsideIt) {
    // v is the deflection along one direction, was tells whether that direction was already held,
    // and holds is the expected answer.
    struct Case {
        double v;
        bool was;
        double deadZone;
        bool holds;
    };
    // Starting to hold needs a value strictly past the dead zone, while letting go happens further
    // in: with 0.25, a value of 0.24 keeps a held direction but does not start one, and 0.20 ends
    // it. With 0.03 the release point cannot fall below the centre, so 0.02 keeps holding and 0.0
    // lets go. NaN holds nothing, even if the direction was held.
    const Case cases[] = {
        {0.0, false, 0.25, false}, {0.25, false, 0.25, false}, {0.26, false, 0.25, true},
        {1.0, false, 0.25, true},  {-1.0, false, 0.25, false},  // the other way
        {0.24, true, 0.25, true},  {0.21, true, 0.25, true},    // resting near the edge
        {0.20, true, 0.25, false}, {0.0, true, 0.25, false},   {0.24, false, 0.25, false},
        {0.01, false, 0.0, true},  {0.0, true, 0.0, false},   // no dead zone at all
        {0.02, true, 0.03, true},  {0.0, true, 0.03, false},  // hysteresis wider than it
        {0.95, false, 0.9, true},  {0.9, false, 0.9, false},   {std::nan(""), true, 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "v " << c.v << ", was " << c.was << ", dead zone " << c.deadZone);
        EXPECT_EQ(tk::StickHolds(c.v, c.was, c.deadZone), c.holds);
    }
}

TEST(Stick, TheDeadZoneIsKeptWithinItsRange) {
    // Values are clamped to 0.0 through 0.9, so -0.5 becomes 0.0 and 1.5 becomes 0.9. NaN cannot
    // be clamped by comparing and ends up as 0.25.
    const std::pair<double, double> cases[] = {{0.25, 0.25}, {0.0, 0.0}, {0.9, 0.9},
                                               {-0.5, 0.0},  {1.5, 0.9}, {std::nan(""), 0.25}};
    for (const auto& [asked, kept] : cases) {
        tk::Gamepads pads;
        pads.SetDeadZone(asked);
        EXPECT_EQ(pads.DeadZone(), kept) << asked;
    }
}

TEST(PadButtons, NamesGoBothWaysInAnyCase) {
    // Count is the end of the enum and doubles as the answer for an unknown name, which is why the
    // loop stops short of it and the checks below expect it for "East" and for an empty name.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto b = static_cast<PadButton>(i);
        EXPECT_EQ(tk::PadButtonFromName(tk::PadButtonName(b)), b);
    }
    EXPECT_EQ(tk::PadButtonFromName("south"), PadButton::South);
    EXPECT_EQ(tk::PadButtonFromName("START"), PadButton::Start);
    EXPECT_EQ(tk::PadButtonFromName("East"), PadButton::Count);
    EXPECT_EQ(tk::PadButtonFromName(""), PadButton::Count);
}

// ---- Several pads -------------------------------------------------------------------------

// One thing a pad does, and what the pads then hold together differently.
struct Step {
    const char* what;
    // Runs one input against the shared pads and returns the changes it caused in the combined
    // state.
    std::function<std::vector<Change>(tk::Gamepads&)> act;
    std::vector<Change> changes;
};

void Play(const std::vector<Step>& steps, double deadZone = 0.25) {
    // One Gamepads object lives through all the steps, so each step starts from what the earlier
    // ones left held and their order matters.
    tk::Gamepads pads;
    pads.SetDeadZone(deadZone);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The vectors are compared element by element, so the order of the changes is checked as
        // well. When a stick moves across, the releases are expected ahead of the presses.
        EXPECT_EQ(s.act(pads), s.changes);
        // This works because no step lists the same button twice; a second change to it would
        // contradict the first here.
        for (const Change& c : s.changes) EXPECT_EQ(pads.Held(c.button), c.down);
    }
}

auto Button(int pad, PadButton b, bool down) {
    // The arguments are captured by value because the lambda runs later, inside Play, when this
    // function's parameters are gone.
    return [=](tk::Gamepads& p) { return p.Button(pad, b, down); };
}
auto Stick(int pad, double x, double y) {
    return [=](tk::Gamepads& p) { return p.Stick(pad, x, y); };
}
auto Remove(int pad) {
    return [=](tk::Gamepads& p) { return p.Remove(pad); };
}

constexpr bool kDown = true, kUp = false;

TEST(Gamepads, AButtonIsHeldWhileAnyPadHoldsIt) {
    // A change is reported only when the first holder presses or the last one lets go. Pad 1
    // releasing Left gives nothing while pad 2 still has it, and pulling out pad 2 later releases
    // just South, because its Left was already up.
    Play({
        {"pad 1 left", Button(1, PadButton::Left, kDown), {{PadButton::Left, kDown}}},
        {"pad 2 left too", Button(2, PadButton::Left, kDown), {}},
        {"pad 1 lets go", Button(1, PadButton::Left, kUp), {}},
        {"pad 2 lets go", Button(2, PadButton::Left, kUp), {{PadButton::Left, kUp}}},
        {"a release of what is not held", Button(3, PadButton::Start, kUp), {}},
        {"pad 2 south", Button(2, PadButton::South, kDown), {{PadButton::South, kDown}}},
        {"pad 1 start", Button(1, PadButton::Start, kDown), {{PadButton::Start, kDown}}},
        {"pad 2 pulled out", Remove(2), {{PadButton::South, kUp}}},
        {"a pad never seen pulled out", Remove(9), {}},
        {"pad 1 pulled out", Remove(1), {{PadButton::Start, kUp}}},
    });
}

TEST(Gamepads, TheStickAndTheDPadHoldTheDirectionsTogether) {
    // The default dead zone of 0.25 applies, to each axis separately: -0.3 takes Left, -0.22 keeps
    // it through the hysteresis, and (0.7, 0.7) holds Right and Down together. Positive y is down.
    // The stick and the D-pad of one pad count as separate holders, so centring the stick does not
    // release a Left that the D-pad still has.
    Play({
        {"inside the dead zone", Stick(1, -0.2, 0.1), {}},
        {"stick left", Stick(1, -0.3, 0.1), {{PadButton::Left, kDown}}},
        {"a little back, still past the release", Stick(1, -0.22, 0.0), {}},
        {"D-pad left as well", Button(1, PadButton::Left, kDown), {}},
        {"stick centred: the D-pad still holds", Stick(1, 0.0, 0.0), {}},
        {"D-pad lets go", Button(1, PadButton::Left, kUp), {{PadButton::Left, kUp}}},
        {"swung across in one report", Stick(1, -1.0, 0.0), {{PadButton::Left, kDown}}},
        {"to the other side",
         Stick(1, 1.0, 0.0),
         {{PadButton::Left, kUp}, {PadButton::Right, kDown}}},
        {"diagonal down, right kept", Stick(1, 0.7, 0.7), {{PadButton::Down, kDown}}},
        {"up and left at once",
         Stick(1, -0.7, -0.7),
         {{PadButton::Right, kUp},
          {PadButton::Down, kUp},
          {PadButton::Left, kDown},
          {PadButton::Up, kDown}}},
        {"another pad's stick right", Stick(2, 0.5, 0), {{PadButton::Right, kDown}}},
        {"the first pulled out", Remove(1), {{PadButton::Left, kUp}, {PadButton::Up, kUp}}},
        {"the second centred", Stick(2, 0, 0), {{PadButton::Right, kUp}}},
    });
}

TEST(Gamepads, TheDeadZoneSetDecidesWhereTheStickStartsToHold) {
    // 0.4 would hold at the default of 0.25, so an empty result here shows that the value passed
    // to Play reaches the pads.
    Play({{"0.4 inside a dead zone of 0.5", Stick(1, 0.4, -0.4), {}},
          {"0.6 past it", Stick(1, 0.6, 0), {{PadButton::Right, kDown}}}},
         0.5);
    // With no dead zone the smallest deflection holds, yet an exact 0 must still let go, or a
    // centred stick would keep the direction down.
    Play({{"0.1 past a dead zone of 0", Stick(1, 0.1, 0), {{PadButton::Right, kDown}}},
          {"centred", Stick(1, 0, 0), {{PadButton::Right, kUp}}}},
         0.0);
}

// ---- The key state ------------------------------------------------------------------------

TEST(KeyState, PadAndKeyboardHoldAKeyApart) {
    struct Op {
        // Each operation acts on the same key, WalkRight. Key and KeyUp are the keyboard's side,
        // Pad and PadUp the pad's.
        enum { Key, KeyUp, Pad, PadUp, Poll, ReleaseAll } what;
        bool held = false;  // for Poll: what Held answers
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
    };
    // Held answers true while either side holds the key, and also once for a press that came and
    // went since the last poll. The first case polls twice because the first true could come from
    // that latch; the second can only come from the pad's hold. In the fourth case the first poll
    // uses up the latch, and the repeated press must not set it again, so the poll after the
    // release is false.
    const Case cases[] = {
        {"keyboard let go while the pad holds",
         {{Op::Key},
          {Op::Pad},
          {Op::KeyUp},
          {Op::Poll, true},
          {Op::Poll, true},
          {Op::PadUp},
          {Op::Poll, false}}},
        {"pad let go while the keyboard holds",
         {{Op::Pad}, {Op::Key}, {Op::PadUp}, {Op::Poll, true}, {Op::KeyUp}, {Op::Poll, false}}},
        {"a pad tap between two polls is seen once",
         {{Op::Pad}, {Op::PadUp}, {Op::Poll, true}, {Op::Poll, false}}},
        {"a second pad press while held latches nothing new",
         {{Op::Pad}, {Op::Poll, true}, {Op::Pad}, {Op::PadUp}, {Op::Poll, false}}},
        {"forgetting all forgets the pad's hold",
         {{Op::Pad}, {Op::Key}, {Op::ReleaseAll}, {Op::Poll, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::Keyboard keys;
        for (const Op& op : c.ops) {
            switch (op.what) {
                case Op::Key:
                    keys.Press(Action::WalkRight);
                    break;
                case Op::KeyUp:
                    keys.Release(Action::WalkRight);
                    break;
                case Op::Pad:
                    keys.PressPad(Action::WalkRight);
                    break;
                case Op::PadUp:
                    keys.ReleasePad(Action::WalkRight);
                    break;
                case Op::Poll:
                    EXPECT_EQ(keys.Held(Action::WalkRight), op.held);
                    break;
                case Op::ReleaseAll:
                    // This must clear the latch as well as both holds, because the two presses
                    // before it have not been polled yet and the next poll still has to be false.
                    keys.ReleaseAll();
                    break;
            }
        }
        EXPECT_FALSE(keys.Held(Action::WalkLeft));  // nothing leaks to another key
    }
}

// ---- The loop ------------------------------------------------------------------------------

struct PadLoop : ::testing::Test {
    // app is built on a reference to vp, so vp has to be declared first.
    tk::VirtualPlatform vp;
    tk::Application app{vp, GameInfo().controls};
    tk::Form form{800, 600};
    std::vector<std::string> seen;  // what the game's first look saw
    // The answer says whether the game took the event. The default takes nothing, and tests
    // replace it in the middle of a run.
    std::function<bool(const tk::Event&)> take = [](const tk::Event&) { return false; };
    std::int64_t now = 0;

    void SetUp() override {
        app.SetForm(&form);
        // Tests post the raw PadButtonDown, PadButtonUp, PadStick and PadRemoved events. The
        // application combines them and reports PadDown and PadUp, and only those two are
        // recorded, as "+Left" or "-Left".
        app.OnInput = [this](const tk::Event& ev) {
            if (ev.type == tk::Event::PadDown || ev.type == tk::Event::PadUp)
                seen.push_back(std::string(ev.type == tk::Event::PadDown ? "+" : "-") +
                               tk::PadButtonName(ev.button));
            return take(ev);
        };
    }
    // Each event gets a later time than the one before it, so the loop handles them in the order
    // they were posted.
    void Post(tk::Event e) { vp.Post(++now, std::move(e)); }
    void Button(PadButton b, bool down, int pad = 0) {
        tk::Event e;
        e.type = down ? tk::Event::PadButtonDown : tk::Event::PadButtonUp;
        e.button = b;
        e.pad = pad;
        Post(e);
    }
    void Stick(float x, float y, int pad = 0) {
        tk::Event e;
        e.type = tk::Event::PadStick;
        e.x = x;
        e.y = y;
        e.pad = pad;
        Post(e);
    }
    void Unplug(int pad = 0) {
        tk::Event e;
        e.type = tk::Event::PadRemoved;
        e.pad = pad;
        Post(e);
    }
    // Queues a function among the input events, so it sees the state exactly between the events
    // posted before and after it.
    void At(std::function<void()> f) {
        tk::Event e;
        e.type = tk::Event::Call;
        e.call = std::move(f);
        Post(e);
    }
    void Run() {
        // The terminate request goes in last, so everything posted earlier is handled before the
        // loop ends. Clearing it afterwards lets the same application run again.
        At([this] { app.Terminate(); });
        app.Run();
        app.ClearTerminate();
    }
};

TEST_F(PadLoop, DirectionsAndSouthHoldTheKeysTheMovementTickPolls) {
    struct Case {
        const char* name;
        std::function<void(PadLoop&)> press;
        tk::ActionId key;
    };
    const Case cases[] = {
        {"D-pad left", [](PadLoop& t) { t.Button(PadButton::Left, true); }, Action::WalkLeft},
        {"D-pad right", [](PadLoop& t) { t.Button(PadButton::Right, true); }, Action::WalkRight},
        {"stick left", [](PadLoop& t) { t.Stick(-0.8f, 0); }, Action::WalkLeft},
        {"stick right", [](PadLoop& t) { t.Stick(0.8f, 0.1f); }, Action::WalkRight},
        {"south", [](PadLoop& t) { t.Button(PadButton::South, true); }, Action::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press(*this);
        Run();
        // Checking the other keys too shows that an input holds its own key and no second one. For
        // stick right, the slight 0.1 on y stays inside the dead zone.
        for (tk::ActionId k : {Action::WalkLeft, Action::WalkRight, Action::Jump, Action::Pause})
            EXPECT_EQ(app.Keys().Down(k), k == c.key) << ActionName(k);
        Unplug();  // lets go of everything
        Run();
        EXPECT_FALSE(app.Keys().Down(c.key));
        app.Keys().ReleaseAll();
    }
    // Up, Down and Start hold no key.
    Button(PadButton::Up, true);
    Button(PadButton::Down, true);
    Button(PadButton::Start, true);
    Run();
    for (int k = 0; k < static_cast<int>(Action::Count); ++k)
        EXPECT_FALSE(app.Keys().Down(static_cast<Action>(k))) << ActionName(static_cast<Action>(k));
}

TEST_F(PadLoop, TheGameHearsWhatThePadsHoldTogetherNotEachPad) {
    // Six inputs give four reports. The stick of pad 2 joins a Left that is already held, and pad
    // 1 letting go leaves it held, so neither is heard; centring the stick is what releases it.
    Button(PadButton::Left, true, 1);
    Stick(-1, 0, 2);
    Button(PadButton::Left, false, 1);
    Stick(0, 0, 2);
    Button(PadButton::South, true, 1);
    Unplug(1);
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"+Left", "-Left", "+South", "-South"}));
}

TEST_F(PadLoop, ATakenPressHoldsNothingButATakenReleaseStillLetsGo) {
    // Taking the press keeps it from the key state, so WalkLeft is not held although the pad's
    // button is down.
    take = [](const tk::Event& ev) {
        return ev.type == tk::Event::PadDown && ev.button == PadButton::Left;
    };
    Button(PadButton::Left, true);
    Run();
    EXPECT_FALSE(app.Keys().Down(Action::WalkLeft));
    take = [](const tk::Event&) { return false; };
    Button(PadButton::Right, true);
    Run();
    EXPECT_TRUE(app.Keys().Down(Action::WalkRight));
    // A release must reach the key state even when the game takes the event. Otherwise a key
    // pressed before the game began taking input would stay down with nothing left to release it.
    take = [](const tk::Event&) { return true; };  // the game takes everything now
    Button(PadButton::Right, false);
    Run();
    EXPECT_FALSE(app.Keys().Down(Action::WalkRight));
}

TEST_F(PadLoop, SouthAndStartCloseAMessageBoxAndOtherButtonsDoNot) {
    struct Case {
        PadButton button;
        bool closes;
    };
    const Case cases[] = {{PadButton::South, true}, {PadButton::Start, true},
                          {PadButton::Left, false}, {PadButton::Up, false},
                          {PadButton::Down, false}, {PadButton::Right, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(tk::PadButtonName(c.button));
        // spaceHeld starts as true and open as false, so the checks below fail if the queued
        // functions never run.
        bool open = false, stillOpen = false, spaceHeld = true;
        // The box runs a loop of its own inside this call, and that loop handles the events queued
        // after it until the box closes.
        At([&] { app.ShowMessage("box"); });
        At([&] { open = app.OpenMessage() != nullptr; });
        Button(c.button, true);
        At([&] {
            stillOpen = app.OpenMessage() != nullptr;
            spaceHeld = app.Keys().Down(Action::Jump);
        });
        Button(c.button, false);
        At([&] { app.Terminate(); });  // ends the box's loop too, if the button did not
        // The terminate request is already queued, so the loop is run directly and not through the
        // fixture's Run.
        app.Run();
        app.ClearTerminate();
        EXPECT_TRUE(open);
        // The state was read while the button was still down, so the box closes on the press and
        // does not wait for the release.
        EXPECT_EQ(stillOpen, !c.closes);
        EXPECT_FALSE(spaceHeld);  // the press that closes holds no jump
        app.Keys().ReleaseAll();
    }
}

TEST_F(PadLoop, PausedThePadsHoldNoKeysAndALetGoStillCounts) {
    Button(PadButton::Left, true);
    Run();
    ASSERT_TRUE(app.Keys().Down(Action::WalkLeft));
    // Pausing drops the keys already held, although the pad's button has not been let go.
    app.Pause();
    EXPECT_FALSE(app.Keys().Down(Action::WalkLeft));
    Button(PadButton::South, true);
    // The D-pad's Left is still held by the pad, so the stick adds Right beside it and no "-Left"
    // is heard.
    Stick(1, 0);
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"+Left", "+South", "+Right"}));  // still heard
    EXPECT_FALSE(app.Keys().Down(Action::Jump));
    EXPECT_FALSE(app.Keys().Down(Action::WalkRight));
    app.Resume();
    // Held through the pause, as a key is: it counts again once pressed again.
    Stick(0, 0);
    // Letting go during or after the pause brings the pads' combined state back to up. Without it
    // the next push of the stick would be no change, and so no new press.
    Button(PadButton::South, false);
    Run();
    EXPECT_FALSE(app.Keys().Down(Action::WalkRight));
    Stick(1, 0);
    Run();
    EXPECT_TRUE(app.Keys().Down(Action::WalkRight));
}

// ---- The game ------------------------------------------------------------------------------

void PostPad(TestGame& t, double ms, tk::Event::Type type, PadButton b = PadButton::Count,
             float x = 0, float y = 0) {
    tk::Event e;
    e.type = type;
    e.button = b;
    e.x = x;
    e.y = y;
    // Times are given in milliseconds and posted in microseconds, so 10 becomes 10000.
    t.platform.Post(static_cast<std::int64_t>(ms * 1000), e);
}

TEST(PadGame, TheDeadZoneComesFromTheSettings) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    // Set before Start(), which hands the value on to the pads.
    t.g().settings.padDeadZone = 0.5;
    t.Start();
    EXPECT_EQ(t.app->Pads().DeadZone(), 0.5);
    // -0.45 would hold Left at a dead zone of 0.25 but not at 0.5, and -0.55 is just past it. The
    // pair therefore tells the setting from the default.
    PostPad(t, 10, tk::Event::PadStick, PadButton::Count, -0.45f, 0);
    t.RunUntil(20);
    EXPECT_FALSE(t.app->Keys().Down(Action::WalkLeft));
    PostPad(t, 30, tk::Event::PadStick, PadButton::Count, -0.55f, 0);
    t.RunUntil(40);
    EXPECT_TRUE(t.app->Keys().Down(Action::WalkLeft));
}

TEST(PadGame, StartPausesARoundAndResumesItButNotTheMenu) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    PostPad(t, 10, tk::Event::PadButtonDown, PadButton::Start);
    PostPad(t, 11, tk::Event::PadButtonUp, PadButton::Start);
    t.RunUntil(20);
    EXPECT_FALSE(t.app->Paused());  // the menu never pauses
    t.Click(30, 660, 58);           // New Game
    t.RunUntil(40);
    // Without a running round Start would pause nothing, and the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(t.g().round.Running());
    PostPad(t, 100, tk::Event::PadButtonDown, PadButton::Start);
    t.RunUntil(110);
    EXPECT_TRUE(t.app->Paused());
    EXPECT_TRUE(t.window().pauseOverlay->Visible());
    // The release is needed between the presses: the pads report changes only, so a second press
    // of a button still held would not reach the game and could not resume the round.
    PostPad(t, 120, tk::Event::PadButtonUp, PadButton::Start);
    PostPad(t, 130, tk::Event::PadButtonDown, PadButton::Start);
    t.RunUntil(140);
    EXPECT_FALSE(t.app->Paused());
    EXPECT_FALSE(t.window().pauseOverlay->Visible());
}

// ---- The real platform ---------------------------------------------------------------------

// SDL's virtual joystick with every button and axis of a game controller. As a game controller
// SDL maps it itself (button i is SDL_GameControllerButton i); as a plain joystick it is a pad
// only where a mapping names it.
class VirtualPad {
  public:
    explicit VirtualPad(const char* name = "Munchfall test pad", bool gameController = true) {
        // Zeroing the description leaves the optional callbacks null, so SDL calls none of them.
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Shifting 1 by the count and subtracting 1 sets one bit for each button. The axis mask is
        // built the same way: 6 axes give 0x3F.
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&d);
        // joystick_ stays null after a failure, which is what Ok() reports. Tests check Ok()
        // before they use the pad.
        if (index < 0) return;
        // Device indices shift when pads come and go, while the instance ID stays with the pad, so
        // the ID is what is kept.
        id_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
    }
    ~VirtualPad() {
        // A test may have unplugged the pad already. Unplug then finds no device with this ID and
        // does nothing, and the handle is still closed here.
        Unplug();
        if (joystick_) SDL_JoystickClose(joystick_);
    }
    // A copy would close the same joystick handle a second time.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ok() const { return joystick_ != nullptr; }
    SDL_JoystickID Id() const { return id_; }
    // As mapping files name a pad: without the check sum of its name (the second 16 bits).
    std::string Guid() const {
        char s[64] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), s, sizeof s);
        // The string is hexadecimal with four digits to 16 bits, so the second 16 bits are the
        // characters 4 to 7.
        return std::string(s).replace(4, 4, "0000");
    }
    // This only stores the new state. SDL turns it into events when it next updates its joysticks,
    // so two changes to one button with no update between them can go unnoticed.
    void Set(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
    void Axis(int axis, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, axis, v); }
    void Unplug() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // Detaching takes a device index, so the current one is looked up from the instance
            // ID. The loop returns right after the detach because the remaining indices may have
            // moved.
            if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
                return;
            }
        }
    }

  private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// The platform on SDL's dummy video driver, with a settings folder of its own. A hidden window
// has no keyboard focus, and SDL gives an unfocused program no pad presses unless asked to.
struct PadsOnSdl : ::testing::Test {
    // The process ID and the test name keep tests that run at the same time out of each other's
    // folders. It is declared ahead of xdg, which reads it when it is constructed.
    std::filesystem::path config =
        std::filesystem::temp_directory_path() /
        ("munchfall-pads-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    ScopedEnv background{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.c_str()};
    // Left empty so that each test chooses when SDL starts, before or after a pad is plugged in.
    // The environment above is set by then.
    std::optional<tk::SdlPlatform> platform;

    void TearDown() override {
        // The platform is shut down before its settings folder is removed and while the
        // environment variables are still in place.
        platform.reset();
        std::filesystem::remove_all(config);
    }
    // Every event waiting now.
    std::vector<tk::Event> Drain() {
        std::vector<tk::Event> got;
        while (std::optional<tk::Event> ev = platform->PollEvent()) got.push_back(*ev);
        return got;
    }
    // What the loop made of the events waiting now.
    void RunLoop(tk::Application& app) {
        SDL_PumpEvents();  // the pad's changes into SDL's queue, ahead of the quit
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // The quit is what ends app.Run(). Input that arrived behind it would be left for a later
        // run, and the checks in between would miss it.
        SDL_PushEvent(&quit);
        app.Run();
        app.ClearTerminate();
    }
};

std::string Describe(const std::vector<tk::Event>& events) {
    std::string s;
    for (const tk::Event& e : events) {
        switch (e.type) {
            case tk::Event::PadButtonDown:
                s += std::string("+") + tk::PadButtonName(e.button) + " ";
                break;
            case tk::Event::PadButtonUp:
                s += std::string("-") + tk::PadButtonName(e.button) + " ";
                break;
            case tk::Event::PadStick:
                // to_string gives six decimals and the cut keeps five characters, so a minus sign
                // costs a digit: -1 reads "-1.00" and 1 reads "1.000". The cut also hides small
                // rounding differences in the scaling.
                s += "stick(" + std::to_string(e.x).substr(0, 5) + "," +
                     std::to_string(e.y).substr(0, 5) + ") ";
                break;
            case tk::Event::PadRemoved:
                s += "removed ";
                break;
            default:
                s += "other ";
                break;
        }
    }
    return s;
}

TEST_F(PadsOnSdl, APadPluggedInWhileRunningGivesItsButtonsAndStick) {
    // The platform starts before the pad exists, so the pad arrives as a newly plugged device. The
    // drain clears the events of the start itself.
    platform.emplace(GameInfo(), "pads", 64, 48);
    Drain();
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    EXPECT_TRUE(Drain().empty());  // being plugged in is nothing for the game
    struct Case {
        int button;
        // Empty for a button the game has no use for, which must produce no event at all.
        std::optional<PadButton> gives;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
        {SDL_CONTROLLER_BUTTON_A, PadButton::South},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_B, std::nullopt},
        {SDL_CONTROLLER_BUTTON_X, std::nullopt},
        {SDL_CONTROLLER_BUTTON_BACK, std::nullopt},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(c.button)));
        pad.Set(c.button, true);
        // Drained after each change, so that SDL sees the press and the release as two separate
        // updates.
        const std::vector<tk::Event> down = Drain();
        pad.Set(c.button, false);
        const std::vector<tk::Event> up = Drain();
        if (!c.gives) {
            EXPECT_EQ(Describe(down) + Describe(up), "");
            continue;
        }
        ASSERT_EQ(down.size(), 1u) << Describe(down);
        EXPECT_EQ(down[0].type, tk::Event::PadButtonDown);
        EXPECT_EQ(down[0].button, *c.gives);
        EXPECT_EQ(down[0].pad, pad.Id());
        ASSERT_EQ(up.size(), 1u) << Describe(up);
        EXPECT_EQ(up[0].type, tk::Event::PadButtonUp);
        EXPECT_EQ(up[0].button, *c.gives);
    }
    // The left stick, both axes in every report; the right stick and the triggers are nothing.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(Describe(Drain()), "stick(-1.00,0.000) ");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    // 16384 is half of the full range. The x value set earlier is repeated, although only y moved.
    EXPECT_EQ(Describe(Drain()), "stick(-1.00,0.500) ");
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(Describe(Drain()), "");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(Describe(Drain()), "stick(1.000,0.500) ");
    pad.Unplug();
    const std::vector<tk::Event> gone = Drain();
    // Other events may come ahead of the removal, so only the last one is checked. The size is
    // asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(gone.back().type, tk::Event::PadRemoved) << Describe(gone);
    EXPECT_EQ(gone.back().pad, pad.Id());
}

TEST_F(PadsOnSdl, APadHoldsTheGameKeysUntilItLetsGoOrIsPulledOut) {
    platform.emplace(GameInfo(), "pads", 64, 48);
    tk::Application app(*platform, GameInfo().controls);
    tk::Form form(64, 48);
    app.SetForm(&form);
    // Lets the events of the start pass before the pads appear, and the run after plugging them in
    // does the same for their arrival.
    RunLoop(app);
    VirtualPad first, second;
    ASSERT_TRUE(first.Ok() && second.Ok()) << SDL_GetError();
    RunLoop(app);

    first.Set(SDL_CONTROLLER_BUTTON_A, true);
    // -20000 of 32768 is about -0.61 of the full way, and the 4000 below is about 0.12.
    first.Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);  // past the dead zone
    second.Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);   // inside it
    RunLoop(app);
    EXPECT_TRUE(app.Keys().Down(Action::Jump));
    EXPECT_TRUE(app.Keys().Down(Action::WalkLeft));
    EXPECT_FALSE(app.Keys().Down(Action::WalkRight));

    second.Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    // Left is now held by the first pad's stick and by this D-pad, which is what the check after
    // the unplugging depends on. Left and Right can be down together; neither cancels the other.
    second.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    RunLoop(app);
    EXPECT_TRUE(app.Keys().Down(Action::WalkRight));

    // The first one pulled out: what only it held is let go; the second's left stays.
    first.Unplug();
    RunLoop(app);
    EXPECT_FALSE(app.Keys().Down(Action::Jump));
    EXPECT_TRUE(app.Keys().Down(Action::WalkLeft));
    EXPECT_TRUE(app.Keys().Down(Action::WalkRight));
    second.Unplug();
    RunLoop(app);
    EXPECT_FALSE(app.Keys().Down(Action::WalkLeft));
    EXPECT_FALSE(app.Keys().Down(Action::WalkRight));
    // Pads that were pulled out are forgotten entirely, not kept with nothing held.
    EXPECT_EQ(app.Pads().PadCount(), 0u);
}

TEST_F(PadsOnSdl, APadPluggedInBeforeTheStartPlaysWithThePlayersOwnMapping) {
    // A joystick SDL has no mapping for, which the player's file maps: its second button is
    // the south one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    {
        // The inner scope destroys the pad, which calls into SDL's joystick code, before the
        // subsystem is given back at the end.
        VirtualPad pad("Munchfall remapped pad", false);
        // Checked before the platform exists, so that the mapping used below can only come from
        // the player's file.
        ASSERT_FALSE(SDL_IsGameController(0));
        ASSERT_TRUE(pad.Ok()) << SDL_GetError();
        std::filesystem::create_directories(config / "munchfall");
        // The stream is a temporary, closed at the end of this statement, so the file is
        // completely written when the platform starts and reads it.
        std::ofstream(config / "munchfall" / "gamecontrollerdb.txt")
            << "# the player's own mappings\n"
            << pad.Guid()
            << ",Munchfall remapped pad,a:b1,b:b0,start:b6,dpleft:b13,leftx:a0,lefty:a1,"
               "platform:Linux,\n";
        platform.emplace(GameInfo(), "pads", 64, 48);
        Drain();
        // SDL reads a virtual pad's buttons once per look at its events.
        pad.Set(0, true);
        // The file maps button 0 to b, which gives the game nothing. In SDL's own numbering button
        // 0 is A and would have been South.
        EXPECT_EQ(Describe(Drain()), "");
        pad.Set(1, true);
        EXPECT_EQ(Describe(Drain()), "+South ");
        pad.Set(13, true);
        EXPECT_EQ(Describe(Drain()), "+Left ");
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
