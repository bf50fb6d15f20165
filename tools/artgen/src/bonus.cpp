// Bonuses: 40 x 40 pixel art (shown 80 x 80), each an icon on a round golden
// badge so they never read as food. The badge's inner colour is the colour of
// the buff, shared with its gauge.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "art.h"

namespace art {

namespace {

constexpr int N = kBonusSize;

// `light`: a pale ground in the buff's colour instead of a dark one, for an icon that has the
// buff's own colour (the red magnet on the red buff).
Sprite badge(const std::string& buff, bool light = false) {
    Sprite sp(N, N);
    Mask ring = sp.s.circle(20, 20, 19);
    sp.paint(ring, M("gold"), sphere(16, 15, 21, 21, true));
    Mask inner = sp.s.circle(20, 20, 15.5f);
    Rgba bg = light ? mix(C(buff), C("white"), 0.6f) : mix(C(buff), C("outline"), 0.45f);
    Look lk = sphere(14, 13, 22, 22, false);
    sp.paint(inner, mat(bg, mix(C("gold"), C("outline"), 0.55f)), lk);
    // Rivets around the ring.
    for (int i = 0; i < 8; ++i) {
        float a = i * 3.14159265f / 4 + 0.39f;
        int x = static_cast<int>(20 + 17.2f * std::cos(a)),
            y = static_cast<int>(20 + 17.2f * std::sin(a));
        sp.px(x, y, mix(C("gold"), C("outline"), 0.5f));
    }
    return sp;
}

Image hourglass() {
    Sprite sp = badge("buff_slow");
    Mask glassTop = sp.s.polygon({{13, 11}, {27, 11}, {21.5f, 20}, {18.5f, 20}});
    Mask glassBot = sp.s.polygon({{18.5f, 20}, {21.5f, 20}, {27, 29}, {13, 29}});
    Look lk;
    lk.depth = 1;
    sp.paint(glassTop | glassBot, M("glass"), lk);
    // Sand: a little left on top, a heap below, a thin stream between.
    sp.paint(sp.s.polygon({{16, 15}, {24, 15}, {21, 19.5f}, {19, 19.5f}}), M("sand"), flat(false));
    sp.paint(sp.s.polygon({{20, 22}, {26, 28.5f}, {14, 28.5f}}), M("sand"), flat(false));
    sp.px(20, 20, C("sand"));
    sp.px(20, 21, C("sand"));
    sp.paint(sp.s.roundRect(11, 8, 29, 12, 1.5f), M("wood"));
    sp.paint(sp.s.roundRect(11, 28, 29, 32, 1.5f), M("wood"));
    sp.px(15, 13, C("white"));
    sp.px(15, 14, C("white"));
    return sp.done();
}

void clockFace(Sprite& sp, float cx, float cy, float r, const std::string& body) {
    sp.paint(sp.s.circle(cx, cy, r), M(body), sphere(cx - 2, cy - 2, r + 2, r + 2, true));
    sp.paint(sp.s.circle(cx, cy, r - 2.5f), M("clock_face"), flat(true));
    Rgba ink = C("outline");
    line(sp.img, static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cx),
         static_cast<int>(cy - r + 4), ink);
    line(sp.img, static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cx + r - 5),
         static_cast<int>(cy), ink);
    sp.px(static_cast<int>(cx), static_cast<int>(cy), C("clock_red"));
}

Image alarmClock() {
    Sprite sp = badge("buff_clock");
    sp.paint(sp.s.capsule({13, 29}, {11, 32}, 1.4f) | sp.s.capsule({27, 29}, {29, 32}, 1.4f),
             M("wood"));
    sp.paint(sp.s.circle(12.5f, 11.5f, 4.2f), M("gold"), sphere(11, 10, 5, 5, true));
    sp.paint(sp.s.circle(27.5f, 11.5f, 4.2f), M("gold"), sphere(26, 10, 5, 5, true));
    sp.paint(sp.s.rect(19, 7, 21, 11), M("gold"), flat(true));
    clockFace(sp, 20, 21.5f, 10, "clock_red");
    // "+" badge for the extra seconds.
    Mask plus = sp.s.rect(28, 24, 36, 27) | sp.s.rect(30.5f, 21.5f, 33.5f, 29.5f);
    sp.paint(plus, mat(C("white"), C("outline")), flat(true));
    return sp.done();
}

Image fruitsToTime() {
    Sprite sp = badge("buff_invert");
    Mask apple = sp.s.circle(11.5f, 17, 5.8f) | sp.s.circle(16.5f, 17, 5.8f);
    sp.paint(apple, M("apple_red"), sphere(11, 14, 9, 8, true));
    sp.paint(sp.s.capsule({14, 11}, {15, 8}, 0.9f), M("stem"), flat(true));
    sp.paint(sp.s.ellipseRot(18, 8.5f, 3, 1.5f, -20), M("leaf"), flat(true));
    // Arrow from the fruit to the clock.
    Mask arrow = sp.s.curve({12, 25}, {13, 31}, {19, 30}, 1.2f, 1.2f) |
                 sp.s.polygon({{18, 26.5f}, {23, 30}, {18, 33.5f}});
    sp.paint(arrow, mat(C("white"), C("outline")), flat(true));
    clockFace(sp, 27, 22, 8, "gold");
    return sp.done();
}

Image lightning() {
    Sprite sp = badge("buff_speed");
    for (int i = 0; i < 3; ++i)
        sp.paint(sp.s.capsule({7, 15.0f + i * 5}, {12, 15.0f + i * 5}, 1.0f), mat(C("white")),
                 flat(false));
    Mask bolt = sp.s.polygon({{23, 5}, {12, 22}, {19, 22}, {15, 35}, {29, 16}, {22, 16}, {27, 5}});
    Look lk;
    lk.depth = 2;
    sp.paint(bolt, M("bolt"), lk);
    return sp.done();
}

// A horseshoe magnet, big in the badge: thick red arms with a light stripe, wide silver poles,
// and the pull as two bright arcs under the poles.
Image magnet() {
    Sprite sp = badge("buff_magnet", true);
    Mask outer = sp.s.circle(20, 17, 11.5f) | sp.s.rect(8.5f, 17, 31.5f, 29);
    Mask hole = sp.s.circle(20, 17, 4) | sp.s.rect(16, 17, 24, 30);
    Mask u = outer - hole;
    sp.paint(u, M("magnet_red"), sphere(14, 10, 16, 16, true));
    Mask poles = sp.s.rect(8.5f, 23, 16, 29) | sp.s.rect(24, 23, 31.5f, 29);
    sp.paint(poles, M("metal"), flat(true));
    sp.fill(sp.s.rect(10, 24, 12, 28) | sp.s.rect(25.5f, 24, 27.5f, 28), C("white"));
    // A light stripe round the arch, inside the outline.
    Mask stripe = (sp.s.circle(20, 17, 9.5f) - sp.s.circle(20, 17, 7.5f)) &
                  sp.s.halfPlane({30, 17}, {10, 17});
    stripe |= sp.s.rect(10.5f, 17, 12.5f, 22);
    sp.fill(stripe & u, mix(C("magnet_red"), C("white"), 0.45f));
    // The pull: short strokes fanning out under the poles.
    for (auto [a, b] : {std::pair{P{12.25f, 31}, P{12.25f, 33.5f}},
                        {P{8, 30.5f}, P{6.5f, 32}},
                        {P{27.75f, 31}, P{27.75f, 33.5f}},
                        {P{32, 30.5f}, P{33.5f, 32}}})
        sp.fill(sp.s.capsule(a, b, 0.9f) & sp.s.circle(20, 20, 15.5f), C("outline"));
    return sp.done();
}

// A kitchen sponge: a soft yellow block, pitted with holes, its green scrubbing side below, and
// soap bubbles rising from it.
Image sponge() {
    Sprite sp = badge("buff_sponge");
    Mask body = sp.s.roundRect(7, 14, 33, 27, 4);
    Look lk;
    lk.depth = 2;
    sp.paint(body, M("sponge"), lk);
    sp.paint(sp.s.roundRect(7, 25, 33, 31, 2), M("scrub"));
    Rgba pit = mix(C("sponge"), C("wood"), 0.55f);
    for (auto [x, y, w] : {std::tuple{11, 17, 3},
                           {18, 16, 2},
                           {24, 18, 3},
                           {14, 21, 2},
                           {21, 21, 3},
                           {28, 22, 2},
                           {10, 22, 2}})
        sp.fill(sp.s.rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                          static_cast<float>(y + 2)),
                pit);
    // Bubbles: clear water rings with a shine.
    for (auto [x, y, r] : {std::tuple{25.f, 9.f, 4.f}, {16.f, 9.5f, 3.f}, {31.5f, 13.f, 2.5f}}) {
        sp.paint(sp.s.circle(x, y, r), mat(C("water")), flat(true));
        sp.fill(sp.s.circle(x - r * 0.35f, y - r * 0.35f, std::max(1.0f, r * 0.35f)), C("white"));
    }
    return sp.done();
}

}  // namespace

Pictures bonusPictures() {
    return {
        {"Bonuses/Time.png", hourglass()},
        {"Bonuses/Clock.png", alarmClock()},
        {"Bonuses/FruitsToTime.png", fruitsToTime()},
        {"Bonuses/Speed.png", lightning()},
        {"Bonuses/Magnet.png", magnet()},
        {"Bonuses/Sponge.png", sponge()},
    };
}

}  // namespace art
