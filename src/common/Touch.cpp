#include "common/Touch.h"

namespace {

bool IsEmpty(const ScreenRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

// The union is `a` grown by `b` only where `b` is not empty; they touch when the union is no
// larger than the two side by side. Sizes are summed in 64 bits so far-out coordinates cannot
// overflow.
bool Touches(const ScreenRect& a, const ScreenRect& b) {
    ScreenRect u = a;
    if (!IsEmpty(b)) {
        if (b.left < u.left) u.left = b.left;
        if (b.top < u.top) u.top = b.top;
        if (b.right > u.right) u.right = b.right;
        if (b.bottom > u.bottom) u.bottom = b.bottom;
    }
    if (IsEmpty(u)) return false;
    auto span = [](std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo);
    };
    return span(u.left, u.right) <= span(a.left, a.right) + span(b.left, b.right) &&
           span(u.top, u.bottom) <= span(a.top, a.bottom) + span(b.top, b.bottom);
}
