// The menu from a gamepad: the highlight's way over the buttons and the arrow, the hover
// pictures it shows, the south button pressing what it is on, and the pointer taking over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "common/Kinds.h"
#include "game/PadMenu.h"

namespace {

using tk::PadButton;

constexpr std::uint32_t kNormal = 0xFF102030u, kHover = 0xFF405060u;

// The picture a control of the menu shows, and which of its two that is.
std::uint32_t FirstPixel(const tk::Control* c) {
    const tk::Bitmap* b = nullptr;
    if (auto r = dynamic_cast<const tk::Rect*>(c)) b = &r->FillPicture();
    if (auto i = dynamic_cast<const tk::Image*>(c)) b = &i->Picture();
    return !b || b->Empty() ? 0u : b->Data()->argb.at(0);
}

struct PadMenuTest : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    double now = 0;  // ms

    void SetUp() override {
        for (const char* stem : {"NewGame", "Records", "Exit", "Options", "Help"}) {
            dir.WritePicture(std::string("GUI/") + stem + "1.png", 8, 8, kNormal);
            dir.WritePicture(std::string("GUI/") + stem + "2.png", 8, 8, kHover);
        }
        dir.WritePicture("GUI/ArrowR.png", 8, 8, kNormal);
        dir.WritePicture("GUI/ArrowRC.png", 8, 8, kHover);
        t.Start();
        // The arrow's picture is built in until the pointer or the pad first comes to it.
        t.window().arrowToAutumn->OnMouseLeave();
    }
    void Pad(PadButton b) {
        tk::Event e;
        e.button = b;
        e.type = tk::Event::PadButtonDown;
        t.platform.Post(Us(now += 10), e);
        e.type = tk::Event::PadButtonUp;
        t.platform.Post(Us(now += 10), e);
        t.RunUntil(now += 1);
    }
    void Stick(float x, float y) {
        tk::Event e;
        e.type = tk::Event::PadStick;
        e.x = x;
        e.y = y;
        t.platform.Post(Us(now += 10), e);
        t.RunUntil(now += 1);
    }
    void Move(float x, float y) {
        t.Move(now += 10, x, y);
        t.RunUntil(now += 1);
    }
    static std::int64_t Us(double ms) { return static_cast<std::int64_t>(ms * 1000); }

    // The menu's controls, top to bottom, with the arrow of the first location.
    std::vector<std::pair<const char*, tk::Control*>> Menu() {
        GameWindow& w = t.window();
        return {{"NewGame", w.newGameButton}, {"Records", w.recordsButton},
                {"Exit", w.exitButton},       {"Options", w.optionsButton},
                {"Help", w.helpButton},       {"arrow", w.arrowToAutumn}};
    }
    // Which control is highlighted, by name ("" for none); each control must show the picture
    // that goes with it.
    std::string Highlighted() {
        std::string name;
        for (const auto& [n, c] : Menu()) {
            if (c == t.g().padMenu.highlighted) name = n;
            EXPECT_EQ(FirstPixel(c), c == t.g().padMenu.highlighted ? kHover : kNormal) << n;
        }
        return name;
    }
};

TEST_F(PadMenuTest, UpAndDownWalkTheHighlightRoundTheMenu) {
    struct Case {
        const char* name;
        std::vector<PadButton> presses;
        const char* highlighted;
    };
    const Case cases[] = {
        {"nothing yet", {}, ""},
        {"Down", {PadButton::Down}, "NewGame"},
        {"Down, Down", {PadButton::Down, PadButton::Down}, "Records"},
        {"Down three times", {PadButton::Down, PadButton::Down, PadButton::Down}, "Exit"},
        {"Down four times", std::vector<PadButton>(4, PadButton::Down), "Options"},
        {"Down five times", std::vector<PadButton>(5, PadButton::Down), "Help"},
        {"Down six times", std::vector<PadButton>(6, PadButton::Down), "arrow"},
        {"Down seven times: round to the top", std::vector<PadButton>(7, PadButton::Down),
         "NewGame"},
        {"Up", {PadButton::Up}, "arrow"},
        {"Up, Up", {PadButton::Up, PadButton::Up}, "Help"},
        {"Up four times", std::vector<PadButton>(4, PadButton::Up), "Exit"},
        {"Down, Up: round to the bottom", {PadButton::Down, PadButton::Up}, "arrow"},
        {"Left, Right and Start move nothing",
         {PadButton::Down, PadButton::Left, PadButton::Right, PadButton::Start},
         "NewGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPadHighlight(t.g());
        for (PadButton b : c.presses) Pad(b);
        EXPECT_EQ(Highlighted(), c.highlighted);
    }
}

TEST_F(PadMenuTest, TheStickWalksTheHighlightOnceForEachPush) {
    Stick(0, 0.9f);
    Stick(0.1f, 1.0f);  // still pushed: no second step
    EXPECT_EQ(Highlighted(), "NewGame");
    Stick(0, 0.22f);  // a little back, not past the release
    Stick(0, 0.9f);
    EXPECT_EQ(Highlighted(), "NewGame");
    Stick(0, 0);
    Stick(0, 0.9f);
    EXPECT_EQ(Highlighted(), "Records");
    Stick(0, -0.9f);
    EXPECT_EQ(Highlighted(), "NewGame");
}

TEST_F(PadMenuTest, SouthPressesWhatIsHighlighted) {
    GameWindow& w = t.window();
    // Nothing highlighted: South clicks nothing.
    Pad(PadButton::South);
    EXPECT_FALSE(w.recordsScroll->Visible());
    EXPECT_FALSE(t.g().round.Running());

    Pad(PadButton::Down);
    Pad(PadButton::Down);
    Pad(PadButton::South);
    EXPECT_TRUE(w.recordsScroll->Visible());
    EXPECT_EQ(Highlighted(), "Records");  // still there, for the next press
    Pad(PadButton::South);
    EXPECT_FALSE(w.recordsScroll->Visible());

    // The arrow: the way to the other location starts, and the highlight goes with the arrow.
    Pad(PadButton::Up);
    Pad(PadButton::Up);
    Pad(PadButton::South);
    EXPECT_EQ(t.g().locations.current, Location::Autumn);
    EXPECT_TRUE(t.g().clocks.locationTransition.Enabled());
    EXPECT_EQ(t.g().padMenu.highlighted, nullptr);
    EXPECT_EQ(FirstPixel(w.arrowToAutumn), kNormal);
    Pad(PadButton::Down);  // nothing to highlight on the way
    EXPECT_EQ(t.g().padMenu.highlighted, nullptr);
    t.RunUntil(now += 5000);
    ASSERT_FALSE(t.g().clocks.locationTransition.Enabled());
    // There the arrow back is the last one.
    Pad(PadButton::Up);
    EXPECT_EQ(t.g().padMenu.highlighted, w.arrowToMeadow);

    // New Game: the round starts with nothing highlighted and no jump held.
    Pad(PadButton::Down);
    ASSERT_EQ(t.g().padMenu.highlighted, w.newGameButton);
    Pad(PadButton::South);
    EXPECT_TRUE(t.g().round.Running());
    EXPECT_EQ(t.g().padMenu.highlighted, nullptr);
    EXPECT_EQ(FirstPixel(w.newGameButton), kNormal);
    EXPECT_FALSE(t.app->Keys().Down(Action::Jump));
    // In a round Up and Down highlight nothing, and South holds the jump.
    Pad(PadButton::Down);
    EXPECT_EQ(t.g().padMenu.highlighted, nullptr);
    tk::Event e;
    e.type = tk::Event::PadButtonDown;
    e.button = PadButton::South;
    t.platform.Post(Us(now += 10), e);
    t.RunUntil(now += 1);
    EXPECT_TRUE(t.app->Keys().Down(Action::Jump));
}

TEST_F(PadMenuTest, SouthOnExitEndsTheGame) {
    for (int i = 0; i < 3; ++i) Pad(PadButton::Down);
    tk::Event e;
    e.type = tk::Event::PadButtonDown;
    e.button = PadButton::South;
    t.platform.Post(Us(now += 10), e);
    const double pressed = now;
    t.RunUntil(now += 5000);
    // The loop ended at the press: no time passed after it.
    EXPECT_EQ(t.NowMs(), pressed);
}

TEST_F(PadMenuTest, ThePointerTakesOverFromTheHighlight) {
    GameWindow& w = t.window();
    Move(660, 58);  // over New Game
    EXPECT_EQ(FirstPixel(w.newGameButton), kHover);
    Pad(PadButton::Down);
    Pad(PadButton::Down);
    // One control shows its hover picture at a time: the highlighted one.
    EXPECT_EQ(Highlighted(), "Records");
    Move(661, 58);  // the pointer moves, still over New Game
    EXPECT_EQ(t.g().padMenu.highlighted, nullptr);
    EXPECT_EQ(FirstPixel(w.newGameButton), kHover);
    EXPECT_EQ(FirstPixel(w.recordsButton), kNormal);
    Move(300, 300);  // and off it: hover as ever
    EXPECT_EQ(FirstPixel(w.newGameButton), kNormal);
    // A click with the highlight elsewhere clicks what is under the pointer.
    Pad(PadButton::Down);
    Pad(PadButton::Down);
    t.Click(now += 10, 660, 58);
    t.RunUntil(now += 1);
    EXPECT_TRUE(t.g().round.Running());
    EXPECT_EQ(t.g().padMenu.highlighted, nullptr);
    EXPECT_EQ(FirstPixel(w.recordsButton), kNormal);
}

TEST_F(PadMenuTest, AMessageBoxTakesThePadAndSouthClosesIt) {
    Pad(PadButton::Down);
    t.At(now += 10, [&] { t.app->ShowMessage("box"); });
    bool open = false;
    std::string during;
    t.At(now += 10, [&] { open = t.app->OpenMessage() != nullptr; });
    tk::Event e;
    e.button = PadButton::Down;
    e.type = tk::Event::PadButtonDown;
    t.platform.Post(Us(now += 10), e);
    t.At(now += 10, [&] { during = Highlighted(); });
    e.button = PadButton::South;
    t.platform.Post(Us(now += 10), e);
    t.RunUntil(now += 10);
    EXPECT_TRUE(open);
    EXPECT_EQ(during, "NewGame");  // the box's Down moved nothing
    EXPECT_EQ(t.app->OpenMessage(), nullptr);
    EXPECT_FALSE(t.g().round.Running());  // South closed the box and clicked nothing
}

}  // namespace
