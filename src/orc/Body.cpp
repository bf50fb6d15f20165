#include <cstring>
#include <type_traits>

#include "orc/Orc.h"

// The orc's five pictures: which frame each shows, and where it sits around the anchor.

namespace {

// A frame index that exists in the picture table (1..10); anything else falls back.
int FrameOr(std::int32_t k, int fallback) {
    return (k >= 1 && k <= 10) ? k : fallback;
}

int FacingIndex(Facing f) {
    return f == Facing::Left ? 2 : 1;
}
int FacingIndex(Walk w) {
    return w == Walk::Left ? 2 : 1;
}

// One step of a 1-2-3-2-1 ping-pong counter.
void PingPong(std::int32_t& count, std::int32_t& falling) {
    if (count > 2) falling = 1;
    if (count < 2) falling = 0;
    if (falling == 0) count = count + 1;
    if (falling == 1) count = count - 1;
}

}  // namespace

void StepWalkCycle(Orc& orc) {
    // Runs all the time, walking or not.
    PingPong(orc.walkFrame, orc.walkFrameFalling);
}

void ChewingTick(Orc& orc) {
    if (!orc.eating) {
        orc.chewCount = 2;
        orc.chewFrame = 2;
        orc.chewCountFalling = 0;
        return;
    }
    // One chew: head 2, 3, 2, and the count reaching 1 ends it. A catch during a chew does not
    // restart it.
    PingPong(orc.chewCount, orc.chewCountFalling);
    orc.chewFrame = orc.chewCount;
    if (orc.chewFrame == 1) orc.eating = false;
}

void UpdateBody(Orc& orc) {
    // Pose. Feet and hands walk through frames 1..3; frame 2 is also the standing pose. Before
    // the first walk-cycle tick the frame is still 0, which has no picture: a walking pose then
    // shows frame 2, the standing frame, so no part of the body goes blank.
    if (orc.walk != Walk::Standing) {
        const int facing = FacingIndex(orc.walk);
        const int k = FrameOr(orc.walkFrame, 2);
        orc.head.frame = {1, facing, 1};
        orc.feet.frame = {3, facing, k};
        orc.leftHand.frame = {4, facing, k};
        orc.rightHand.frame = {5, facing, k};
    } else {
        const int facing = FacingIndex(orc.facing);
        orc.head.frame = {1, facing, 1};
        orc.feet.frame = {3, facing, 2};
        orc.leftHand.frame = {4, facing, 2};
        orc.rightHand.frame = {5, facing, 2};
    }
    // The chewing head (frame 2 or 3 while a chew runs; 2, the first chewing frame, covers a
    // catch made before the chewing tick ever ran).
    if (orc.eating) orc.head.frame = {1, FacingIndex(orc.facing), FrameOr(orc.chewFrame, 2)};
    // Torso by girth class: the whole part of the girth, 1.0..1.5 -> 1, ..., 5.0 -> 5.
    int t = static_cast<int>(orc.girth);
    if (t < 1) t = 1;
    if (t > 5) t = 5;
    orc.chest.frame = {2, FacingIndex(orc.facing), t};

    // Placement around the anchor; everything but the feet bobs up 2 px per walk frame.
    const double ax = orc.feet.x;
    const double ay = orc.feet.y;
    const std::int32_t bob = 2 * orc.walkFrame;
    orc.head.y = static_cast<float>(ay - orc.headY - bob);
    orc.head.x = static_cast<float>(ax);
    orc.chest.x = static_cast<float>(ax);
    orc.chest.y = static_cast<float>(ay - orc.chestY - bob);
    orc.leftHand.x = static_cast<float>(ax - orc.leftHandX);
    orc.leftHand.y = static_cast<float>(ay - orc.leftHandY - bob);
    orc.rightHand.x = static_cast<float>(ax - orc.rightHandX);
    orc.rightHand.y = static_cast<float>(ay - orc.rightHandY - bob);
}

namespace {

// Floating-point values by their bits (memcpy: the web build's library has no bit_cast).
template <typename T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_floating_point_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(const OrcPart& a, const OrcPart& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && a.frame == b.frame;
}

}  // namespace

// A field added to the orc must be compared below too. Checked on 64-bit builds, whose layout
// this size is; a 32-bit x86 build packs the doubles tighter and would not build at all.
static_assert(sizeof(void*) != 8 || sizeof(Orc) == 224, "compare the orc's new field in SameOrc");

bool SameOrc(const Orc& a, const Orc& b) {
    return SameBits(a.speed, b.speed) && SameBits(a.driveRight, b.driveRight) &&
           SameBits(a.driveLeft, b.driveLeft) && a.walk == b.walk && a.facing == b.facing &&
           a.jump == b.jump && SameBits(a.riseSpeed, b.riseSpeed) && SameBits(a.girth, b.girth) &&
           a.leftHandX == b.leftHandX && a.rightHandX == b.rightHandX && a.headY == b.headY &&
           a.chestY == b.chestY && a.leftHandY == b.leftHandY && a.rightHandY == b.rightHandY &&
           a.walkFrame == b.walkFrame && a.walkFrameFalling == b.walkFrameFalling &&
           a.chewCount == b.chewCount && a.chewCountFalling == b.chewCountFalling &&
           a.chewFrame == b.chewFrame && a.eating == b.eating && a.mouth == b.mouth &&
           SameBits(a.feet, b.feet) && SameBits(a.head, b.head) && SameBits(a.chest, b.chest) &&
           SameBits(a.leftHand, b.leftHand) && SameBits(a.rightHand, b.rightHand) &&
           a.frontHand == b.frontHand;
}
