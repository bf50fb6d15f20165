#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/KeyNames.h"

namespace tk {

// What a key does in the game. The movement tick polls A, D and Space (walk left, walk right,
// jump) whichever physical keys are bound to them; Return and Escape close the message box;
// the rest are the player's own controls (pause, sound).
enum class Key { A, D, Space, Return, Escape, Pause, Mute, VolumeDown, VolumeUp, Count };

// Key from its display name ("A", "D", "Space", "Return", "Escape", "Pause", "Mute",
// "VolumeDown", "VolumeUp"); Count if unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key k);

// The key an action of the settings file stands for ("walk_left" is A, "jump" is Space, ...);
// Count for a name that is no action.
Key ActionKey(std::string_view action);

// Physical keys, by their SDL scancode names ("A", "Left", "Space", "Keypad -"), and what each
// does. Return, Keypad Enter and Escape always keep their own meaning (the message box's
// keys), whatever they are also listed under; every other key does what the first action it
// is bound to does.
class KeyBindings {
  public:
    // The default bindings, with each action listed in `keys` (action name -> key names)
    // bound to those keys instead. Unknown actions are left out.
    explicit KeyBindings(const std::map<std::string, std::vector<std::string>>& keys = {});
    // Every (key name, what it does), the fixed keys first.
    const std::vector<std::pair<std::string, Key>>& Pairs() const { return pairs_; }
    // What the named key does (names compare without regard to case); Count if nothing.
    Key Of(std::string_view keyName) const;
    // Whether the named key is bound to the action (Escape to "pause", say).
    bool Bound(std::string_view keyName, std::string_view action) const;

  private:
    std::vector<std::pair<std::string, Key>> pairs_;
    std::map<std::string, std::vector<std::string>> actions_;  // action -> key names in force
};

// Polled key state. A key counts as held while it is down, or if it was pressed since the
// previous poll of that key (so a tap between two ticks is not lost). The keyboard and the
// gamepads hold keys apart: a key is down while either holds it, and letting go on one leaves
// the other's hold alone.
class Keyboard {
  public:
    void Press(Key k);
    void Release(Key k);
    // The gamepads' hold on a key (a direction for A or D, the south button for Space).
    void PressPad(Key k);
    void ReleasePad(Key k);
    // Forgets every key, from the keyboard and the pads: none is down, and no press is left
    // waiting for a poll.
    void ReleaseAll();
    // Queries and clears the "pressed since the last poll" latch.
    bool Held(Key k);
    bool Down(Key k) const { return k != Key::Count && (down_[Index(k)] || padDown_[Index(k)]); }

  private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};     // by the keyboard
    std::array<bool, static_cast<std::size_t>(Key::Count)> padDown_{};  // by the pads
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
};

}  // namespace tk
