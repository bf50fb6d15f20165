#include "common/Rounding.h"
#include "orc/Orc.h"

namespace {

constexpr float kGroundY = 414.0f;  // anchor y of an orc standing on the ground

// One step of the anchor by d pixels: taken only if it lands strictly inside (-50, 660).
// Worked out in double from the float anchor, as the step length is a double.
void StepBy(OrcControls& body, double d) {
    double n = static_cast<double>(body.feet->X()) + d;
    if (-50.0 < n && n < 660.0) body.feet->SetX(static_cast<float>(n));
}

// A walking step: taken twice while the double-speed buff runs.
void WalkStep(OrcControls& body, double d, const Buffs& buffs) {
    StepBy(body, d);
    if (buffs.doubleSpeed.Running()) StepBy(body, d);
}

// The mouth, from where the head was put at the end of the previous movement tick. The two
// facings are not mirror images: 55 px wide facing left, 45 px facing right.
void PlaceMouth(Orc& orc, const OrcControls& body, Facing facing) {
    const std::int32_t hx = RoundHalfEven(body.head->X());
    const std::int32_t hy = RoundHalfEven(body.head->Y());
    if (facing == Facing::Left)
        orc.mouth = ScreenRect{hx + 45, hy + 58, hx + 100, hy + 97};
    else
        orc.mouth = ScreenRect{hx + 102, hy + 58, hx + 147, hy + 97};
}

// A walking step in a direction: the mouth where the head was, the step, the pose.
void WalkTowards(Orc& orc, OrcControls& body, Facing facing, const Buffs& buffs) {
    PlaceMouth(orc, body, facing);
    WalkStep(body, facing == Facing::Left ? -orc.speed : orc.speed, buffs);
    FaceWalking(orc, body, facing);
}

// Moves the anchor up by the rise speed, kept as a float position.
void Rise(Orc& orc, OrcControls& body) {
    body.feet->SetY(static_cast<float>(static_cast<double>(body.feet->Y()) - orc.riseSpeed));
}

}  // namespace

void SetUpOrc(Orc& orc) {
    orc.speed = 5.0;
    orc.chestY = 102;
    orc.headY = 177;
    orc.leftHandY = 110;
    orc.rightHandY = 110;
    orc.girth = 1.0;
    orc.facing = Facing::Right;
    orc.rightHandX = 11;
    orc.leftHandX = -65;
}

void FaceWalking(Orc& orc, OrcControls& body, Facing facing) {
    orc.walk = facing == Facing::Left ? Walk::Left : Walk::Right;
    orc.facing = facing;
    if (facing == Facing::Left) {
        orc.leftHandX = -10;
        orc.rightHandX = 65;
        body.leftHand->BringToFront();
        body.rightHand->SendToBack();
    } else {
        orc.leftHandX = -65;
        orc.rightHandX = 11;
        body.rightHand->BringToFront();
        body.leftHand->SendToBack();
    }
}

void StandFacingRight(Orc& orc, OrcControls& body) {
    FaceWalking(orc, body, Facing::Right);
    orc.walk = Walk::Standing;
}

void ResetOrcForRound(Orc& orc, OrcControls& body) {
    orc.girth = 1.0;
    orc.driveRight = 1.0;
    orc.driveLeft = 1.0;
    orc.speed = 5.0;
    body.feet->SetX(300.0f);
}

void ResetOrcForMenu(Orc& orc, OrcControls& body) {
    body.feet->SetX(102.0f);
    StandFacingRight(orc, body);
}

void MovementTick(Orc& orc, OrcControls& body, tk::Keyboard& keys, bool roundRuns,
                  const Buffs& buffs) {
    // Every test polls its keys afresh: a tap latched since the last tick is seen by the first
    // poll of that key only.
    auto held = [&keys](tk::Key k) { return keys.Held(k); };
    using tk::Key;
    const bool airborne = orc.jump == JumpPhase::Airborne;

    if (held(Key::A) && !held(Key::D) && roundRuns && !airborne)
        WalkTowards(orc, body, Facing::Left, buffs);
    if (held(Key::D) && !held(Key::A) && roundRuns && !airborne)
        WalkTowards(orc, body, Facing::Right, buffs);
    // Neither key or both: stand still, keeping the facing and the mouth.
    if (!held(Key::A) && !held(Key::D) && roundRuns && !airborne) orc.walk = Walk::Standing;
    if (held(Key::A) && held(Key::D) && roundRuns && !airborne) orc.walk = Walk::Standing;

    // Charging: 3.0 on the first tick, then +0.7 per tick while below 14 - girth (tested
    // before adding, so the first tick already gives 3.7).
    if (held(Key::Space) && roundRuns && orc.jump != JumpPhase::Airborne) {
        if (orc.jump == JumpPhase::OnGround) orc.riseSpeed = 3.0;
        orc.jump = JumpPhase::Charging;
        if (14.0 - orc.girth > orc.riseSpeed) orc.riseSpeed = orc.riseSpeed + 0.7;
    }
    // Take-off on release; the flight below rises once more in this same tick.
    if (!held(Key::Space) && roundRuns && orc.jump == JumpPhase::Charging) {
        orc.jump = JumpPhase::Airborne;
        Rise(orc, body);
    }
    // Flight goes on in or out of a round, so a jump under way at the round end finishes.
    if (orc.jump == JumpPhase::Airborne) {
        Rise(orc, body);
        orc.riseSpeed = orc.riseSpeed - 0.4;  // gravity; no limit on the falling speed
        if (body.feet->Y() >= kGroundY) {
            body.feet->SetY(kGroundY);
            orc.jump = JumpPhase::OnGround;
        }
        PlaceMouth(orc, body, orc.facing);
        // Keys are not read in the air: the orc keeps the course it took off with.
        if (orc.walk == Walk::Right)
            WalkTowards(orc, body, Facing::Right, buffs);
        else if (orc.walk == Walk::Left)
            WalkTowards(orc, body, Facing::Left, buffs);
    }

    UpdateBody(orc, body);
}

void CoastOrSlide(Orc& orc, OrcControls& body, Location location) {
    if (location != Location::Autumn) return;
    const bool airborne = orc.jump == JumpPhase::Airborne;
    // Drives change by 0.1 per round tick. The grow test comes before adding (a drive tops out
    // near 8.1) and the decay test before subtracting (a released drive rests near -0.1).
    if (orc.walk == Walk::Right && !airborne) {
        if (orc.driveRight <= 8.0) orc.driveRight = orc.driveRight + 0.1;
        if (orc.driveLeft > 0) orc.driveLeft = orc.driveLeft - 0.1;
        orc.speed = (orc.driveRight - orc.driveLeft) / orc.girth;
    }
    if (orc.walk == Walk::Left && !airborne) {
        if (orc.driveLeft <= 8.0) orc.driveLeft = orc.driveLeft + 0.1;
        if (orc.driveRight > 0) orc.driveRight = orc.driveRight - 0.1;
        orc.speed = (orc.driveLeft - orc.driveRight) / orc.girth;
    }
    // Standing: slide on the drives, the facing drive first. Frozen in the air; never doubled
    // by the speed buff.
    if (orc.walk == Walk::Standing) {
        if (orc.facing == Facing::Right) {
            if (orc.driveRight > 0 && !airborne) orc.driveRight = orc.driveRight - 0.1;
            if (orc.driveLeft > 0 && !airborne) orc.driveLeft = orc.driveLeft - 0.1;
            orc.speed = (orc.driveRight - orc.driveLeft) / orc.girth;
            StepBy(body, orc.speed);
        }
        if (orc.facing == Facing::Left) {
            if (orc.driveLeft > 0 && !airborne) orc.driveLeft = orc.driveLeft - 0.1;
            if (orc.driveRight > 0 && !airborne) orc.driveRight = orc.driveRight - 0.1;
            orc.speed = (orc.driveLeft - orc.driveRight) / orc.girth;
            StepBy(body, -orc.speed);
        }
    }
}

void StartChewing(Orc& orc) {
    orc.eating = true;  // the chewing tick ends it
}

void EatMeat(Orc& orc, Location location) {
    if (orc.girth < 5.0) {
        orc.girth += 0.5;
        if (location == Location::Meadow) orc.speed -= 0.5;
    }
}

void EatPlantFood(Orc& orc, Location location) {
    if (orc.girth >= 2.0) {
        orc.girth -= 1.0;
        if (location == Location::Meadow) orc.speed += 1.0;
    }
}
