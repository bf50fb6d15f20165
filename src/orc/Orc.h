#pragma once
#include <cstdint>

#include "common/Buffs.h"
#include "common/Kinds.h"
#include "common/Touch.h"
#include "toolkit/Keyboard.h"

// Which of the orc's pictures a part shows: [part 1..5][facing 1 right, 2 left][frame 1..10].
// Parts: 1 head, 2 torso, 3 feet, 4 and 5 the hands. All 0: no picture yet.
struct OrcFrame {
    std::int32_t part = 0, facing = 0, frame = 0;
    bool operator==(const OrcFrame&) const = default;
};

// One of the five parts of the orc as it is shown: the top left corner of its picture, in
// scene pixels (kept in single precision, as a picture's position is), and the picture.
struct OrcPart {
    float x = 0, y = 0;
    OrcFrame frame;
};

// Which hand is drawn in front of the others: a walking orc's front hand goes over the chest.
enum class FrontHand : std::int32_t { AsBuilt = 0, Left = 1, Right = 2 };

// Where the orc's anchor stands, in scene pixels: its y on the ground (the items land higher,
// their top edge at 515, as they are drawn from their top and the feet picture from its own),
// and its x in the menu.
inline constexpr float kStandingY = 414.0f;
inline constexpr float kMenuX = 102.0f;

// Everything the orc is. Its position is the position of the feet (the anchor).
struct Orc {
    // Walking
    double speed = 0.0;          // step, pixels per movement tick
    double driveRight = 0.0;     // autumn valley momentum to the right, see CoastOrSlide
    double driveLeft = 0.0;      // ... and to the left
    Walk walk = Walk::Standing;  // this movement tick
    Facing facing = Facing::Right;

    // Jumping
    JumpPhase jump = JumpPhase::OnGround;
    double riseSpeed = 0.0;  // pixels per movement tick, upward; gravity lowers it

    double girth = 0.0;  // 1.0 .. 5.0 in steps of 0.5: meat adds, plant food takes away

    // Where the parts sit around the anchor, in pixels.
    std::int32_t leftHandX = 0, rightHandX = 0;                         // offsets to the left
    std::int32_t headY = 0, chestY = 0, leftHandY = 0, rightHandY = 0;  // heights above

    // Walk cycle: frame 1, 2, 3, 2, 1, ... one per animation tick.
    std::int32_t walkFrame = 0;
    std::int32_t walkFrameFalling = 0;  // 1 while the frame counts down
    // Chewing: the head shows frames 2, 3, 2 and the chew ends.
    std::int32_t chewCount = 0;
    std::int32_t chewCountFalling = 0;  // 1 while the count goes down
    std::int32_t chewFrame = 0;         // the head frame while chewing
    bool eating = false;

    ScreenRect mouth;  // where a catch counts, kept by the movement tick

    // The body as the scene shows it: the start-up pose, where the window first puts the parts,
    // until the movement tick places them around the feet.
    OrcPart feet{kMenuX, kStandingY, {}};
    OrcPart head{-194, 32, {}};
    OrcPart chest{-226, 14, {}};
    OrcPart leftHand{-232, 70, {}};
    OrcPart rightHand{-194, 86, {}};
    FrontHand frontHand = FrontHand::AsBuilt;
};

// The start-up pose: standing, facing right, the hands and heights of the menu.
void SetUpOrc(Orc& orc);

// One movement tick: the keys walk and jump the orc only in a round; a jump under way goes on
// anyway. Ends with the body placed.
void MovementTick(Orc& orc, tk::Keyboard& keys, bool roundRuns, const Buffs& buffs);
// First step of every round tick: in the autumn valley the walking drives gather and decay and
// a standing orc slides on what is left. Nothing in the meadow.
void CoastOrSlide(Orc& orc, Location location);

// The walking pose for a direction: hands swap sides, the front hand drawn over the chest.
void FaceWalking(Orc& orc, Facing facing);
// The menu pose: facing right, standing.
void StandFacingRight(Orc& orc);

// A round starts: slim, standing at x 300 (its height is kept), with its walking speed.
void ResetOrcForRound(Orc& orc);
// The menu after a round: standing at x 102, facing right.
void ResetOrcForMenu(Orc& orc);

// A catch starts a chew.
void StartChewing(Orc& orc);
// What food does to the girth; in the meadow the step length follows it.
void EatMeat(Orc& orc, Location location);
void EatPlantFood(Orc& orc, Location location);

// Animation tick (100 ms): one step of the walk cycle.
void StepWalkCycle(Orc& orc);
// Chewing tick (100 ms).
void ChewingTick(Orc& orc);
// Picks the five pictures and places them around the anchor.
void UpdateBody(Orc& orc);

// Whether two orcs are the same bit for bit, every field: 0.0 and -0.0 differ, a NaN is the
// same as itself. What a tick would compute from one it computes from the other.
bool SameOrc(const Orc& a, const Orc& b);
