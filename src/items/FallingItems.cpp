#include "items/FallingItems.h"

// A falling item's flight, landing and fading, its removal, and a round tick of them all.

namespace {

// The items' ground line: an item whose top edge reaches this y has landed (the orc's feet
// stand lower, see the orc's kStandingY).
constexpr float kLandingTopY = 515.0f;
// A lying item is removed once its fade progress reaches this.
constexpr float kFadedOut = 99.0f;
constexpr double kFadeGrowth = 0.1;  // a lying item's fade progress grows by this share a tick

// Flight, per round tick: pixels, and pixels per round tick for the speed's growth.
constexpr double kThrownGravity = 0.05;      // thrown and bounced items
constexpr double kThrownGravitySlow = 0.01;  // ... under slow time
constexpr double kThrownSideways = 5.0;      // px a thrown item moves across
constexpr double kThrownSidewaysSlow = 1.0;
constexpr double kSlowThrownFall = 5.0;  // slow time divides a thrown item's fall by this
constexpr double kSlowFall = 4.0;        // ... and a straight or bounced one's by this
constexpr double kBounceSpeed = -7.0;    // the sponge throws food back up at this speed
// Magnet: the point it pulls to, right of the orc's anchor, and the share of the speed an item
// drifts by.
constexpr double kMagnetOffsetX = 60.0;
constexpr double kMagnetDrift = 4.0;      // the drift is speed / this
constexpr double kMagnetDriftSlow = 8.0;  // ... under slow time
constexpr float kBonusSpin = 1.0f;        // degrees per round tick

// An x or y plus a step in pixels: the sum in double, kept as a float position.
float Step(float pos, double by) {
    return static_cast<float>(static_cast<double>(pos) + by);
}

// Flight, per round tick. Thrown items move by the speed they had before it grows, bounced ones
// by the grown speed; a straight fall keeps its speed. Slow time divides the fall by five (four
// for straight and bounced items) and the growth and the sideways step by five.
void Fly(FallingItem& f, bool slow) {
    switch (f.flight) {
        case Flight::FromLeft:
        case Flight::FromRight: {
            const double sideways = f.flight == Flight::FromLeft ? 1.0 : -1.0;
            if (slow) {
                f.y = Step(f.y, f.speed / kSlowThrownFall);
                f.speed += kThrownGravitySlow;
                f.x = Step(f.x, kThrownSidewaysSlow * sideways);
            } else {
                f.y = Step(f.y, f.speed);
                f.speed += kThrownGravity;
                f.x = Step(f.x, kThrownSideways * sideways);
            }
            break;
        }
        case Flight::Straight:
            f.y = Step(f.y, slow ? f.speed / kSlowFall : f.speed);
            break;
        case Flight::Bounced:
            if (slow) {
                f.speed += kThrownGravitySlow;
                f.y = Step(f.y, f.speed / kSlowFall);
            } else {
                f.speed += kThrownGravity;
                f.y = Step(f.y, f.speed);
            }
            break;
    }
}

// Magnet: straight and bounced items drift towards kMagnetOffsetX right of the orc's anchor, by
// a step that keeps the sign of the speed (a rising bounce drifts away).
void DriftToMagnet(FallingItem& f, bool slow, float orcAnchorX) {
    if (f.flight != Flight::Straight && f.flight != Flight::Bounced) return;
    const double d = slow ? f.speed / kMagnetDriftSlow : f.speed / kMagnetDrift;
    if (static_cast<double>(orcAnchorX) + kMagnetOffsetX > static_cast<double>(f.x)) {
        f.x = Step(f.x, d);
    } else {
        f.x = Step(f.x, -d);
    }
}

// One round tick of an item, as MoveItem; inline, for the round tick's loop over them all.
inline bool Move(FallingItem& f, const Buffs& buffs, float orcAnchorX) {
    const bool slow = buffs.slowTime.Running();

    Fly(f, slow);
    if (buffs.magnet.Running()) DriftToMagnet(f, slow, orcAnchorX);
    // Bonuses spin without wrapping, even on the ground.
    if (IsBonus(f.kind)) f.angle = f.angle + kBonusSpin;

    // A lying item fades: progress x1.1 per round tick, kept as a float.
    if (f.speed == 0) {
        const float p = f.fade;
        f.fade = static_cast<float>(static_cast<double>(p) + p * kFadeGrowth);
    }

    if (f.y >= kLandingTopY) {
        // Sponge: a straight item bounces back up instead of lying; rubbish never bounces.
        if (buffs.sponge.Running() && !IsInedible(f.kind) && f.flight == Flight::Straight) {
            f.speed = kBounceSpeed;
            f.flight = Flight::Bounced;
            return false;
        }
        f.flight = Flight::Straight;
        f.speed = 0;
        f.fading = true;
        return f.fade >= kFadedOut;
    }
    return false;
}

}  // namespace

bool MoveItem(FallingItems& items, std::int32_t i, const Buffs& buffs, float orcAnchorX) {
    return Move(items.At(i), buffs, orcAnchorX);
}

void RemoveItem(FallingItems& items, std::int32_t i) {
    for (std::int32_t j = i; j < items.count; ++j) {
        FallingItem& to = items.At(j);
        const bool fading = to.fading;  // stays with the slot
        to = items.At(j + 1);
        to.fading = fading;
    }
    items.count -= 1;
    items.slots.resize(static_cast<std::size_t>(items.count) + 1);
}

Catches MoveAndCatchItems(FallingItems& items, Orc& orc, Tags& tags, Buffs& buffs,
                          Location location, tk::Random& rng, const Texts& texts) {
    Catches caught;
    // A removal pulls the next item into slot i, so i steps back to handle it; the bound is
    // read again before every pass.
    for (std::int32_t i = 1; i != items.count + 1; ++i) {
        if (Move(items.At(i), buffs, orc.feet.x)) {
            RemoveItem(items, i);
            --i;
        } else if (CatchTest(items, i, orc.mouth)) {
            const ItemKind kind = items.At(i).kind;
            const CatchOutcome outcome = EatItem(items, i, orc, tags, buffs, location, rng, texts);
            RemoveItem(items, i);
            caught.push_back(Catch{kind, items.comboRow, outcome});
            --i;
        }
    }
    return caught;
}

void DestroyAllItems(FallingItems& items) {
    items.count = 0;
}
