// The window's own keys through the real SDL platform: F11 and Alt+Enter switch fullscreen,
// Ctrl + = and Ctrl + - step the window's scale; none of them reaches the game, and the
// settings hear of every change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appinfo/GameInfo.h"
#include "toolkit/SdlPlatform.h"

namespace {

// A window on SDL's dummy video driver (a 1024 x 768 desktop), which the platform accepts when
// it is asked for by name. The scene is small, so that many whole scales fit.
struct WindowKeys : ::testing::Test {
    WindowKeys() {
        // A variable that was not set keeps an empty optional, so the destructor can tell "unset"
        // from "set to an empty text" and puts back exactly what was there.
        for (auto& [name, old] : saved)
            if (const char* v = std::getenv(name)) old = v;
        // SDL picks its drivers when its subsystems start, so both names must be in the
        // environment before the platform is constructed below.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform.emplace(GameInfo(), "window keys", 64, 48);
        platform->onDisplayChanged = [this](int scale, bool fullscreen) {
            changes.emplace_back(scale, fullscreen);
        };
        // Opening the window may queue events of its own; they are drained here so that the first
        // Press collects only what it caused.
        while (platform->PollEvent()) {
        }
    }
    ~WindowKeys() override {
        // The platform goes first, while the dummy names are still set. Members die in reverse
        // order, so without this reset the list of changes would be gone before the platform whose
        // callback writes to it.
        platform.reset();
        for (auto& [name, old] : saved) {
            if (old)
                setenv(name, old->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // A press and a release; returns the events the game got from them.
    std::vector<tk::Event> Press(SDL_Scancode sc, Uint16 mod) {
        // The events go in through SDL's own queue, so the platform translates them as it would
        // real ones. Both are queued before the first poll.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = sc;
            e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
            e.key.keysym.mod = mod;
            // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
            // negative number on an error.
            EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        std::vector<tk::Event> got;
        // Polling goes on until the queue is empty, so nothing leaks into the next Press; events
        // other than keys are dropped.
        while (auto ev = platform->PollEvent()) {
            if (ev->type == tk::Event::KeyDown || ev->type == tk::Event::KeyUp) got.push_back(*ev);
        }
        return got;
    }

    std::pair<const char*, std::optional<std::string>> saved[2] = {{"SDL_VIDEODRIVER", {}},
                                                                   {"SDL_AUDIODRIVER", {}}};
    std::optional<tk::SdlPlatform> platform;
    std::vector<std::pair<int, bool>> changes;
};

// 1024 x 768 less a tenth is 921 x 691: 14 times 64 x 48.
constexpr int kLargest = 14;

TEST_F(WindowKeys, StepTheScaleAndSwitchFullscreenWithoutReachingTheGame) {
    ASSERT_EQ(platform->WindowScale(), kLargest);
    ASSERT_FALSE(platform->Fullscreen());
    struct Step {
        const char* what;
        SDL_Scancode sc;
        Uint16 mod;
        int scale;
        bool fullscreen;
        bool reported;
    };
    // The rows build on each other: each starts from the state the one before left. The scale goes
    // 14, 13, 12, 13, 14 and then stays while fullscreen toggles. The last field says whether the
    // callback must fire, exactly once.
    const Step steps[] = {
        {"Ctrl + = at the largest: stays", SDL_SCANCODE_EQUALS, KMOD_LCTRL, kLargest, false, false},
        {"Ctrl + -", SDL_SCANCODE_MINUS, KMOD_LCTRL, kLargest - 1, false, true},
        {"right Ctrl + keypad -", SDL_SCANCODE_KP_MINUS, KMOD_RCTRL, kLargest - 2, false, true},
        {"Ctrl + keypad +", SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, kLargest - 1, false, true},
        {"Ctrl + Shift + = (Ctrl + +)", SDL_SCANCODE_EQUALS, KMOD_LCTRL | KMOD_LSHIFT, kLargest,
         false, true},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, kLargest, true, true},
        {"Ctrl + - in fullscreen: nothing", SDL_SCANCODE_MINUS, KMOD_LCTRL, kLargest, true, false},
        {"Alt + Enter", SDL_SCANCODE_RETURN, KMOD_LALT, kLargest, false, true},
        {"Alt + keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, kLargest, true, true},
        {"F11 again", SDL_SCANCODE_F11, KMOD_NONE, kLargest, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::size_t before = changes.size();
        EXPECT_TRUE(Press(s.sc, s.mod).empty()) << "the game got the window's key";
        EXPECT_EQ(platform->WindowScale(), s.scale);
        EXPECT_EQ(platform->Fullscreen(), s.fullscreen);
        if (s.reported) {
            ASSERT_EQ(changes.size(), before + 1);
            EXPECT_EQ(changes.back(), std::make_pair(s.scale, s.fullscreen));
        } else {
            EXPECT_EQ(changes.size(), before);
        }
    }
    // 17 presses from 14: the first 13 reach 1 and the other four must change nothing.
    for (int i = 0; i < kLargest + 3; ++i) Press(SDL_SCANCODE_MINUS, KMOD_LCTRL);
    EXPECT_EQ(platform->WindowScale(), 1);  // never below 1x
}

TEST_F(WindowKeys, EnterWithoutAltIsTheGamesAndPlainMinusIsNotTheWindows) {
    const std::vector<tk::Event> enter = Press(SDL_SCANCODE_RETURN, KMOD_NONE);
    ASSERT_EQ(enter.size(), 2u);
    EXPECT_EQ(enter[0].key, Action::Confirm);
    Press(SDL_SCANCODE_MINUS, KMOD_NONE);
    Press(SDL_SCANCODE_EQUALS, KMOD_NONE);
    EXPECT_EQ(platform->WindowScale(), kLargest);
    EXPECT_FALSE(platform->Fullscreen());
    EXPECT_TRUE(changes.empty());
}

TEST_F(WindowKeys, TheSavedScaleWinsWhenItFits) {
    struct Case {
        int saved;
        int scale;
    };
    // One platform runs through all the cases, so each also replaces the scale before it: 14 to 3,
    // to 1, then 19 is cut to 14, and 0 gives the largest too.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{kLargest + 5, kLargest}, Case{0, kLargest}}) {
        tk::Settings s;
        s.windowScale = c.saved;
        platform->ApplyDisplaySettings(s);
        EXPECT_EQ(platform->WindowScale(), c.scale) << "saved " << c.saved;
        EXPECT_TRUE(changes.empty()) << "settings applied are not the player's change";
    }
}

}  // namespace
