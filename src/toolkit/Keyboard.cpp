#include "toolkit/Keyboard.h"

namespace tk {

namespace {
constexpr const char* kNames[] = {"A", "D", "Space", "Return", "Escape"};
}

Key KeyFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (name == kNames[i]) return static_cast<Key>(i);
    }
    return Key::Count;
}

const char* KeyName(Key k) {
    return k == Key::Count ? "?" : kNames[static_cast<int>(k)];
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

void Keyboard::ReleaseAll() {
    down_.fill(false);
}

bool Keyboard::Held(Key k) {
    if (k == Key::Count) return false;
    bool held = down_[Index(k)] || pressed_[Index(k)];
    pressed_[Index(k)] = false;
    return held;
}

}  // namespace tk
