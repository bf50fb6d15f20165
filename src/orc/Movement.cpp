#include "orc/Movement.h"

#include "orc/Rig.h"
#include "scene/Game.h"
#include "state/Rounding.h"

namespace {

constexpr float kGroundY = 414.0f;  // anchor Y of an orc standing on the ground

// One step of the anchor by d pixels: taken only if it lands strictly inside (-50, 660).
// n is worked out in double from the float anchor, as the step length is a double.
void StepBy(Game& g, double d) {
    tk::Image* foot = g.form.FootIm;
    double n = static_cast<double>(foot->X()) + d;
    if (-50.0 < n && n < 660.0) foot->SetX(static_cast<float>(n));
}

// A walking step: doubled while the speed buff runs.
void WalkStep(Game& g, double d) {
    StepBy(g, d);
    if (g.st.Buff4 >= 0) StepBy(g, d);
}

// The mouth, from where the head was put at the end of the previous movement tick.
// The two facings are not mirror images: 55 px wide facing left, 45 px facing right.
void MouthLeft(Game& g) {
    std::int32_t hx = RoundHalfEven(g.form.HeadIm->X());
    std::int32_t hy = RoundHalfEven(g.form.HeadIm->Y());
    g.st.Mounth = TRect{hx + 45, hy + 58, hx + 100, hy + 97};
}
void MouthRight(Game& g) {
    std::int32_t hx = RoundHalfEven(g.form.HeadIm->X());
    std::int32_t hy = RoundHalfEven(g.form.HeadIm->Y());
    g.st.Mounth = TRect{hx + 102, hy + 58, hx + 147, hy + 97};
}

// Moves the anchor up by SpeedY (pixels per movement tick), kept as a float position.
void Rise(Game& g) {
    tk::Image* foot = g.form.FootIm;
    foot->SetY(static_cast<float>(static_cast<double>(foot->Y()) - g.st.SpeedY));
}

}  // namespace

void WalkLeftPreset(Game& g) {
    GameState& s = g.st;
    s.RightLeftMove = 2;
    s.RightLeftLast = 2;
    s.X_LeftH = -10;
    s.X_RightH = 65;
    g.form.LeftIm->BringToFront();
    g.form.RightIm->SendToBack();
}

void WalkRightPreset(Game& g) {
    GameState& s = g.st;
    s.RightLeftMove = 1;
    s.RightLeftLast = 1;
    s.X_LeftH = -65;
    s.X_RightH = 11;
    g.form.RightIm->BringToFront();
    g.form.LeftIm->SendToBack();
}

void StandRightPreset(Game& g) {
    WalkRightPreset(g);
    g.st.RightLeftMove = 0;
}

void MoveTimerTimer(Game& g) {
    GameState& s = g.st;
    tk::Keyboard& keys = g.app.Keys();
    // Every test polls its keys afresh: a tap latched since the last tick is seen by the first
    // poll of that key only.
    auto held = [&keys](tk::Key k) { return keys.Held(k); };
    using tk::Key;

    g.form.BeginUpdate();

    if (held(Key::A) && !held(Key::D) && s.Pause == 0 && s.Jump != 2) {
        MouthLeft(g);
        WalkStep(g, -s.Speed);
        WalkLeftPreset(g);
    }
    if (held(Key::D) && !held(Key::A) && s.Pause == 0 && s.Jump != 2) {
        MouthRight(g);
        WalkStep(g, s.Speed);
        WalkRightPreset(g);
    }
    // Neither key or both: stand still, keeping the facing and the mouth.
    if (!held(Key::A) && !held(Key::D) && s.Pause == 0 && s.Jump != 2) s.RightLeftMove = 0;
    if (held(Key::A) && held(Key::D) && s.Pause == 0 && s.Jump != 2) s.RightLeftMove = 0;

    // Charging: 3.0 on the first tick, then +0.7 per tick while below 14 - Fatty (tested
    // before adding, so the first tick already gives 3.7).
    if (held(Key::Space) && s.Pause == 0 && (s.Jump == 0 || s.Jump == 1)) {
        if (s.Jump == 0) s.SpeedY = 3.0;
        s.Jump = 1;
        if (14.0 - s.Fatty > s.SpeedY) s.SpeedY = s.SpeedY + 0.7;
    }
    // Take-off on release; the flight below rises once more in this same tick.
    if (!held(Key::Space) && s.Pause == 0 && s.Jump == 1) {
        s.Jump = 2;
        Rise(g);
    }
    // Flight goes on whatever Pause is, so a jump under way at the round end finishes.
    if (s.Jump == 2) {
        Rise(g);
        s.SpeedY = s.SpeedY - 0.4;  // gravity, per movement tick; no limit on falling speed
        if (g.form.FootIm->Y() >= kGroundY) {
            g.form.FootIm->SetY(kGroundY);
            s.Jump = 0;
        }
        if (s.RightLeftLast == 1)
            MouthRight(g);
        else
            MouthLeft(g);
        // Keys are not read in the air: the orc keeps the course it took off with.
        if (s.RightLeftMove == 1) {
            MouthRight(g);
            WalkStep(g, s.Speed);
            WalkRightPreset(g);
        } else if (s.RightLeftMove == 2) {
            MouthLeft(g);
            WalkStep(g, -s.Speed);
            WalkLeftPreset(g);
        }
    }

    UpdateBody(g);
    g.form.EndUpdate();
}

void Location2Inertia(Game& g) {
    GameState& s = g.st;
    if (s.Location != 2) return;
    // Drives change by 0.1 per round tick. The grow test comes before adding (a drive tops out
    // near 8.1) and the decay test before subtracting (a released drive rests near -0.1).
    if (s.RightLeftMove == 1 && s.Jump != 2) {
        if (s.SpeedR <= 8.0) s.SpeedR = s.SpeedR + 0.1;
        if (s.SpeedL > 0) s.SpeedL = s.SpeedL - 0.1;
        s.Speed = (s.SpeedR - s.SpeedL) / s.Fatty;
    }
    if (s.RightLeftMove == 2 && s.Jump != 2) {
        if (s.SpeedL <= 8.0) s.SpeedL = s.SpeedL + 0.1;
        if (s.SpeedR > 0) s.SpeedR = s.SpeedR - 0.1;
        s.Speed = (s.SpeedL - s.SpeedR) / s.Fatty;
    }
    // Standing: coast on the drives. Frozen in the air; never doubled by the speed buff.
    if (s.RightLeftMove == 0) {
        if (s.RightLeftLast == 1) {
            if (s.SpeedR > 0 && s.Jump != 2) s.SpeedR = s.SpeedR - 0.1;
            if (s.SpeedL > 0 && s.Jump != 2) s.SpeedL = s.SpeedL - 0.1;
            s.Speed = (s.SpeedR - s.SpeedL) / s.Fatty;
            StepBy(g, s.Speed);
        }
        if (s.RightLeftLast == 2) {
            if (s.SpeedL > 0 && s.Jump != 2) s.SpeedL = s.SpeedL - 0.1;
            if (s.SpeedR > 0 && s.Jump != 2) s.SpeedR = s.SpeedR - 0.1;
            s.Speed = (s.SpeedL - s.SpeedR) / s.Fatty;
            StepBy(g, -s.Speed);
        }
    }
}
