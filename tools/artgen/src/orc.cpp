// The orc. Every part is drawn in one "assembled" body coordinate system at half
// resolution (one unit = one 2 x 2 block of the 192-px frames), origin at the
// rig anchor (X, Y), with the upper body in its un-bobbed place. The parts are
// then cut into 192 x 192 frames at the rig's offsets, so the five frames the
// game stacks up line up into one body:
//   head  (0, -177)   torso (0, -102)   feet (0, 0)
//   facing right: HandRight (65, -110) behind, HandLeft (-11, -110) in front
//   facing left:  HandLeft (10, -110) behind,  HandRight (-65, -110) in front
// (offsets in frame pixels, added to the anchor; the game adds the bob on top).
//
// The left-facing orc is the right-facing drawing mirrored, except that its arms
// swap roles: the forward arm is the one in front of the body.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace art {

namespace {

// Half-resolution canvas holding one layer of the assembled orc; the anchor sits
// at (kOX, kOY). Its width is chosen so a mirror maps body x to 95 - x.
constexpr int kOX = 45, kOY = 100;
constexpr int kW = 96 + 2 * kOX, kH = 200;

// A mirrored layer draws the same body facing left, still lit from the top left.
struct Layer : Sprite {
    explicit Layer(bool mirrored) : Sprite(kW, kH) {
        s.ox = kOX, s.oy = kOY;
        s.flip = mirrored, s.flipAt = 96;
    }
    void dot(float x, float y, Rgba c) {
        int ix = static_cast<int>(std::floor(x));
        px(kOX + (s.flip ? 95 - ix : ix), static_cast<int>(std::floor(y)) + kOY, c);
    }
    Look ball(float x, float y, float rx, float ry) const {
        Look l = sphere(s.mx(x), y + kOY, rx, ry, false);
        l.lightCut = 0.8f;
        return l;
    }
};

// Walk-cycle frame 1..3; 2 is also the standing pose.
struct Pose {
    int walk = 2;
    int girth = 1;  // torso 1..5
    int head = 1;   // 1 closed, 2 chewing, 3 wide open
};

P lerp(P a, P b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Knee (or elbow) of a two-segment limb from `root` to `end`, bent towards +x if
// bend > 0.
P joint(P root, P end, float l1, float l2, float bend) {
    float dx = end.x - root.x, dy = end.y - root.y, d = std::sqrt(dx * dx + dy * dy);
    d = std::min(d, l1 + l2 - 0.01f);
    float a = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
    float hgt = std::sqrt(std::max(0.0f, l1 * l1 - a * a));
    P mid{root.x + dx * a / d, root.y + dy * a / d};
    P n{-dy / d, dx / d};
    if (n.x * bend < 0) n = {-n.x, -n.y};
    return {mid.x + n.x * hgt, mid.y + n.y * hgt};
}

// ---------------------------------------------------------------- head

void drawHead(Layer& L, int kind) {
    // Ear on the back of the head, drawn first so the skull covers its root.
    L.paint(L.s.polygon({{27, -72}, {5, -84}, {9, -74}, {25, -56}}), M("skin"));
    L.paint(L.s.polygon({{22, -71}, {10, -79}, {13, -73}, {22, -63}}),
            mat(mix(C("skin"), C("mouth"), 0.3f)), flat(false));

    float jawDrop = kind == 1 ? 0.0f : kind == 2 ? 2.0f : 3.5f;
    Mask skull = L.s.ellipse(44, -62, 26, 23);
    Mask jaw = L.s.ellipse(56, -46 + jawDrop * 0.6f, 21, 12.5f + jawDrop * 0.6f);
    Mask head = skull | jaw | L.s.ellipse(64, -56, 12, 10);
    L.paint(head, M("skin"), L.ball(50, -68, 38, 36));
    // Mohawk along the crown.
    for (int i = 0; i < 5; ++i) {
        float x = 27 + i * 6.5f, base = -80.5f - std::sin(i * 0.7f) * 3.0f;
        L.paint(L.s.polygon({{x - 4, base + 4},
                             {x - 1.0f, -88.0f + (i == 0 ? 3.0f : 0.0f)},
                             {x + 4, base + 3}}),
                M("hair"), flat(true));
    }
    L.paint(L.s.ellipseRot(40, -83, 16, 4, -4) & skull, M("hair"), flat(false));

    // Chunky brows, big eyes looking up and forward (at the food), broad nose.
    L.paint(L.s.ellipse(52.5f, -66, 5.0f, 5.0f), M("eye_white"), flat(true));
    L.paint(L.s.ellipse(65.5f, -66.5f, 4.0f, 5.0f), M("eye_white"), flat(true));
    L.paint(L.s.rect(53, -69, 56, -66), M("pupil"), flat(false));
    L.paint(L.s.rect(66, -69, 68, -66), M("pupil"), flat(false));
    L.dot(53, -69, C("white"));
    L.paint(L.s.capsule({46.5f, -72.5f}, {57, -75}, 2.3f, 2.0f), M("hair"), flat(true));
    L.paint(L.s.capsule({62, -75.5f}, {70, -73.5f}, 2.0f, 1.8f), M("hair"), flat(true));
    L.paint(L.s.ellipse(64.5f, -58.5f, 5.0f, 3.4f), M("skin"), L.ball(63, -60, 6, 5));
    L.dot(62, -57, C("outline"));
    L.dot(66, -57, C("outline"));

    Mat tusk = M("tusk");
    if (kind == 1) {
        // Closed, grinning mouth.
        L.paint(L.s.curve({50, -49}, {62, -43}, {75, -52}, 1.0f, 1.0f), mat(C("outline")),
                flat(false));
        L.paint(L.s.curve({57, -44}, {62, -42.5f}, {67, -44.5f}, 0.6f, 0.6f),
                mat(mix(C("skin"), C("outline"), 0.5f)), flat(false));
        L.paint(L.s.polygon({{53, -45}, {55.5f, -55}, {58, -45}}), tusk);
        L.paint(L.s.polygon({{67, -46}, {69.5f, -56}, {72, -47}}), tusk);
        return;
    }
    float rx = kind == 2 ? 10.5f : 11.8f, ry = kind == 2 ? 6.8f : 8.4f, cy = -48.5f;
    Mask mouth = L.s.ellipse(62, cy, rx, ry);
    L.paint(mouth, mat(C("mouth"), C("outline")), flat(true));
    L.paint(L.s.ellipse(63, cy + ry - 2.5f, rx * 0.55f, 2.6f) & mouth, M("tongue"), flat(false));
    // Upper teeth along the lip.
    L.paint(L.s.rect(56, cy - ry + 1, 69, cy - ry + 2.5f) & mouth, M("tusk"), flat(false));
    L.paint(L.s.polygon({{52.5f, cy + ry + 1}, {54, cy + ry - 7}, {57.5f, cy + ry}}), tusk);
    L.paint(L.s.polygon({{67, cy + ry}, {70, cy + ry - 8}, {72.5f, cy + ry + 1}}), tusk);
}

// ---------------------------------------------------------------- torso

void drawTorso(Layer& L, int girth) {
    float g = static_cast<float>(girth - 1);
    L.paint(L.s.capsule({44, -40}, {46, -30}, 10), M("skin"));
    // Hips hidden behind the trousers: they keep the torso joined to the legs
    // however high the walk bob lifts it.
    Mask hips = L.s.roundRect(27, -6, 69, 26, 6);
    Mask chest = L.s.ellipse(46, -17, 23, 21);
    float bx = 47 + 2.6f * g, by = -1.0f * g, brx = 19 + 4.3f * g, bry = 20 + 2.4f * g;
    Mask belly = L.s.ellipse(bx, by, brx, bry);
    L.paint(hips | chest | belly, M("skin"), L.ball(36, -22, 40, 44));
    // Paler belly front and a navel.
    Mask front = L.s.ellipse(bx + 4 + g, by + 3, brx * 0.66f, bry * 0.7f) & belly;
    Look soft;
    soft.outline = false;
    soft.depth = 2;
    L.paint(front, M("belly"), soft);
    Rgba crease = mix(C("skin"), C("outline"), 0.55f);
    L.paint(L.s.curve({bx + 3 + g, by + 6}, {bx + 5 + g, by + 8}, {bx + 7 + g, by + 6}, 0.7f, 0.7f),
            mat(crease), flat(false));
    // Chest line.
    L.paint(L.s.curve({38, -22}, {48, -17}, {58, -23}, 0.6f, 0.6f) & chest, mat(crease),
            flat(false));
    // Necklace of fangs.
    L.paint(L.s.curve({30, -33}, {46, -20}, {63, -33}, 0.7f, 0.7f), M("leather_dark"), flat(false));
    for (float x : {39.f, 46.f, 53.f}) {
        float y = -25.5f + std::abs(x - 46) * -0.25f;
        L.paint(L.s.polygon({{x - 1.8f, y}, {x + 1.8f, y}, {x, y + 5}}), M("tusk"));
    }
}

// ---------------------------------------------------------------- legs

void boot(Layer& L, P ankle, bool far, float lift) {
    Mat b = far ? mat(mix(C("orc_boot"), C("outline"), 0.2f)) : M("orc_boot");
    float ay = ankle.y - lift;
    Mask shaft = L.s.roundRect(ankle.x - 7, ay - 10, ankle.x + 7, ay + 4, 2);
    Mask foot = L.s.roundRect(ankle.x - 8, ay - 1, ankle.x + 13, ay + 8, 4) |
                L.s.circle(ankle.x + 9, ay + 3.5f, 4.5f);
    L.paint(shaft | foot, b);
    L.paint(L.s.rect(ankle.x - 8, ay + 6, ankle.x + 14, ay + 8.5f) & (foot | shaft), M("boot_sole"),
            flat(true));
    L.paint(L.s.ellipse(ankle.x, ay - 10, 8.5f, 3.5f),
            far ? mat(mix(C("fur"), C("outline"), 0.2f)) : M("fur"));
}

void leg(Layer& L, P hip, P ankle, bool far, float lift) {
    P a{ankle.x, ankle.y - lift};
    P knee = joint(hip, a, 28, 28, 1);
    Mat skin = far ? M("skin_far") : M("skin");
    Mat cloth = far ? mat(mix(C("pants"), C("outline"), 0.2f)) : M("pants");
    L.paint(L.s.capsule(knee, a, 6.5f, 6.0f), skin);
    boot(L, ankle, far, lift);
    // Trousers end just below the knee with a rolled hem.
    L.paint(L.s.capsule(hip, knee, 10, 8.0f), cloth);
}

void drawLegs(Layer& L, int walk) {
    // Ankles for the three walk frames: near leg forward, passing, near leg back.
    struct Stride {
        P nearAnkle, farAnkle;
        float nearLift, farLift;
    };
    const Stride strides[3] = {
        {{54, 79}, {38, 79}, 0, 3},
        {{40, 79}, {57, 79}, 0, 0},
        {{27, 79}, {66, 79}, 3, 0},
    };
    const Stride& st = strides[walk - 1];
    P nearHip{41, 24}, farHip{56, 23};
    leg(L, farHip, st.farAnkle, true, st.farLift);
    leg(L, nearHip, st.nearAnkle, false, st.nearLift);
    // Seat of the trousers and the belt across the top.
    L.paint(L.s.roundRect(28, 11, 68, 34, 8), M("pants"));
    L.paint(L.s.curve({48, 22}, {47, 28}, {44, 33}, 0.6f, 0.6f),
            mat(mix(C("pants"), C("outline"), 0.5f)), flat(false));
    L.paint(L.s.roundRect(26, 10, 68, 18, 2), M("leather"));
    L.paint(L.s.roundRect(52, 9, 62, 19, 1.5f), M("buckle"));
    L.paint(L.s.rect(55, 12, 59, 16), M("leather_dark"), flat(false));
}

// ---------------------------------------------------------------- arms

void fist(Layer& L, P at, const Mat& skin) {
    L.paint(L.s.circle(at.x, at.y, 7.5f), skin, L.ball(at.x - 2, at.y - 3, 9, 9));
    Rgba knuckle = skin.line;
    for (int i = 0; i < 3; ++i) L.dot(at.x + 1 + i * 0, at.y - 3 + i * 3, knuckle);
    L.dot(at.x + 2, at.y - 3, knuckle);
    L.dot(at.x + 2, at.y + 3, knuckle);
}

// The arm that hangs at the body's back side (left of a right-facing orc).
void hangingArm(Layer& L, int walk, bool inFront) {
    Mat skin = inFront ? M("skin") : M("skin_far");
    float swing = (walk - 2) * 7.0f;  // frame 1 swings back, frame 3 forward
    P shoulder{29, -31};
    P hand{22 + swing, 12 - std::abs(swing) * 0.35f};
    P elbow = joint(shoulder, hand, 22, 22, -1);
    L.paint(L.s.capsule(shoulder, elbow, 8, 6.5f), skin,
            L.ball(shoulder.x - 4, shoulder.y - 4, 14, 26));
    L.paint(L.s.capsule(elbow, hand, 6.5f, 7), skin);
    P cuff = lerp(elbow, hand, 0.62f);
    L.paint(L.s.capsule(cuff, lerp(elbow, hand, 0.85f), 7.5f),
            inFront ? M("leather") : M("leather_dark"));
    fist(L, hand, skin);
    if (inFront) {
        // Leather shoulder pad with rivets.
        L.paint(L.s.ellipseRot(shoulder.x - 1, shoulder.y - 4, 12, 8.5f, -10) -
                    L.s.rect(-20, -26, 80, 10),
                M("leather"), L.ball(shoulder.x - 5, shoulder.y - 9, 14, 10));
        L.dot(shoulder.x - 6, shoulder.y - 6, C("metal"));
        L.dot(shoulder.x + 1, shoulder.y - 8, C("metal"));
        L.dot(shoulder.x + 7, shoulder.y - 6, C("metal"));
    }
}

// The arm reaching forward for food (right of a right-facing orc).
void reachingArm(Layer& L, int walk, bool inFront) {
    Mat skin = inFront ? M("skin") : M("skin_far");
    float swing = (2 - walk) * 3.0f;
    P shoulder{61, -31};
    P hand{97 + swing * 0.5f, -14 - swing};
    P elbow = joint(shoulder, hand, 22, 22, -1);
    if (inFront)
        L.paint(L.s.circle(shoulder.x, shoulder.y, 9), skin,
                L.ball(shoulder.x - 4, shoulder.y - 5, 12, 12));
    L.paint(L.s.capsule(shoulder, elbow, 8, 6.5f), skin);
    L.paint(L.s.capsule(elbow, hand, 6.5f, 7), skin);
    P cuff = lerp(elbow, hand, 0.62f);
    L.paint(L.s.capsule(cuff, lerp(elbow, hand, 0.85f), 7.5f),
            inFront ? M("leather") : M("leather_dark"));
    fist(L, hand, skin);
}

// ---------------------------------------------------------------- cutting

Image hires(Layer& L) {
    return upscale(L.done(), 2);
}

// Cuts a 192 x 192 frame whose top-left is at `off` (frame pixels) from the anchor.
Image cut(const Image& layer2x, int offX, int offY) {
    return crop(layer2x, 2 * kOX + offX, 2 * kOY + offY, kOrcFrame, kOrcFrame);
}

}  // namespace

Pictures orcPictures() {
    Pictures out;
    for (bool right : {true, false}) {
        std::string dir = right ? "OrcRight/" : "OrcLeft/";
        auto finish = [&](Layer& L) { return hires(L); };
        for (int k = 1; k <= 3; ++k) {
            Layer L(!right);
            drawHead(L, k);
            out.push_back({dir + "Head" + std::to_string(k) + ".png", cut(finish(L), 0, -177)});
        }
        for (int g = 1; g <= 5; ++g) {
            Layer L(!right);
            drawTorso(L, g);
            out.push_back({dir + "Torso" + std::to_string(g) + ".png", cut(finish(L), 0, -102)});
        }
        for (int w = 1; w <= 3; ++w) {
            Layer L(!right);
            drawLegs(L, w);
            out.push_back({dir + "Foot" + std::to_string(w) + ".png", cut(finish(L), 0, 0)});
        }
        for (int w = 1; w <= 3; ++w) {
            std::string n = std::to_string(w);
            Layer behind(!right), front(!right);
            if (right) {
                reachingArm(behind, w, false);
                hangingArm(front, w, true);
                out.push_back({dir + "HandRight" + n + ".png", cut(finish(behind), 65, -110)});
                out.push_back({dir + "HandLeft" + n + ".png", cut(finish(front), -11, -110)});
            } else {
                hangingArm(behind, w, false);
                reachingArm(front, w, true);
                out.push_back({dir + "HandLeft" + n + ".png", cut(finish(behind), 10, -110)});
                out.push_back({dir + "HandRight" + n + ".png", cut(finish(front), -65, -110)});
            }
        }
    }
    return out;
}

}  // namespace art
