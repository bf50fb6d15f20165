#pragma once
#include <cstdint>

// A rectangle of the scene in whole pixels; built from float positions by rounding halves to
// even. Right and Bottom are the far edges.
struct ScreenRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect&) const = default;
    bool Empty() const { return right <= left || bottom <= top; }
};

// True when the two rectangles overlap or share an edge or a corner: the catch test between the
// orc's mouth and an item, made for every item every round tick (so inline).
// The union is `a` grown by `b` only where `b` is not empty; they touch when the union is no
// larger than the two side by side. Sizes are summed in 64 bits so far-out coordinates cannot
// overflow.
inline bool Touches(const ScreenRect& a, const ScreenRect& b) {
    ScreenRect u = a;
    if (!b.Empty()) {
        if (b.left < u.left) u.left = b.left;
        if (b.top < u.top) u.top = b.top;
        if (b.right > u.right) u.right = b.right;
        if (b.bottom > u.bottom) u.bottom = b.bottom;
    }
    if (u.Empty()) return false;
    auto span = [](std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo);
    };
    return span(u.left, u.right) <= span(a.left, a.right) + span(b.left, b.right) &&
           span(u.top, u.bottom) <= span(a.top, a.bottom) + span(b.top, b.bottom);
}
