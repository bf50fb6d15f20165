// The game's keys through the real SDL platform: they go by where a key is on the keyboard, not
// by the letter the layout prints on it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/SdlPlatform.h"

namespace {

// A window on SDL's dummy video driver, which the platform accepts when it is asked for by name.
struct KeysOnSdl : ::testing::Test {
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    tk::SdlPlatform platform{GameInfo(), "keys", 64, 48};

    void Push(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = keycode;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The next event is this key: what it does, and the physical key by its SDL name.
    void ExpectKey(tk::Event::Type type, tk::ActionId key, const char* name = nullptr) {
        const std::optional<tk::Event> ev = platform.PollEvent();
        ASSERT_TRUE(ev.has_value());
        EXPECT_EQ(ev->type, type);
        EXPECT_EQ(ev->key, key);
        if (name) {
            EXPECT_EQ(ev->keyName, name);
        }
    }
};

TEST_F(KeysOnSdl, RussianLayoutKeysAreTheGameKeysAndOtherKeysDoNothingButComeByName) {
    struct Press {
        const char* what;
        SDL_Scancode scancode;
        SDL_Keycode keycode;  // what the layout prints on the key
        tk::ActionId key;     // Count: nothing in a round; the menus still read it by name
    };
    const Press presses[] = {
        {"A position, Cyrillic ef", SDL_SCANCODE_A, 0x0444, Action::WalkLeft},
        {"D position, Cyrillic ve", SDL_SCANCODE_D, 0x0432, Action::WalkRight},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, Action::Jump},
        {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, Action::Confirm},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Action::Confirm},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Action::Cancel},
        // Letters that look like A or D but sit elsewhere are not the game's keys.
        {"F position, Cyrillic a", SDL_SCANCODE_F, 0x0430, tk::kNoAction},
        {"Q position, French a", SDL_SCANCODE_Q, SDLK_a, tk::kNoAction},
        {"L position, Cyrillic de", SDL_SCANCODE_L, 0x0434, tk::kNoAction},
        {"W", SDL_SCANCODE_W, SDLK_w, tk::kNoAction},
        {"the down arrow", SDL_SCANCODE_DOWN, SDLK_DOWN, tk::kNoAction},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, tk::kNoAction},
    };
    while (platform.PollEvent()) {
    }
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        Push(SDL_KEYDOWN, p.scancode, p.keycode);
        Push(SDL_KEYUP, p.scancode, p.keycode);
        ExpectKey(tk::Event::KeyDown, p.key, SDL_GetScancodeName(p.scancode));
        ExpectKey(tk::Event::KeyUp, p.key, SDL_GetScancodeName(p.scancode));
        EXPECT_FALSE(platform.PollEvent().has_value());
    }
}

TEST_F(KeysOnSdl, RepeatsOfAHeldKeyAreIgnored) {
    while (platform.PollEvent()) {
    }
    Push(SDL_KEYDOWN, SDL_SCANCODE_D, 0x0432);
    Push(SDL_KEYDOWN, SDL_SCANCODE_D, 0x0432, true);
    Push(SDL_KEYDOWN, SDL_SCANCODE_D, 0x0432, true);
    Push(SDL_KEYUP, SDL_SCANCODE_D, 0x0432);
    ExpectKey(tk::Event::KeyDown, Action::WalkRight);
    ExpectKey(tk::Event::KeyUp, Action::WalkRight);
    EXPECT_FALSE(platform.PollEvent().has_value());
}

}  // namespace
