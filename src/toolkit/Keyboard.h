#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/Gamepad.h"
#include "toolkit/KeyNames.h"

namespace tk {

// What a key or a pad button does: one of the application's own actions, by its number. An
// enum of the application's converts to one (its values are the numbers, from 0); the default
// one is no action, what an unbound key does.
class ActionId {
  public:
    constexpr ActionId() = default;
    template <class E>
    requires std::is_enum_v<E>
    constexpr ActionId(E action) : id_(static_cast<int>(action)) {}  // NOLINT: meant implicit
    constexpr int Id() const { return id_; }
    constexpr bool None() const { return id_ < 0; }
    constexpr bool operator==(const ActionId&) const = default;

  private:
    int id_ = -1;
};

inline constexpr ActionId kNoAction{};

// What the application's keys and pad buttons do, handed to the toolkit as data.
struct Controls {
    // An action the player may bind keys to: its name in the settings file, and the physical
    // keys it has by default (SDL scancode names: "A", "Left", "Space", "Keypad -").
    struct Bindable {
        std::string name;
        ActionId action;
        std::vector<std::string> keys;
    };
    // In this order a key bound to two actions does what the first of them does.
    std::vector<Bindable> actions;
    // Keys that keep their own meaning whatever they are also bound to (a message box's).
    std::vector<std::pair<std::string, ActionId>> fixedKeys;
    // The two actions that close an open message box (OK and cancel).
    ActionId boxOk, boxCancel;
    // The action each pad button holds, by PadButton; none for a button that holds nothing.
    std::array<ActionId, static_cast<std::size_t>(PadButton::Count)> padHolds{};

    // Every bindable action's name with its default keys, as a settings file lists them.
    std::map<std::string, std::vector<std::string>> DefaultKeys() const;
    // The default keys of the named action; none for a name that is no action.
    std::vector<std::string> DefaultKeysOf(std::string_view name) const;
    // The action a settings file's name stands for; none for a name that is no action.
    ActionId Named(std::string_view name) const;
    // The action a pad button holds.
    ActionId PadHolds(PadButton b) const;
};

// Physical keys, by their SDL scancode names, and what each does. The fixed keys always keep
// their own meaning, whatever they are also listed under; every other key does what the first
// action it is bound to does.
class KeyBindings {
  public:
    // Nothing bound.
    KeyBindings() = default;
    // The controls' default bindings, with each action listed in `keys` (action name -> key
    // names) bound to those keys instead. Unknown actions are left out.
    KeyBindings(const Controls& controls,
                const std::map<std::string, std::vector<std::string>>& keys = {});
    // Every (key name, what it does), the fixed keys first.
    const std::vector<std::pair<std::string, ActionId>>& Pairs() const { return pairs_; }
    // What the named key does (names compare without regard to case); none if nothing.
    ActionId Of(std::string_view keyName) const;
    // Whether the named key is bound to the action (Escape to pausing, say).
    bool Bound(std::string_view keyName, ActionId action) const;

  private:
    std::vector<std::pair<std::string, ActionId>> pairs_;
    std::map<int, std::vector<std::string>> actions_;  // action -> key names in force
};

// Polled key state, by action. An action counts as held while it is down, or if it was pressed
// since the previous poll of it (so a tap between two ticks is not lost). The keyboard and the
// gamepads hold actions apart: one is down while either holds it, and letting go on one leaves
// the other's hold alone.
class Keyboard {
  public:
    void Press(ActionId k);
    void Release(ActionId k);
    // The gamepads' hold on an action (through Controls::padHolds).
    void PressPad(ActionId k);
    void ReleasePad(ActionId k);
    // Forgets every action, from the keyboard and the pads: none is down, and no press is left
    // waiting for a poll.
    void ReleaseAll();
    // Queries and clears the "pressed since the last poll" latch.
    bool Held(ActionId k);
    // What Held would answer, leaving the latch for the next poll.
    bool PeekHeld(ActionId k) const;
    bool Down(ActionId k) const;

  private:
    // Bits of each action's state, by its number; grown as actions are first pressed.
    enum : unsigned char { kDown = 1, kPadDown = 2, kPressed = 4 };
    // A hold by the keyboard (kDown) or the pads (kPadDown); a new one latches a press.
    void Hold(ActionId k, unsigned char by);
    void LetGo(ActionId k, unsigned char by);
    unsigned char& State(ActionId k);
    unsigned char StateOf(ActionId k) const;
    std::vector<unsigned char> state_;
};

}  // namespace tk
