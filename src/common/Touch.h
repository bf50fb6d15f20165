#pragma once
#include <cstdint>

// A rectangle of the scene in whole pixels; built from float positions by rounding halves to
// even. Right and Bottom are the far edges.
struct ScreenRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// True when the two rectangles overlap or share an edge or a corner: the catch test between the
// orc's mouth and an item.
bool Touches(const ScreenRect& a, const ScreenRect& b);
