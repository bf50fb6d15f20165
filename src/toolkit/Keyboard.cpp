#include "toolkit/Keyboard.h"

#include <cctype>

#include "toolkit/Settings.h"

namespace tk {

namespace {
constexpr const char* kNames[] = {"A",     "D",    "Space",      "Return",  "Escape",
                                  "Pause", "Mute", "VolumeDown", "VolumeUp"};
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));

// The actions of the settings file and the keys they stand for.
constexpr std::pair<const char*, Key> kActions[] = {
    {"walk_left", Key::A},        {"walk_right", Key::D}, {"jump", Key::Space},
    {"pause", Key::Pause},        {"mute", Key::Mute},    {"volume_down", Key::VolumeDown},
    {"volume_up", Key::VolumeUp},
};

// The message box's keys: not to be bound away.
constexpr std::pair<const char*, Key> kFixed[] = {
    {"Return", Key::Return}, {"Keypad Enter", Key::Return}, {"Escape", Key::Escape}};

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

Key KeyFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (name == kNames[i]) return static_cast<Key>(i);
    }
    return Key::Count;
}

const char* KeyName(Key k) {
    return k == Key::Count ? "?" : kNames[static_cast<int>(k)];
}

Key ActionKey(std::string_view action) {
    for (const auto& [name, key] : kActions) {
        if (action == name) return key;
    }
    return Key::Count;
}

KeyBindings::KeyBindings(const std::map<std::string, std::vector<std::string>>& keys) {
    for (const auto& [action, names] : DefaultKeyBindings()) {
        auto own = keys.find(action);
        actions_[action] = own != keys.end() ? own->second : names;
    }
    for (const auto& [name, key] : kFixed) pairs_.emplace_back(name, key);
    // In the order of the action table, so a key bound twice does what comes first there.
    for (const auto& [action, key] : kActions) {
        auto it = actions_.find(action);
        if (it == actions_.end()) continue;
        for (const std::string& name : it->second) {
            if (Of(name) == Key::Count) pairs_.emplace_back(name, key);
        }
    }
}

Key KeyBindings::Of(std::string_view keyName) const {
    for (const auto& [name, key] : pairs_) {
        if (SameName(name, keyName)) return key;
    }
    return Key::Count;
}

bool KeyBindings::Bound(std::string_view keyName, std::string_view action) const {
    auto it = actions_.find(std::string(action));
    if (it == actions_.end()) return false;
    for (const std::string& name : it->second) {
        if (SameName(name, keyName)) return true;
    }
    return false;
}

void Keyboard::Press(Key k) {
    if (k == Key::Count) return;
    if (!down_[Index(k)]) pressed_[Index(k)] = true;
    down_[Index(k)] = true;
}

void Keyboard::Release(Key k) {
    if (k == Key::Count) return;
    down_[Index(k)] = false;
}

void Keyboard::PressPad(Key k) {
    if (k == Key::Count) return;
    if (!padDown_[Index(k)]) pressed_[Index(k)] = true;
    padDown_[Index(k)] = true;
}

void Keyboard::ReleasePad(Key k) {
    if (k == Key::Count) return;
    padDown_[Index(k)] = false;
}

void Keyboard::ReleaseAll() {
    down_.fill(false);
    padDown_.fill(false);
    pressed_.fill(false);
}

bool Keyboard::Held(Key k) {
    if (k == Key::Count) return false;
    bool held = Down(k) || pressed_[Index(k)];
    pressed_[Index(k)] = false;
    return held;
}

}  // namespace tk
