/*
 * Resolves key names and pad buttons to actions and keeps each action's state for polling.
 * KeyBindings builds one list of pairs at construction, fixed keys first, and Of takes the first
 * match in it. Keyboard keeps one byte per action, indexed by the action's number: two bits tell
 * who holds it, and a third latches a new press until Held reads it or ReleaseAll clears it.
 */
#include "toolkit/Keyboard.h"

#include <cctype>

namespace tk {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

std::map<std::string, std::vector<std::string>> Controls::DefaultKeys() const {
    std::map<std::string, std::vector<std::string>> keys;
    for (const Bindable& a : actions) keys[a.name] = a.keys;
    return keys;
}

std::vector<std::string> Controls::DefaultKeysOf(std::string_view name) const {
    for (const Bindable& a : actions) {
        if (a.name == name) return a.keys;
    }
    return {};
}

ActionId Controls::Named(std::string_view name) const {
    for (const Bindable& a : actions) {
        if (a.name == name) return a.action;
    }
    return kNoAction;
}

ActionId Controls::PadHolds(PadButton b) const {
    return b == PadButton::Count ? kNoAction : padHolds[static_cast<std::size_t>(b)];
}

KeyBindings::KeyBindings(const Controls& controls,
                         const std::map<std::string, std::vector<std::string>>& keys) {
    for (const Controls::Bindable& a : controls.actions) {
        auto own = keys.find(a.name);
        // A listed entry replaces the defaults whole, so an empty list leaves the action without
        // keys.
        actions_[a.action.Id()] = own != keys.end() ? own->second : a.keys;
    }
    for (const auto& [name, key] : controls.fixedKeys) pairs_.emplace_back(name, key);
    // In the order of the controls' actions, so a key bound twice does what comes first there.
    for (const Controls::Bindable& a : controls.actions) {
        for (const std::string& name : actions_[a.action.Id()]) {
            // Of searches the pairs added so far, so a name already taken by a fixed key or an
            // earlier action, in any case, is skipped.
            if (Of(name).None()) pairs_.emplace_back(name, a.action);
        }
    }
}

ActionId KeyBindings::Of(std::string_view keyName) const {
    for (const auto& [name, key] : pairs_) {
        if (SameName(name, keyName)) return key;
    }
    return kNoAction;
}

// Answers from the action's own key list, not from the pairs, so it can be true for a key that Of
// gives another meaning.
bool KeyBindings::Bound(std::string_view keyName, ActionId action) const {
    auto it = actions_.find(action.Id());
    if (action.None() || it == actions_.end()) return false;
    for (const std::string& name : it->second) {
        if (SameName(name, keyName)) return true;
    }
    return false;
}

// Callers rule out no action first, since its -1 would become a huge index. Growing may move the
// bytes, so the reference must not outlive the next call.
unsigned char& Keyboard::State(ActionId k) {
    const auto i = static_cast<std::size_t>(k.Id());
    if (i >= state_.size()) state_.resize(i + 1, 0);
    return state_[i];
}

unsigned char Keyboard::StateOf(ActionId k) const {
    const auto i = static_cast<std::size_t>(k.Id());
    return k.None() || i >= state_.size() ? 0 : state_[i];
}

void Keyboard::Hold(ActionId k, unsigned char by) {
    if (k.None()) return;
    unsigned char& s = State(k);
    // A repeated press from the same source latches nothing: a polled key at 1 stays 1, while a
    // pad joining it gives 7.
    if (!(s & by)) s |= kPressed;
    s |= by;
}

void Keyboard::LetGo(ActionId k, unsigned char by) {
    if (k.None()) return;
    // The latch stays: a tap goes from 5 to 4, so the next Held still answers true and leaves 0.
    State(k) &= static_cast<unsigned char>(~by);
}

void Keyboard::Press(ActionId k) {
    Hold(k, kDown);
}

void Keyboard::Release(ActionId k) {
    LetGo(k, kDown);
}

void Keyboard::PressPad(ActionId k) {
    Hold(k, kPadDown);
}

void Keyboard::ReleasePad(ActionId k) {
    LetGo(k, kPadDown);
}

void Keyboard::ReleaseAll() {
    state_.assign(state_.size(), 0);
}

bool Keyboard::Down(ActionId k) const {
    return (StateOf(k) & (kDown | kPadDown)) != 0;
}

bool Keyboard::PeekHeld(ActionId k) const {
    return (StateOf(k) & (kDown | kPadDown | kPressed)) != 0;
}

bool Keyboard::Held(ActionId k) {
    if (k.None()) return false;
    const bool held = PeekHeld(k);
    // An action beyond the grown states has no byte to clear.
    if (static_cast<std::size_t>(k.Id()) < state_.size())
        state_[static_cast<std::size_t>(k.Id())] &= static_cast<unsigned char>(~kPressed);
    return held;
}

}  // namespace tk
