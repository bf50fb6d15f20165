#include "locations/Locations.h"

#include <cstdlib>

namespace {

constexpr float kBackdropStep = 6.0f;  // px the backdrop scrolls a transition tick
// The woods' x from the backdrop's: they sweep past in front of it.
constexpr float kWoodsFromBackdrop = 811.0f;

// One step of a transition: the distance and the backdrop one step on.
void Step(Locations& locations, TransitionStep& done, int step, float backdropStep) {
    locations.transitionLeft += step;
    done.moved = true;
    done.towardAutumn = step < 0;
    done.halfway = std::abs(locations.transitionLeft) == kTransitionHalfway;
    // The woods from the backdrop's x before this move.
    locations.woodsX = locations.backdropX + kWoodsFromBackdrop;
    locations.backdropX = locations.backdropX + backdropStep;
}

}  // namespace

void BeginTransition(Locations& locations, Orc& orc, Location to) {
    locations.current = to;
    const bool toAutumn = to == Location::Autumn;
    locations.transitionLeft = toAutumn ? kTransitionLength : -kTransitionLength;
    // Walking on the spot while the backdrop scrolls past.
    FaceWalking(orc, toAutumn ? Facing::Right : Facing::Left);
}

TransitionStep StepTransition(Locations& locations, Orc& orc) {
    TransitionStep done;
    if (locations.transitionLeft >= kTransitionStep)
        Step(locations, done, -kTransitionStep, -kBackdropStep);
    if (locations.transitionLeft <= -kTransitionStep)
        Step(locations, done, kTransitionStep, kBackdropStep);
    if (locations.transitionLeft == 0) {
        StandFacingRight(orc);
        done.arrived = true;
    }
    return done;
}
