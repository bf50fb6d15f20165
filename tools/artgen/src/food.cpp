// Food and the two things the orc must not eat: 32 x 32 pixel art, drawn with the
// sprite's outline one pixel in from the edge so the border stays transparent.
#include <cmath>

#include "art.h"

namespace art {

namespace {

constexpr int N = kFoodSize;

void leafAt(Sprite& sp, float cx, float cy, float len, float wid, float deg) {
    // The blade and its vein share one angle. Since y grows downwards, a negative angle lifts the
    // right end of the leaf.
    Mask leaf = sp.s.ellipseRot(cx, cy, len, wid, deg);
    sp.paint(leaf, M("leaf"));
    float a = deg * 3.14159265f / 180.0f;
    // The vein walks the long axis in half-pixel steps, so no pixel is skipped, and stops 1.5 px
    // short of either end: for a length of 5 it runs from -3.5 to 3.
    Rgba vein = mix(C("leaf"), C("outline"), 0.45f);
    for (float t = -len + 1.5f; t < len - 1.5f; t += 0.5f)
        sp.px(static_cast<int>(cx + t * std::cos(a)), static_cast<int>(cy + t * std::sin(a)), vein);
}

// Round apple with a dimple at the top, a stem and a leaf.
Image apple(const std::string& colour, bool leafRight) {
    Sprite sp(N, N);
    // Two overlapping circles make the shoulders and the ellipse the rounded base. Together they
    // span 2 to 30 of the 32 pixels across, which leaves room for the outline.
    Mask body = sp.s.circle(11.5f, 18.5f, 9.5f) | sp.s.circle(20.5f, 18.5f, 9.5f) |
                sp.s.ellipse(16, 21, 11, 9);
    // The dimple is cut from the mask before painting, so the shading follows the notch; the stem
    // is painted later and stands in it.
    body -= sp.s.circle(16, 8.2f, 2.6f);
    sp.paint(body, M(colour), sphere(12, 14, 14, 13));
    // Little freckles on the sunny side.
    Rgba freckle = mix(C(colour), C("shine"), 0.55f);
    for (auto [x, y] : {std::pair{9, 17}, {12, 21}, {8, 22}, {20, 24}, {15, 25}})
        sp.px(x, y, freckle);
    sp.paint(sp.s.capsule({16, 10}, {17.5f, 3.0f}, 1.3f, 1.1f), M("stem"), flat(true));
    if (leafRight)
        leafAt(sp, 22.5f, 5.5f, 5.0f, 2.4f, -25);
    else
        leafAt(sp, 10.0f, 6.0f, 5.0f, 2.4f, 20);
    // The outline is drawn round whatever has been painted so far, so done() has to come last.
    return sp.done();
}

// Apple cut in half: cream flesh, a ring of red skin, a seed star in the middle.
Image appleHalf() {
    Sprite sp(N, N);
    Mask body = sp.s.circle(11.5f, 18, 9.5f) | sp.s.circle(20.5f, 18, 9.5f) |
                sp.s.ellipse(16, 20.5f, 11, 9);
    body -= sp.s.circle(16, 7.8f, 2.6f);
    sp.paint(body, M("apple_red"), flat(true));
    // The same shape with radii 1.9 px smaller, so that much red skin shows round it. Its dimple
    // is larger instead, 3.6 against 2.6, which keeps the skin unbroken under the stem as well.
    Mask flesh = sp.s.circle(11.8f, 18.2f, 7.6f) | sp.s.circle(20.2f, 18.2f, 7.6f) |
                 sp.s.ellipse(16, 20.5f, 9.3f, 7.4f);
    flesh -= sp.s.circle(16, 8.5f, 3.6f);
    Look soft;
    soft.depth = 2;
    soft.outline = false;
    sp.paint(flesh, M("apple_flesh"), soft);
    Mask core = sp.s.ellipse(16, 18.5f, 3.5f, 5.5f);
    sp.paint(core, M("apple_core"), flat(false));
    for (auto [x, y] : {std::pair{14, 17}, {17, 17}, {14, 20}, {17, 20}}) {
        sp.px(x, y, C("seed"));
        sp.px(x, y + 1, C("seed"));
    }
    sp.paint(sp.s.capsule({16, 10}, {17.0f, 3.0f}, 1.3f, 1.1f), M("stem"), flat(true));
    leafAt(sp, 21.5f, 5.0f, 4.5f, 2.2f, -20);
    return sp.done();
}

// Crescent along a quadratic curve, thickest in the middle.
Mask bananaShape(const Shapes& s, P a, P c, P b, float r) {
    // `a` and `b` are the ends and `c` is the control point, which pulls the curve without lying
    // on it. At t = 0.5 the curve is at a/4 + c/2 + b/4.
    Mask m = s.none();
    auto at = [&](float t) {
        float u = 1 - t;
        return P{u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                 u * u * a.y + 2 * u * t * c.y + t * t * b.y};
    };
    // The radius is 1.3 at both ends and r in the middle. With r below 1.3, as for the ridge, the
    // shape is thinnest in the middle instead.
    auto rad = [&](float t) { return 1.3f + (r - 1.3f) * std::sin(3.14159265f * t); };
    const int steps = 20;
    // Each capsule starts at the point and radius where the last one ended, so the 20 pieces join
    // without gaps or steps.
    for (int i = 0; i < steps; ++i) {
        float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
        m |= s.capsule(at(t0), at(t1), rad(t0), rad(t1));
    }
    return m;
}

void bananaAt(Sprite& sp, P a, P c, P b, float r) {
    // Kept for later, because the ridge is clipped to it and so cannot spill off the fruit.
    Mask m = bananaShape(sp.s, a, c, b, r);
    Look lk;
    lk.depth = 2;
    sp.paint(m, M("banana"), lk);
    // Ridge along the length, and the dark stalk and tip.
    Mask ridge = bananaShape(sp.s, {a.x, a.y}, {c.x + 0.5f, c.y - 2.5f}, {b.x, b.y}, 0.7f) & m;
    Rgba ridgeCol = mix(C("banana"), C("banana_tip"), 0.3f);
    // The ridge leaves out 3.5 px round each end, so it fades before the stalk and the tip, which
    // are painted over the ends afterwards.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (ridge(x, y) && !sp.s.circle(a.x, a.y, 3.5f)(x, y) &&
                !sp.s.circle(b.x, b.y, 3.5f)(x, y))
                sp.px(x, y, ridgeCol);
    sp.paint(sp.s.circle(a.x, a.y, 1.8f), M("banana_tip"), flat(true));
    sp.paint(sp.s.circle(b.x, b.y, 1.5f), M("banana_tip"), flat(true));
}

Image banana() {
    Sprite sp(N, N);
    // The control point lies below the canvas, but the curve does not: its middle is at (11.75,
    // 22).
    bananaAt(sp, {4, 5}, {7, 35}, {29, 13}, 5.0f);
    return sp.done();
}

Image bananaBunch() {
    Sprite sp(N, N);
    // Painted from back to front, each banana over the one before. The stem comes last and covers
    // the three upper ends, which lie side by side at y = 4.
    bananaAt(sp, {9, 4}, {2, 30}, {22, 29}, 4.2f);
    bananaAt(sp, {10, 4}, {11, 28}, {29, 22}, 4.2f);
    bananaAt(sp, {11, 4}, {20, 19}, {29, 10}, 3.8f);
    sp.paint(sp.s.capsule({7, 3}, {12, 5}, 1.8f), M("stem"), flat(true));
    return sp.done();
}

// Half-peeled banana: the pale fruit stands out of three hanging peel flaps.
Image bananaPeeled() {
    Sprite sp(N, N);
    // The fruit reaches down to 20 + 4.6 = 24.6; the peel painted from y = 17 on hides its lower
    // part, so the order of these steps makes it look wrapped.
    Mask fruit = sp.s.capsule({16, 6}, {16, 20}, 4.0f, 4.6f);
    sp.paint(fruit, M("banana_flesh"), sphere(14, 10, 6, 14, false));
    for (int y = 8; y < 18; y += 3) sp.px(17, y, mix(C("banana_flesh"), C("banana_tip"), 0.3f));
    Mask back = sp.s.polygon({{10, 17}, {22, 17}, {21, 27}, {11, 27}});
    sp.paint(back, M("banana"));
    Look lk;
    lk.depth = 1;
    sp.paint(sp.s.curve({11, 18}, {4, 21}, {5, 29}, 2.8f, 1.4f), M("banana"), lk);
    sp.paint(sp.s.curve({21, 18}, {28, 21}, {27, 29}, 2.8f, 1.4f), M("banana"), lk);
    sp.paint(sp.s.curve({15, 19}, {15, 25}, {14, 30}, 3.0f, 1.5f), M("banana"), lk);
    // Covers the place where the flaps run together at the bottom.
    sp.paint(sp.s.roundRect(13, 26, 19, 31, 1.5f), M("banana_tip"), flat(true));
    return sp.done();
}

void seeds(Sprite& sp, const Mask& inside, std::initializer_list<std::pair<int, int>> at) {
    // A seed is two pixels tall and is drawn only if both lie inside the mask; otherwise it is
    // left out whole rather than cut or spilt on the rind.
    for (auto [x, y] : at)
        if (inside(x, y) && inside(x, y + 1)) {
            sp.px(x, y, C("seed"));
            sp.px(x, y + 1, C("seed"));
        }
}

Image melonWhole() {
    Sprite sp(N, N);
    Mask body = sp.s.ellipse(16, 17.5f, 14, 12.5f);
    sp.paint(body, M("melon_dark"), sphere(11, 12, 16, 14));
    // Light wavy stripes running from pole to pole.
    Mask stripes = sp.s.none();
    // `k` is how far a stripe lies from the middle at the widest row. The root shrinks that to
    // nothing at the poles, t = -1 at y = 5 and t = 1 at y = 30, so the stripes meet there; the
    // sine adds a wobble of up to 0.8 px. The max keeps the root's argument from going below zero.
    for (float k : {-9.0f, -3.0f, 3.0f, 9.0f}) {
        for (int y = 5; y < 31; ++y) {
            float t = (y - 17.5f) / 12.5f;
            float xc = 16 + k * std::sqrt(std::max(0.0f, 1 - t * t)) + std::sin(y * 0.9f) * 0.8f;
            stripes.set(static_cast<int>(xc), y);
            stripes.set(static_cast<int>(xc) + 1, y);
        }
    }
    stripes &= body;
    Mask inner =
        body - body.shifted(1, 0) - body.shifted(-1, 0) - body.shifted(0, 1) - body.shifted(0, -1);
    (void)inner;
    // 1.2 px smaller than the body all round, so the stripes stop short of its edge and leave the
    // dark border whole.
    Mask core = sp.s.ellipse(16, 17.5f, 12.8f, 11.3f);
    // Right of x = 20 the stripes are mixed towards the dark green, to match the shaded side of
    // the body.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if ((stripes & core)(x, y))
                sp.px(x, y, mix(C("melon_light"), C("melon_dark"), x > 20 ? 0.35f : 0.0f));
    sp.px(9, 10, C("shine"));
    sp.px(10, 10, C("shine"));
    sp.px(9, 11, C("shine"));
    sp.paint(sp.s.curve({16, 6}, {17, 2}, {20, 3}, 1.2f, 0.9f), M("stem"), flat(true));
    return sp.done();
}

// Wedge slice standing on its rind.
Image melonSlice() {
    Sprite sp(N, N);
    P apex{16, 2};
    // The triangle is far larger than the canvas; the circle about the apex cuts it to a slice
    // with a round rind, whose lowest point is 2 + 28.5 = 30.5.
    Mask wedge = sp.s.polygon({apex, {-6, 36}, {38, 36}}) & sp.s.circle(apex.x, apex.y, 28.5f);
    sp.paint(wedge, M("melon_dark"), flat(true));
    // The layers are circles about the same apex: dark skin from 28.5 in to 26.6, pale rind to
    // 25.3, flesh inside that. Changing one radius changes the width of two neighbouring bands.
    Mask pale = sp.s.circle(apex.x, apex.y, 26.6f) & wedge;
    sp.paint(pale - sp.s.circle(apex.x, apex.y, 25.3f), M("melon_rind"), flat(false));
    Mask flesh = sp.s.circle(apex.x, apex.y, 25.3f) & wedge;
    Look lk;
    lk.outline = false;
    lk.depth = 1;
    sp.paint(flesh, M("melon_flesh"), lk);
    seeds(sp, flesh,
          {{16, 10}, {13, 15}, {19, 15}, {10, 20}, {16, 20}, {22, 20}, {13, 24}, {19, 24}});
    // Bite-sized shine on the left edge of the flesh.
    for (int y = 8; y < 20; ++y) {
        // Follows the slanted edge two pixels inside it: at y = 10 the edge is near x = 10.8 and
        // the shine falls on 13. The test against the flesh keeps it off the rind.
        int x = static_cast<int>(16 - (y - 2) * 0.62f) + 2;
        if (flesh(x, y)) sp.px(x, y, mix(C("melon_flesh"), C("shine"), 0.55f));
    }
    return sp.done();
}

// Half a melon seen from above the cut: red face on a green dome.
Image melonHalf() {
    Sprite sp(N, N);
    // The lower half of a large ellipse gives the bowl, and the flat ellipse added next closes it
    // with the rim of the cut.
    Mask dome = sp.s.ellipse(16, 15, 14.5f, 14) & sp.s.rect(0, 14, N, N);
    dome |= sp.s.ellipse(16, 14, 14.5f, 7);
    sp.paint(dome, M("melon_dark"), sphere(12, 16, 16, 14, false));
    for (int x = 6; x < 27; x += 5)
        for (int y = 20; y < 28; ++y)
            if (dome(x, y + 1) && dome(x, y + 2))
                sp.px(x + static_cast<int>(std::sin(y * 0.8f)), y, C("melon_light"));
    // Rim, rind and flesh are ellipses about one centre, with half widths of 14.5, 13.3 and 11.6,
    // so each leaves a ring of the one below.
    Mask rind = sp.s.ellipse(16, 14, 13.3f, 6.2f);
    sp.paint(rind, M("melon_rind"), flat(false));
    Mask face = sp.s.ellipse(16, 14, 11.6f, 5.0f);
    Look lk;
    lk.outline = false;
    lk.depth = 1;
    sp.paint(face, M("melon_flesh"), lk);
    seeds(sp, face,
          {{9, 13}, {13, 11}, {17, 12}, {21, 13}, {12, 15}, {16, 15}, {20, 16}, {24, 13}});
    return sp.done();
}

void carrotAt(Sprite& sp, P top, P tip, float r) {
    Mask body = sp.s.capsule(top, tip, r, 1.0f);
    // (dx, dy) runs from the crown to the tip and (nx, ny) is the unit vector across it. The two
    // points must differ, since both are divided by the length.
    float dx = tip.x - top.x, dy = tip.y - top.y, len = std::sqrt(dx * dx + dy * dy);
    float nx = -dy / len, ny = dx / len;
    // Greens first so the root covers their base.
    for (float a : {-0.9f, -0.2f, 0.5f}) {
        // Each green ends 7 px behind the crown, away from the tip, and a * 6 px to the side. For
        // the single carrot, a = -0.2 ends near (26.5, 5.6).
        P end{top.x - dx / len * 7 + nx * a * 6, top.y - dy / len * 7 + ny * a * 6};
        sp.paint(sp.s.curve(top, {(top.x + end.x) / 2 + nx * a, (top.y + end.y) / 2 - 1}, end, 1.8f,
                            1.0f),
                 M("carrot_leaf"), flat(true));
    }
    Look lk;
    lk.depth = 2;
    sp.paint(body, M("carrot"), lk);
    // Little growth rings across the root.
    Rgba ring = mix(C("carrot"), C("outline"), 0.45f);
    // `half` is 0.55 of the root's own radius at that point, so the marks shorten towards the tip:
    // with r = 5.2 and t = 0.45 the radius is 3.31 and `half` about 1.8. They start just across
    // the middle line and run to one side, as short strokes rather than full rings.
    for (float t : {0.25f, 0.45f, 0.65f}) {
        P c{top.x + dx * t, top.y + dy * t};
        float half = (r + (1.0f - r) * t) * 0.55f;
        for (float u = 0; u <= half; u += 0.5f)
            sp.px(static_cast<int>(c.x + nx * (u - half * 0.2f)),
                  static_cast<int>(c.y + ny * (u - half * 0.2f)), ring);
    }
}

Image carrot() {
    Sprite sp(N, N);
    carrotAt(sp, {21, 10}, {5, 28}, 5.2f);
    return sp.done();
}

Image carrotPair() {
    Sprite sp(N, N);
    // The roots cross, and the second lies over the first.
    carrotAt(sp, {11.5f, 13}, {23, 29}, 4.4f);
    carrotAt(sp, {20.5f, 13}, {9, 29}, 4.4f);
    return sp.done();
}

void boneEnd(Sprite& sp, P at, P dir, float r) {
    // Two knobs sit 0.8 r to either side of the end. Their centres are 1.6 r apart, less than two
    // radii, so they overlap into one shape. `dir` should be about one long, or the spacing
    // changes.
    P side{-dir.y, dir.x};
    sp.paint(sp.s.circle(at.x + side.x * r * 0.8f, at.y + side.y * r * 0.8f, r) |
                 sp.s.circle(at.x - side.x * r * 0.8f, at.y - side.y * r * 0.8f, r),
             M("bone"));
}

Image drumstick() {
    Sprite sp(N, N);
    sp.paint(sp.s.capsule({16, 17}, {8, 25}, 2.2f), M("bone"));
    boneEnd(sp, {6.5f, 26.5f}, {-0.7f, 0.7f}, 2.6f);
    // The shaft is painted again over the joint to cover what the knobs put across it; the circle
    // left out keeps the middle of the knobs as they were.
    sp.paint(sp.s.capsule({16, 17}, {8, 25}, 2.2f) - sp.s.circle(6.5f, 26.5f, 2.5f), M("bone"),
             flat(false));
    // Painted after the bone, so the meat hides the shaft's upper end.
    Mask meat = sp.s.ellipseRot(19.5f, 12.5f, 10.5f, 8.5f, -45) | sp.s.circle(13.5f, 18.5f, 4.5f);
    sp.paint(meat, M("meat_cooked"), sphere(15, 8, 13, 12));
    Rgba crisp = mix(C("meat_cooked"), C("outline"), 0.35f);
    for (auto [x, y] : {std::pair{22, 7}, {25, 11}, {18, 12}, {23, 16}, {15, 17}, {20, 19}})
        sp.px(x, y, crisp);
    return sp.done();
}

Image steak() {
    Sprite sp(N, N);
    Mask slab = sp.s.ellipseRot(16, 16, 14, 10.5f, -18) | sp.s.circle(9, 21, 7);
    sp.paint(slab, M("fat"));
    // The same tilt as the slab with both radii 2.5 px smaller, which leaves a rim of fat all
    // round.
    Mask lean = sp.s.ellipseRot(16.5f, 15.5f, 11.5f, 8.0f, -18) | sp.s.circle(10, 20, 4.8f);
    Look lk;
    lk.depth = 2;
    sp.paint(lean, M("meat_raw"), lk);
    // Round marrow bone near the thin end.
    sp.paint(sp.s.circle(9.5f, 20.5f, 3.2f), M("bone"));
    sp.paint(sp.s.circle(9.5f, 20.5f, 1.3f), M("ham"), flat(false));
    Rgba marble = mix(C("meat_raw"), C("fat"), 0.55f);
    for (auto [x, y] :
         {std::pair{21, 18}, {22, 18}, {25, 14}, {16, 12}, {17, 12}, {18, 8}, {14, 20}, {19, 22}})
        sp.px(x, y, marble);
    return sp.done();
}

// Glazed ham with its bone and a pink cut face.
Image ham() {
    Sprite sp(N, N);
    sp.paint(sp.s.capsule({21, 9}, {25, 5}, 2.0f), M("bone"));
    boneEnd(sp, {26, 4.5f}, {0.7f, -0.7f}, 2.2f);
    sp.paint(sp.s.capsule({21, 9}, {25, 5}, 2.0f) - sp.s.circle(26, 4.5f, 2.1f), M("bone"),
             flat(false));
    // Comes after the bone, so that the bone seems to stick out of the meat.
    Mask body = sp.s.ellipseRot(14, 18, 12.5f, 9.5f, -40) | sp.s.circle(19, 12, 4.5f);
    sp.paint(body, M("ham_glaze"), sphere(12, 12, 14, 12));
    // Criss-cross scoring of the glaze.
    Rgba score = mix(C("ham_glaze"), C("shine"), 0.4f);
    Mask inner = sp.s.ellipseRot(14, 18, 10.5f, 7.5f, -40);
    // Two sets of diagonals, six pixels apart. The 60 is a multiple of 6, so it keeps the
    // difference positive (at least 0 - 31 + 60 = 29) without moving the lines. The last condition
    // leaves the lower right unscored.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (inner(x, y) && ((x + y) % 6 == 0 || (x - y + 60) % 6 == 0) && x + y < 34)
                sp.px(x, y, score);
    Mask cut = sp.s.ellipseRot(8.5f, 23.5f, 5.5f, 7.0f, -40);
    sp.paint(cut, M("fat"), flat(true));
    sp.paint(sp.s.ellipseRot(8.5f, 23.5f, 3.8f, 5.2f, -40), M("ham"), flat(false));
    sp.px(8, 23, C("bone"));
    sp.px(9, 23, C("bone"));
    return sp.done();
}

// Worn leather boot with laces and a patch: clearly not food.
Image boot() {
    Sprite sp(N, N);
    Mask shaft = sp.s.roundRect(8, 3, 19, 22, 2);
    Mask foot = sp.s.roundRect(8, 15, 28, 26, 5) | sp.s.circle(23, 20.5f, 5.5f);
    // Joined before painting, so shaft and foot are shaded as one piece with no seam between them.
    Mask upper = shaft | foot;
    sp.paint(upper, M("boot"));
    sp.paint(sp.s.roundRect(6, 2, 21, 6, 1.5f), M("boot"), flat(true));
    Mask sole = sp.s.roundRect(6, 25, 30, 29, 1.5f);
    sp.paint(sole, M("boot_sole"), flat(true));
    sp.paint(sp.s.rect(8, 25, 12, 29), M("boot_sole"), flat(true));
    // Four laces, at y = 8, 11, 14 and 17; the third pixel of each sits one lower, which gives the
    // slant.
    for (int y = 8; y < 19; y += 3) {
        sp.px(17, y, C("lace"));
        sp.px(18, y, C("lace"));
        sp.px(19, y + 1, C("lace"));
    }
    sp.paint(sp.s.rect(10, 12, 14, 16), M("boot_sole"), flat(true));
    sp.px(12, 14, C("lace"));
    return sp.done();
}

Image stone() {
    Sprite sp(N, N);
    Mask rock =
        sp.s.polygon({{5, 20}, {8, 11}, {15, 6}, {23, 7}, {28, 13}, {29, 22}, {24, 28}, {10, 28}});
    Look lk;
    lk.depth = 3;
    lk.lightDepth = 2;
    sp.paint(rock, M("stone"), lk);
    Rgba crack = mix(C("stone"), C("outline"), 0.6f);
    // Three strokes meet at (17, 14) and make one forked crack; the fourth stands alone.
    line(sp.img, 15, 9, 17, 14, crack);
    line(sp.img, 17, 14, 14, 18, crack);
    line(sp.img, 17, 14, 21, 16, crack);
    line(sp.img, 24, 21, 21, 25, crack);
    // The moss reaches above the rock's top edge, so it is clipped; otherwise done() would outline
    // the overhang as part of the stone.
    Mask moss = sp.s.ellipse(13, 8, 4, 2.5f) & rock;
    sp.paint(moss, M("moss"), flat(false));
    sp.px(11, 15, mix(C("stone"), C("shine"), 0.5f));
    sp.px(12, 15, mix(C("stone"), C("shine"), 0.5f));
    return sp.done();
}

}  // namespace

Pictures foodPictures() {
    return {
        {"Food/Apple1.png", apple("apple_red", true)},
        {"Food/Apple2.png", apple("apple_green", false)},
        {"Food/Apple3.png", appleHalf()},
        {"Food/Banana1.png", banana()},
        {"Food/Banana2.png", bananaBunch()},
        {"Food/Banana3.png", bananaPeeled()},
        {"Food/WaterMelon1.png", melonWhole()},
        {"Food/WaterMelon2.png", melonSlice()},
        {"Food/WaterMelon3.png", melonHalf()},
        {"Food/Carrot1.png", carrot()},
        {"Food/Carrot2.png", carrotPair()},
        {"Food/Meat1.png", drumstick()},
        {"Food/Meat2.png", steak()},
        {"Food/Meat3.png", ham()},
        {"Food/NoEat1.png", boot()},
        {"Food/NoEat2.png", stone()},
    };
}

}  // namespace art
