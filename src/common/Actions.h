#pragma once
#include <cstddef>
#include <iterator>

#include "toolkit/Keyboard.h"

// What the player's keys and pad buttons do. The movement tick polls the two walks and the
// jump; Confirm and Cancel are Return (or the keypad's Enter) and Escape, which close a message
// box whatever else they are bound to; the rest are the player's own controls.
enum class Action {
    WalkLeft,
    WalkRight,
    Jump,
    Confirm,
    Cancel,
    Pause,
    Mute,
    VolumeDown,
    VolumeUp,
    Count
};

// "WalkLeft", "Jump", ... (for messages); "?" for no action.
inline const char* ActionName(tk::ActionId action) {
    constexpr const char* kNames[] = {"WalkLeft", "WalkRight", "Jump",       "Confirm", "Cancel",
                                      "Pause",    "Mute",      "VolumeDown", "VolumeUp"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Action::Count));
    const int i = action.Id();
    return i >= 0 && i < static_cast<int>(Action::Count) ? kNames[i] : "?";
}
