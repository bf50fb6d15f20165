/*
 * Keeps each pad's state and reports changes only in what all pads hold together, so a button held
 * on two pads is let go when the last one lets go. Button, Stick and Remove each take the union
 * with Together, edit one pad, then hand the earlier union to Since, which compares it with the
 * new one. Stick directions are stored apart from the buttons, so centring the stick leaves a held
 * D-pad direction down.
 */
#include "toolkit/Gamepad.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tk {

namespace {
// Indexed by PadButton's values; the assertion catches a differing count, not a changed order.
constexpr const char* kNames[] = {"Left", "Right", "Up", "Down", "South", "Start"};
static_assert(std::size(kNames) == static_cast<std::size_t>(PadButton::Count));

constexpr std::size_t Index(PadButton b) {
    return static_cast<std::size_t>(b);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

PadButton PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (SameName(name, kNames[i])) return static_cast<PadButton>(i);
    }
    return PadButton::Count;
}

const char* PadButtonName(PadButton b) {
    return b == PadButton::Count ? "?" : kNames[Index(b)];
}

// With a dead zone of 0.25, 0.26 starts a hold, 0.22 keeps it and 0.19 ends it.
bool StickHolds(double v, bool was, double deadZone) {
    if (!std::isfinite(v)) return false;
    if (v > deadZone) return true;
    return was && v > std::max(0.0, deadZone - kStickHysteresis);
}

void Gamepads::SetDeadZone(double share) {
    deadZone_ = std::isfinite(share) ? std::clamp(share, 0.0, 0.9) : 0.25;
}

Gamepads::Set Gamepads::Together() const {
    Set held{};
    for (const auto& [id, pad] : pads_) {
        for (std::size_t i = 0; i < kButtons; ++i)
            held[i] = held[i] || pad.buttons[i] || pad.stick[i];
    }
    return held;
}

std::vector<Gamepads::Change> Gamepads::Since(const Set& before) const {
    const Set now = Together();
    std::vector<Change> changes;
    // Releases go first: a stick thrown from left to right in one call gives Left up, then Right
    // down.
    for (bool down : {false, true}) {
        for (std::size_t i = 0; i < kButtons; ++i) {
            if (before[i] != now[i] && now[i] == down)
                changes.push_back({static_cast<PadButton>(i), down});
        }
    }
    return changes;
}

std::vector<Gamepads::Change> Gamepads::Button(int pad, PadButton b, bool down) {
    // Count would index past the array; leaving here also adds no pad.
    if (b == PadButton::Count) return {};
    const Set before = Together();
    pads_[pad].buttons[Index(b)] = down;
    return Since(before);
}

std::vector<Gamepads::Change> Gamepads::Stick(int pad, double x, double y) {
    const Set before = Together();
    Set& s = pads_[pad].stick;
    auto set = [&](PadButton b, double v) { s[Index(b)] = StickHolds(v, s[Index(b)], deadZone_); };
    set(PadButton::Left, -x);
    set(PadButton::Right, x);
    set(PadButton::Up, -y);
    set(PadButton::Down, y);
    return Since(before);
}

std::vector<Gamepads::Change> Gamepads::Remove(int pad) {
    const Set before = Together();
    // Erasing an unknown pad changes nothing, so the result is empty.
    pads_.erase(pad);
    return Since(before);
}

bool Gamepads::Held(PadButton b) const {
    return b != PadButton::Count && Together()[Index(b)];
}

}  // namespace tk
