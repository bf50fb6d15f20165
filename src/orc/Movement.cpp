#include "common/Actions.h"
#include "common/Rounding.h"
#include "orc/Orc.h"

namespace {

// The anchor's x stays strictly between these.
constexpr double kLeftmostX = -50.0;
constexpr double kRightmostX = 660.0;
constexpr float kRoundStartX = 300.0f;

// Walking: the slim orc's step, in pixels per movement tick; in the meadow food changes it.
constexpr double kWalkStep = 5.0;
constexpr double kMeatSlowsBy = 0.5;
constexpr double kPlantQuickensBy = 1.0;

// Girth: from kSlimGirth to kFattestGirth; meat adds, plant food takes away while it can.
constexpr double kSlimGirth = 1.0;
constexpr double kFattestGirth = 5.0;
constexpr double kMeatGirth = 0.5;
constexpr double kPlantGirth = 1.0;
constexpr double kSlimmestThatSlims = 2.0;  // plant food slims only from this girth up

// Jumping, in pixels per movement tick: the rise speed a charge starts from, what each held
// tick adds while below kChargeCap - girth, and what gravity takes each tick in the air.
constexpr double kChargeStart = 3.0;
constexpr double kChargeStep = 0.7;
constexpr double kChargeCap = 14.0;
constexpr double kGravity = 0.4;

// The autumn valley: walking drives change by kDriveStep per round tick, grow while at most
// kDriveTop, and start each round at kDriveAtStart.
constexpr double kDriveStep = 0.1;
constexpr double kDriveTop = 8.0;
constexpr double kDriveAtStart = 1.0;

// The body around the anchor, in pixels: how high the parts sit above it, and the hands'
// offsets to its left for each facing (they swap sides when the orc turns).
constexpr std::int32_t kHeadAbove = 177;
constexpr std::int32_t kChestAbove = 102;
constexpr std::int32_t kHandsAbove = 110;
struct HandOffsets {
    std::int32_t left, right;
};
constexpr HandOffsets kHandsFacingRight{-65, 11};
constexpr HandOffsets kHandsFacingLeft{-10, 65};

// The mouth, from the head picture's top left corner, for each facing.
constexpr ScreenRect kMouthFacingLeft{45, 58, 100, 97};
constexpr ScreenRect kMouthFacingRight{102, 58, 147, 97};

// One step of the anchor by d pixels: taken only if it lands strictly inside the walkable
// stretch. Worked out in double from the float anchor, as the step length is a double.
void StepBy(Orc& orc, double d) {
    double n = static_cast<double>(orc.feet.x) + d;
    if (kLeftmostX < n && n < kRightmostX) orc.feet.x = static_cast<float>(n);
}

// A walking step: taken twice while the double-speed buff runs.
void WalkStep(Orc& orc, double d, const Buffs& buffs) {
    StepBy(orc, d);
    if (buffs.doubleSpeed.Running()) StepBy(orc, d);
}

// The mouth, from where the head was put at the end of the previous movement tick. The two
// facings are not mirror images: 55 px wide facing left, 45 px facing right.
void PlaceMouth(Orc& orc, Facing facing) {
    const std::int32_t hx = RoundHalfEven(orc.head.x);
    const std::int32_t hy = RoundHalfEven(orc.head.y);
    const ScreenRect& m = facing == Facing::Left ? kMouthFacingLeft : kMouthFacingRight;
    orc.mouth = ScreenRect{hx + m.left, hy + m.top, hx + m.right, hy + m.bottom};
}

// A walking step in a direction: the mouth where the head was, the step, the pose.
void WalkTowards(Orc& orc, Facing facing, const Buffs& buffs) {
    PlaceMouth(orc, facing);
    WalkStep(orc, facing == Facing::Left ? -orc.speed : orc.speed, buffs);
    FaceWalking(orc, facing);
}

// Moves the anchor up by the rise speed, kept as a float position.
void Rise(Orc& orc) {
    orc.feet.y = static_cast<float>(static_cast<double>(orc.feet.y) - orc.riseSpeed);
}

}  // namespace

void SetUpOrc(Orc& orc) {
    orc.speed = kWalkStep;
    orc.chestY = kChestAbove;
    orc.headY = kHeadAbove;
    orc.leftHandY = kHandsAbove;
    orc.rightHandY = kHandsAbove;
    orc.girth = kSlimGirth;
    orc.facing = Facing::Right;
    orc.rightHandX = kHandsFacingRight.right;
    orc.leftHandX = kHandsFacingRight.left;
}

void FaceWalking(Orc& orc, Facing facing) {
    orc.walk = facing == Facing::Left ? Walk::Left : Walk::Right;
    orc.facing = facing;
    if (facing == Facing::Left) {
        orc.leftHandX = kHandsFacingLeft.left;
        orc.rightHandX = kHandsFacingLeft.right;
        orc.frontHand = FrontHand::Left;
    } else {
        orc.leftHandX = kHandsFacingRight.left;
        orc.rightHandX = kHandsFacingRight.right;
        orc.frontHand = FrontHand::Right;
    }
}

void StandFacingRight(Orc& orc) {
    FaceWalking(orc, Facing::Right);
    orc.walk = Walk::Standing;
}

void ResetOrcForRound(Orc& orc) {
    orc.girth = kSlimGirth;
    orc.driveRight = kDriveAtStart;
    orc.driveLeft = kDriveAtStart;
    orc.speed = kWalkStep;
    orc.feet.x = kRoundStartX;
}

void ResetOrcForMenu(Orc& orc) {
    orc.feet.x = kMenuX;
    StandFacingRight(orc);
}

void MovementTick(Orc& orc, tk::Keyboard& keys, bool roundRuns, const Buffs& buffs) {
    // Every test polls its keys afresh: a tap latched since the last tick is seen by the first
    // poll of that key only.
    auto held = [&keys](Action a) { return keys.Held(a); };
    const bool airborne = orc.jump == JumpPhase::Airborne;

    if (held(Action::WalkLeft) && !held(Action::WalkRight) && roundRuns && !airborne)
        WalkTowards(orc, Facing::Left, buffs);
    if (held(Action::WalkRight) && !held(Action::WalkLeft) && roundRuns && !airborne)
        WalkTowards(orc, Facing::Right, buffs);
    // Neither key or both: stand still, keeping the facing and the mouth.
    if (!held(Action::WalkLeft) && !held(Action::WalkRight) && roundRuns && !airborne)
        orc.walk = Walk::Standing;
    if (held(Action::WalkLeft) && held(Action::WalkRight) && roundRuns && !airborne)
        orc.walk = Walk::Standing;

    // Charging: tested before adding, so the first tick already gives 3.7.
    if (held(Action::Jump) && roundRuns && orc.jump != JumpPhase::Airborne) {
        if (orc.jump == JumpPhase::OnGround) orc.riseSpeed = kChargeStart;
        orc.jump = JumpPhase::Charging;
        if (kChargeCap - orc.girth > orc.riseSpeed) orc.riseSpeed = orc.riseSpeed + kChargeStep;
    }
    // Take-off on release; the flight below rises once more in this same tick.
    if (!held(Action::Jump) && roundRuns && orc.jump == JumpPhase::Charging) {
        orc.jump = JumpPhase::Airborne;
        Rise(orc);
    }
    // Flight goes on in or out of a round, so a jump under way at the round end finishes.
    if (orc.jump == JumpPhase::Airborne) {
        Rise(orc);
        orc.riseSpeed = orc.riseSpeed - kGravity;  // no limit on the falling speed
        if (orc.feet.y >= kStandingY) {
            orc.feet.y = kStandingY;
            orc.jump = JumpPhase::OnGround;
        }
        PlaceMouth(orc, orc.facing);
        // Keys are not read in the air: the orc keeps the course it took off with.
        if (orc.walk == Walk::Right)
            WalkTowards(orc, Facing::Right, buffs);
        else if (orc.walk == Walk::Left)
            WalkTowards(orc, Facing::Left, buffs);
    }

    UpdateBody(orc);
}

void CoastOrSlide(Orc& orc, Location location) {
    if (location != Location::Autumn) return;
    const bool airborne = orc.jump == JumpPhase::Airborne;
    // The grow test comes before adding (a drive tops out near 8.1) and the decay test before
    // subtracting (a released drive rests near -0.1).
    if (orc.walk == Walk::Right && !airborne) {
        if (orc.driveRight <= kDriveTop) orc.driveRight = orc.driveRight + kDriveStep;
        if (orc.driveLeft > 0) orc.driveLeft = orc.driveLeft - kDriveStep;
        orc.speed = (orc.driveRight - orc.driveLeft) / orc.girth;
    }
    if (orc.walk == Walk::Left && !airborne) {
        if (orc.driveLeft <= kDriveTop) orc.driveLeft = orc.driveLeft + kDriveStep;
        if (orc.driveRight > 0) orc.driveRight = orc.driveRight - kDriveStep;
        orc.speed = (orc.driveLeft - orc.driveRight) / orc.girth;
    }
    // Standing: slide on the drives, the facing drive first. Frozen in the air; never doubled
    // by the speed buff.
    if (orc.walk == Walk::Standing) {
        if (orc.facing == Facing::Right) {
            if (orc.driveRight > 0 && !airborne) orc.driveRight = orc.driveRight - kDriveStep;
            if (orc.driveLeft > 0 && !airborne) orc.driveLeft = orc.driveLeft - kDriveStep;
            orc.speed = (orc.driveRight - orc.driveLeft) / orc.girth;
            StepBy(orc, orc.speed);
        }
        if (orc.facing == Facing::Left) {
            if (orc.driveLeft > 0 && !airborne) orc.driveLeft = orc.driveLeft - kDriveStep;
            if (orc.driveRight > 0 && !airborne) orc.driveRight = orc.driveRight - kDriveStep;
            orc.speed = (orc.driveLeft - orc.driveRight) / orc.girth;
            StepBy(orc, -orc.speed);
        }
    }
}

void StartChewing(Orc& orc) {
    orc.eating = true;  // the chewing tick ends it
}

void EatMeat(Orc& orc, Location location) {
    if (orc.girth < kFattestGirth) {
        orc.girth += kMeatGirth;
        if (location == Location::Meadow) orc.speed -= kMeatSlowsBy;
    }
}

void EatPlantFood(Orc& orc, Location location) {
    if (orc.girth >= kSlimmestThatSlims) {
        orc.girth -= kPlantGirth;
        if (location == Location::Meadow) orc.speed += kPlantQuickensBy;
    }
}
