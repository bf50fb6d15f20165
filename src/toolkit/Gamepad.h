#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

namespace tk {

// The pad buttons the game knows: the D-pad's four directions (the left stick pushed past its
// dead zone counts as them too), the south face button (A on an Xbox pad, Cross on a
// PlayStation one) and Start.
enum class PadButton { Left, Right, Up, Down, South, Start, Count };

// PadButton from its name ("Left", "Right", "Up", "Down", "South", "Start"; any case); Count if
// unknown.
PadButton PadButtonFromName(std::string_view name);
const char* PadButtonName(PadButton b);

// The share of a stick's travel a direction lets go at below its dead zone: a stick resting
// near the edge of the dead zone does not flicker between held and let go.
constexpr double kStickHysteresis = 0.05;

// One axis of a stick past its dead zone in one direction: v is the axis (0 centred, 1 fully
// over to that side), `was` whether the direction was held before. Held once v goes beyond
// deadZone; let go again only once v is back at or below deadZone - kStickHysteresis (at or
// below 0 for a dead zone smaller than that).
bool StickHolds(double v, bool was, double deadZone);

// The buttons of every pad, and what the pads hold together: a button counts as held while any
// pad holds it, by its button or, for a direction, by its left stick. Machine-neutral: the real
// platform and the runner feed it the same way.
class Gamepads {
  public:
    // A change of what the pads hold together.
    struct Change {
        PadButton button;
        bool down;
        bool operator==(const Change&) const = default;
    };

    // The dead zone, as a share of the stick's travel; kept within 0 .. 0.9.
    void SetDeadZone(double share);
    double DeadZone() const { return deadZone_; }

    // Each of these reports what changed in what the pads hold together: releases first, then
    // presses, each in the order of PadButton. `pad` names a pad (the platform's own number
    // for it); a pad seen for the first time is added.
    std::vector<Change> Button(int pad, PadButton b, bool down);
    // The left stick at (x, y), each -1 .. 1 (x: -1 left, 1 right; y: -1 up, 1 down).
    std::vector<Change> Stick(int pad, double x, double y);
    // The pad is gone: whatever it held is let go.
    std::vector<Change> Remove(int pad);

    // Held by any pad.
    bool Held(PadButton b) const;
    std::size_t PadCount() const { return pads_.size(); }

  private:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    using Set = std::array<bool, kButtons>;
    struct Pad {
        Set buttons{};  // by its buttons
        Set stick{};    // by its stick (the four directions only)
    };
    Set Together() const;
    std::vector<Change> Since(const Set& before) const;

    std::map<int, Pad> pads_;
    double deadZone_ = 0.25;
};

}  // namespace tk
