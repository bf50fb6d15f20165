// The orc: walking, jumping, location 2 inertia, the body rig, the walk cycle and chewing.
#include "orc/Orc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "appinfo/GameInfo.h"
#include "game/Frame.h"
#include "game/View.h"
#include "round_fixture.h"

namespace {

// The rules' state in a round, the movement tick called by hand with keys of its own.
struct OrcTest : StartedModel {
    tk::Keyboard keys;
    void SetUp() override {
        StartedModel::SetUp();
        g().round.phase = Phase::Round;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) MovementTick(g().orc, keys, g().round.Running(), g().buffs);
    }
    void Press(tk::ActionId k) { keys.Press(k); }
    void Release(tk::ActionId k) { keys.Release(k); }
    void Anchor(float x, float y) { g().orc.feet = {x, y, g().orc.feet.frame}; }
    float X() { return g().orc.feet.x; }
    float Y() { return g().orc.feet.y; }
    // Which frame of picture p, facing fc, a part shows (0 if another picture).
    static int FrameOf(const OrcPart& part, int p, int fc) {
        return part.frame.part == p && part.frame.facing == fc ? part.frame.frame : 0;
    }
};

// The orc drawn in the window.
struct OrcRig : StartedGame {
    // The parts of the orc in the scene in drawing order, once the model is shown.
    std::vector<std::string> RigOrder() {
        ShowModel(g());
        std::vector<std::string> v;
        for (const tk::Control* c : w().orc.group->Children()) v.push_back(c->name);
        return v;
    }
};

// ---- Walking -------------------------------------------------------------------------------

struct BoundCase {
    float from;
    tk::ActionId key;
    double buff4;  // -1: no speed buff
    float to;
};

TEST_F(OrcTest, StepsStayStrictlyInsideMinus50To660) {
    const BoundCase cases[] = {
        {655, Action::WalkRight, -1, 655},   // 660 is excluded
        {654, Action::WalkRight, -1, 659},   //
        {655, Action::WalkLeft, -1, 650},    // the other way still works
        {-45, Action::WalkLeft, -1, -45},    // -50 is excluded
        {-44, Action::WalkLeft, -1, -49},    //
        {-45, Action::WalkRight, -1, -40},   //
        {645, Action::WalkRight, 0.0, 655},  // speed buff: two steps
        {650, Action::WalkRight, 3.0, 655},  // second step of a double step refused at the edge
        {-40, Action::WalkLeft, 3.0, -45},   //
    };
    for (const BoundCase& c : cases) {
        Anchor(c.from, 414);
        g().buffs.doubleSpeed.level = c.buff4;
        Press(c.key);
        Tick();
        Release(c.key);
        EXPECT_EQ(X(), c.to) << "from " << c.from << " key " << ActionName(c.key) << " buff "
                             << c.buff4;
    }
}

TEST_F(OrcTest, AtTheEdgeTheFacingStillTurns) {
    Anchor(655, 414);
    FaceWalking(g().orc, Facing::Left);
    Press(Action::WalkRight);
    Tick();
    EXPECT_EQ(X(), 655.0f);
    EXPECT_EQ(g().orc.facing, Facing::Right);
    EXPECT_EQ(g().orc.walk, Walk::Right);
}

TEST_F(OrcTest, PressingATurnsAndStepsInTheSameTick) {
    for (double buff4 : {-1.0, 5.0}) {
        Anchor(300, 414);
        FaceWalking(g().orc, Facing::Right);
        g().buffs.doubleSpeed.level = buff4;
        Press(Action::WalkLeft);
        Tick();
        Release(Action::WalkLeft);
        EXPECT_EQ(X(), buff4 >= 0 ? 290.0f : 295.0f);
        EXPECT_EQ(g().orc.facing, Facing::Left);
        EXPECT_EQ(g().orc.frontHand, FrontHand::Left);  // drawn as OrcRig shows
    }
}

TEST_F(OrcTest, NeitherOrBothKeysStandStillKeepingFacingAndMouth) {
    Anchor(300, 414);
    Press(Action::WalkLeft);
    Tick(2);
    const ScreenRect mouth = g().orc.mouth;
    EXPECT_EQ(g().orc.walk, Walk::Left);
    Press(Action::WalkRight);  // both held
    Tick();
    EXPECT_EQ(X(), 290.0f);
    EXPECT_EQ(g().orc.walk, Walk::Standing);
    EXPECT_EQ(g().orc.facing, Facing::Left);
    EXPECT_EQ(g().orc.mouth, mouth);
    Release(Action::WalkLeft);
    Release(Action::WalkRight);  // neither
    Tick(3);
    EXPECT_EQ(X(), 290.0f);
    EXPECT_EQ(g().orc.walk, Walk::Standing);
    EXPECT_EQ(g().orc.facing, Facing::Left);
    EXPECT_EQ(g().orc.mouth, mouth);
}

TEST_F(OrcTest, KeysDoNothingInTheMenu) {
    g().round.phase = Phase::Menu;
    Anchor(300, 414);
    for (tk::ActionId k : {Action::WalkLeft, Action::WalkRight, Action::Jump}) {
        Press(k);
        Tick(3);
        Release(k);
        Tick();
    }
    EXPECT_EQ(X(), 300.0f);
    EXPECT_EQ(Y(), 414.0f);
    EXPECT_EQ(g().orc.jump, JumpPhase::OnGround);
    EXPECT_EQ(g().orc.facing, Facing::Right);
    EXPECT_EQ(g().orc.mouth, ScreenRect{});  // all zero until the orc first walks or jumps
}

// ---- The mouth -----------------------------------------------------------------------------

TEST_F(OrcTest, MouthComesFromTheHeadOfThePreviousTickRoundedHalfToEven) {
    struct Case {
        float hx, hy;
        tk::ActionId key;
        ScreenRect mouth;
    };
    const Case cases[] = {
        {100.5f, 52.5f, Action::WalkRight, {202, 110, 247, 149}},  // halves go down to even
        {101.5f, 53.5f, Action::WalkRight, {204, 112, 249, 151}},  // and up to even
        {100.5f, 52.5f, Action::WalkLeft, {145, 110, 200, 149}},   // facing left: 55 wide, not 45
        {-0.5f, 1.4f, Action::WalkLeft, {45, 59, 100, 98}},
    };
    for (const Case& c : cases) {
        Anchor(300, 414);
        g().orc.head.x = c.hx;
        g().orc.head.y = c.hy;
        Press(c.key);
        Tick();
        Release(c.key);
        EXPECT_EQ(g().orc.mouth, c.mouth) << c.hx << ", " << c.hy;
    }
}

TEST_F(OrcTest, MouthLagsTheAnchorByOneTickAndFollowsTheBob) {
    Anchor(300, 414);
    g().orc.walkFrame = 3;
    Tick();  // stands: the head goes to (300, 414 - 177 - 6)
    Press(Action::WalkRight);
    Tick();
    EXPECT_EQ(X(), 305.0f);
    EXPECT_EQ(g().orc.mouth, (ScreenRect{402, 289, 447, 328}));  // from the head at 300
    g().orc.walkFrame = 1;
    Tick();
    EXPECT_EQ(g().orc.mouth,
              (ScreenRect{407, 289, 452, 328}));  // head of the last tick: 305, bob 6
    Tick();
    EXPECT_EQ(g().orc.mouth, (ScreenRect{412, 293, 457, 332}));  // now bob 2
}

// ---- Presets and the rig's drawing order ---------------------------------------------------

TEST_F(OrcRig, PresetsSetHandsAndDrawingOrder) {
    EXPECT_EQ(RigOrder(),
              (std::vector<std::string>{"leftHand", "chest", "rightHand", "head", "feet"}));
    FaceWalking(g().orc, Facing::Left);
    EXPECT_EQ((std::vector<int>{Num(g().orc.walk), Num(g().orc.facing), g().orc.leftHandX,
                                g().orc.rightHandX}),
              (std::vector<int>{2, 2, -10, 65}));
    EXPECT_EQ(RigOrder(),
              (std::vector<std::string>{"rightHand", "chest", "head", "feet", "leftHand"}));
    FaceWalking(g().orc, Facing::Right);
    EXPECT_EQ((std::vector<int>{Num(g().orc.walk), Num(g().orc.facing), g().orc.leftHandX,
                                g().orc.rightHandX}),
              (std::vector<int>{1, 1, -65, 11}));
    EXPECT_EQ(RigOrder(),
              (std::vector<std::string>{"leftHand", "chest", "head", "feet", "rightHand"}));
}

// ---- Jumping -------------------------------------------------------------------------------

TEST_F(OrcTest, OneTickTapTakesOffAt3Point7) {
    Anchor(300, 414);
    Press(Action::Jump);
    Release(Action::Jump);  // pressed and released between two polls: seen once
    Tick();
    EXPECT_EQ(g().orc.jump, JumpPhase::Airborne);
    // Take-off tick: up by 3.7 twice, then gravity.
    EXPECT_FLOAT_EQ(Y(), 414.0f - 7.4f);
    EXPECT_NEAR(g().orc.riseSpeed, 3.3, 1e-12);
}

struct ChargeCase {
    double fatty;
    int holdTicks;
    double takeOff;   // SpeedY at take-off
    double rise;      // highest point above 414
    int landingTick;  // counting the take-off tick as the first
};

TEST_F(OrcTest, ChargeCapsAtGirthAndSetsHeightAndFlightTime) {
    const ChargeCase cases[] = {
        {1.0, 1, 3.7, 0, 0},        {1.0, 14, 12.8, 0, 0},    {1.0, 15, 13.5, 248.1, 70},
        {1.0, 40, 13.5, 248.1, 70}, {5.0, 9, 9.3, 122.1, 49}, {5.0, 30, 9.3, 122.1, 49},
    };
    for (const ChargeCase& c : cases) {
        Anchor(300, 414);
        g().orc.girth = c.fatty;
        Press(Action::Jump);
        Tick(c.holdTicks);
        EXPECT_EQ(g().orc.jump, JumpPhase::Charging);
        EXPECT_NEAR(g().orc.riseSpeed, c.takeOff, 1e-9)
            << "girth " << c.fatty << " ticks " << c.holdTicks;
        Release(Action::Jump);
        float top = 414;
        int ticks = 0;
        while (g().orc.jump != JumpPhase::OnGround && ticks < 1000) {
            Tick();
            ++ticks;
            top = std::min(top, Y());
        }
        EXPECT_EQ(Y(), 414.0f);  // a landing that overshoots snaps back to the ground
        if (c.landingTick == 0) continue;
        EXPECT_NEAR(414.0f - top, c.rise, 0.05) << "girth " << c.fatty;
        EXPECT_EQ(ticks, c.landingTick) << "girth " << c.fatty;
    }
}

TEST_F(OrcTest, ChargingOrcWalksAndTakesTwoStepsOnTakeOff) {
    Anchor(300, 414);
    Press(Action::WalkRight);
    Press(Action::Jump);
    Tick(3);
    EXPECT_EQ(X(), 315.0f);
    EXPECT_EQ(g().orc.jump, JumpPhase::Charging);
    Release(Action::Jump);
    Tick();  // walk step, then the flight's step
    EXPECT_EQ(X(), 325.0f);
    EXPECT_EQ(g().orc.jump, JumpPhase::Airborne);
}

TEST_F(OrcTest, KeysAreIgnoredInTheAir) {
    struct Case {
        tk::ActionId atTakeOff;  // tk::kNoAction: standing
        tk::ActionId inAir;
        float dxPerTick;
        int facing;
    };
    const Case cases[] = {
        {Action::WalkRight, Action::WalkLeft, 5, 1},
        {Action::WalkLeft, Action::WalkRight, -5, 2},
        {tk::kNoAction, Action::WalkRight, 0, 1},
        {tk::kNoAction, Action::WalkLeft, 0, 1},
    };
    for (const Case& c : cases) {
        Anchor(300, 414);
        FaceWalking(g().orc, Facing::Right);
        g().orc.walk = Walk::Standing;
        if (c.atTakeOff != tk::kNoAction) Press(c.atTakeOff);
        Press(Action::Jump);
        Tick(5);
        Release(Action::Jump);
        Tick();  // take-off
        if (c.atTakeOff != tk::kNoAction) Release(c.atTakeOff);
        Press(c.inAir);
        const float x0 = X();
        Tick(10);
        EXPECT_EQ(g().orc.jump, JumpPhase::Airborne);
        EXPECT_EQ(X(), x0 + 10 * c.dxPerTick) << ActionName(c.inAir);
        EXPECT_EQ(Num(g().orc.facing), c.facing);
        Release(c.inAir);
        while (g().orc.jump != JumpPhase::OnGround) Tick();
    }
}

TEST_F(OrcTest, FlightGoesOnInTheMenuAndAKeptChargeTakesOffInTheNextRound) {
    // A jump under way when the round ends finishes.
    Anchor(102, 300);
    g().orc.jump = JumpPhase::Airborne;
    g().orc.riseSpeed = 2.0;
    g().round.phase = Phase::Menu;
    Tick();
    EXPECT_FLOAT_EQ(Y(), 298.0f);
    while (g().orc.jump != JumpPhase::OnGround) Tick();
    EXPECT_EQ(Y(), 414.0f);
    // A charge held into the menu stays a charge; released, it waits for the round.
    g().round.phase = Phase::Round;
    Press(Action::Jump);
    Tick(4);
    g().round.phase = Phase::Menu;
    Release(Action::Jump);
    Tick(5);
    EXPECT_EQ(g().orc.jump, JumpPhase::Charging);
    EXPECT_EQ(Y(), 414.0f);
    g().round.phase = Phase::Round;
    Tick();
    EXPECT_EQ(g().orc.jump, JumpPhase::Airborne);
    EXPECT_FLOAT_EQ(Y(), static_cast<float>(414.0 - 2 * (3.0 + 4 * 0.7)));
}

// ---- Location 2 inertia --------------------------------------------------------------------

class InertiaTest : public OrcTest {
  protected:
    void SetUp() override {
        OrcTest::SetUp();
        g().locations.current = Location::Autumn;
        g().orc.driveRight = 1.0;  // round start
        g().orc.driveLeft = 1.0;
        Anchor(100, 414);
    }
    void RoundTick(int n = 1) {
        for (int i = 0; i < n; ++i) CoastOrSlide(g().orc, g().locations.current);
    }
    // Walk right at full drive: the drives settle at about 8.1 and -0.1.
    void FullDriveRight() {
        FaceWalking(g().orc, Facing::Right);
        RoundTick(200);
    }
};

TEST_F(InertiaTest, DoesNothingInLocation1) {
    g().locations.current = Location::Meadow;
    for (int move : {0, 1, 2}) {
        g().orc.walk = static_cast<Walk>(move);
        RoundTick(10);
    }
    EXPECT_EQ(g().orc.driveRight, 1.0);
    EXPECT_EQ(g().orc.driveLeft, 1.0);
    EXPECT_EQ(g().orc.speed, 5.0);
    EXPECT_EQ(X(), 100.0f);
}

TEST_F(InertiaTest, DrivesTopOutNear8Point1AndRestNearMinus0Point1) {
    FullDriveRight();
    EXPECT_NEAR(g().orc.driveRight, 8.1, 1e-9);
    EXPECT_NEAR(g().orc.driveLeft, -0.1, 1e-9);
    EXPECT_NEAR(g().orc.speed, 8.2, 1e-9);
    EXPECT_EQ(X(), 100.0f);  // walking steps belong to the movement tick
    g().orc.girth = 2.0;
    RoundTick();
    EXPECT_NEAR(g().orc.speed, 4.1, 1e-9);
}

TEST_F(InertiaTest, ReleasingDAtFullDriveSlidesAbout80RoundTicks) {
    FullDriveRight();
    Press(Action::WalkRight);
    Tick();  // a walking step sets the mouth
    Release(Action::WalkRight);
    Tick();  // stands: RightLeftMove 0
    const ScreenRect mouth = g().orc.mouth;
    const float x0 = X();
    int sliding = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = X();
        RoundTick();
        if (X() != before) ++sliding;
        EXPECT_GE(X(), before);
    }
    EXPECT_GE(sliding, 79);
    EXPECT_LE(sliding, 82);
    EXPECT_NEAR(X() - x0, 332.1, 0.5);  // 8.1 + 8.0 + ... + 0.1
    EXPECT_EQ(g().orc.mouth, mouth);    // the mouth stays where the key was let go
    EXPECT_NEAR(g().orc.driveRight, -0.1, 1e-9);
    EXPECT_NEAR(g().orc.driveLeft, -0.1, 1e-9);
}

TEST_F(InertiaTest, ReversingSkidsWhileAlreadyFacingTheNewWay) {
    FullDriveRight();
    Anchor(200, 414);
    Press(Action::WalkLeft);
    std::vector<float> xs;
    for (int i = 0; i < 100; ++i) {
        RoundTick();
        Tick();
        EXPECT_EQ(g().orc.facing, Facing::Left);
        xs.push_back(X());
    }
    // The first step still uses the Speed of the last round tick, 8.2 px to the left; then the
    // orc slides on to the right until the drives cross, and walks left.
    EXPECT_FLOAT_EQ(xs[0], 200.0f - 8.2f);

    const auto turn = std::max_element(xs.begin(), xs.end()) - xs.begin();
    EXPECT_GE(turn, 38);
    EXPECT_LE(turn, 42);
    for (std::size_t i = 1; i < static_cast<std::size_t>(turn); ++i) EXPECT_GT(xs[i], xs[i - 1]);
    for (std::size_t i = turn + 2; i < xs.size(); ++i) EXPECT_LT(xs[i], xs[i - 1]);
    EXPECT_NEAR(g().orc.driveLeft, 8.1, 1e-9);
    EXPECT_NEAR(g().orc.driveRight, -0.1, 1e-9);
}

TEST_F(InertiaTest, CoastingIsFrozenInTheAirNeverDoubledAndBounded) {
    g().orc.driveRight = 5.0;
    g().orc.driveLeft = 1.0;
    g().orc.walk = Walk::Standing;
    g().orc.jump = JumpPhase::Airborne;
    g().buffs.doubleSpeed.level = 5.0;
    RoundTick(3);
    EXPECT_EQ(g().orc.driveRight, 5.0);
    EXPECT_EQ(g().orc.driveLeft, 1.0);
    EXPECT_EQ(X(), 112.0f);  // 4 px per round tick, once
    // Facing left, the same drives still move the orc right.
    FaceWalking(g().orc, Facing::Left);
    g().orc.walk = Walk::Standing;
    RoundTick();
    EXPECT_EQ(X(), 116.0f);
    Anchor(657, 414);
    RoundTick();
    EXPECT_EQ(X(), 657.0f);
}

TEST_F(InertiaTest, AWalkingJumpKeepsItsTakeOffSpeed) {
    FaceWalking(g().orc, Facing::Right);
    RoundTick(10);
    const double speed = g().orc.speed;
    g().orc.jump = JumpPhase::Airborne;
    RoundTick(10);
    EXPECT_EQ(g().orc.speed, speed);
    EXPECT_NEAR(g().orc.driveRight, 2.0, 1e-9);
}

// ---- The body ------------------------------------------------------------------------------

TEST_F(OrcTest, BodyIsPlacedAroundTheAnchorWithTheBob) {
    struct Case {
        bool faceLeft;
        float leftHandX, rightHandX;
    };
    for (const Case& c : {Case{false, 365, 289}, Case{true, 310, 235}}) {
        if (c.faceLeft)
            FaceWalking(g().orc, Facing::Left);
        else
            FaceWalking(g().orc, Facing::Right);
        g().orc.walk = Walk::Standing;
        Anchor(300, 414);
        g().orc.walkFrame = 3;
        UpdateBody(g().orc);
        EXPECT_EQ(g().orc.head.x, 300.0f);
        EXPECT_EQ(g().orc.head.y, 231.0f);
        EXPECT_EQ(g().orc.chest.x, 300.0f);
        EXPECT_EQ(g().orc.chest.y, 306.0f);
        EXPECT_EQ(g().orc.leftHand.x, c.leftHandX);
        EXPECT_EQ(g().orc.leftHand.y, 298.0f);
        EXPECT_EQ(g().orc.rightHand.x, c.rightHandX);
        EXPECT_EQ(g().orc.rightHand.y, 298.0f);
        EXPECT_EQ(g().orc.feet.x, 300.0f);  // the feet do not bob
        EXPECT_EQ(g().orc.feet.y, 414.0f);
    }
}

TEST_F(OrcTest, PoseShowsTheFramesOfFacingAndWalkCycle) {
    struct Case {
        int move, last, animI;
        int facing, frame;
    };
    const Case cases[] = {
        {0, 2, 3, 2, 2},  // standing left: frame 2 whatever the cycle
        {0, 1, 1, 1, 2},  //
        {1, 1, 3, 1, 3},  // walking right
        {2, 2, 1, 2, 1},  // walking left
        {1, 1, 0, 1, 2},  // no walk-cycle tick yet: the standing frame
    };
    for (const Case& c : cases) {
        g().orc.walk = static_cast<Walk>(c.move);
        g().orc.facing = static_cast<Facing>(c.last);
        g().orc.walkFrame = c.animI;
        UpdateBody(g().orc);
        EXPECT_EQ(FrameOf(g().orc.head, 1, c.facing), 1);
        EXPECT_EQ(FrameOf(g().orc.feet, 3, c.facing), c.frame) << c.move << c.last << c.animI;
        EXPECT_EQ(FrameOf(g().orc.leftHand, 4, c.facing), c.frame) << c.move << c.last << c.animI;
        EXPECT_EQ(FrameOf(g().orc.rightHand, 5, c.facing), c.frame) << c.move << c.last << c.animI;
    }
}

TEST_F(OrcTest, TorsoFollowsTheIntegerPartOfTheGirth) {
    const std::pair<double, int> cases[] = {{1.0, 1}, {1.5, 1}, {2.0, 2},
                                            {3.5, 3}, {4.5, 4}, {5.0, 5}};
    for (int facing : {1, 2}) {
        g().orc.facing = static_cast<Facing>(facing);
        for (auto [fatty, frame] : cases) {
            g().orc.girth = fatty;
            UpdateBody(g().orc);
            EXPECT_EQ(FrameOf(g().orc.chest, 2, facing), frame) << fatty;
        }
    }
}

TEST_F(OrcTest, WalkCyclePingPongsOverThreeFrames) {
    ASSERT_EQ(g().orc.walkFrame, 0);
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        StepWalkCycle(g().orc);
        seen.push_back(g().orc.walkFrame);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 1}));
}

// Head frames after each step of a script: 'T' a chewing tick, 'C' a catch.
TEST_F(OrcTest, ChewingRunsTwoThreeTwoThenBackToOne) {
    struct Case {
        const char* script;
        std::vector<int> heads;
    };
    const Case cases[] = {
        {"TCTTTT", {1, 2, 3, 2, 1, 1}},                  // a catch from rest
        {"TCCTTTT", {1, 2, 2, 3, 2, 1, 1}},              // two catches before one tick: one chew
        {"TCTCTTT", {1, 2, 3, 3, 2, 1, 1}},              // the second catch does not restart it
        {"TCTTTCTTTT", {1, 2, 3, 2, 1, 1, 2, 3, 2, 1}},  // caught in the gap after a chew
    };
    for (const Case& c : cases) {
        g().orc.eating = false;
        std::vector<int> heads;
        for (const char* p = c.script; *p; ++p) {
            if (*p == 'C') g().orc.eating = true;  // what a catch does to the chewing
            if (*p == 'T') ChewingTick(g().orc);
            UpdateBody(g().orc);
            heads.push_back(FrameOf(g().orc.head, 1, 1));
        }
        EXPECT_EQ(heads, c.heads) << c.script;
        EXPECT_FALSE(g().orc.eating) << c.script;
    }
}

TEST_F(OrcTest, ACatchBeforeTheFirstChewingTickShowsTheFirstChewingFrame) {
    ASSERT_EQ(g().orc.chewFrame, 0);  // no chewing tick yet: no head picture has that number
    g().orc.eating = true;
    UpdateBody(g().orc);
    EXPECT_EQ(FrameOf(g().orc.head, 1, 1), 2);
}

// ---- On the game's own clock ---------------------------------------------------------------

TEST(OrcClock, WalksOneStepPerMovementTickAndCyclesItsFeet) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    t.g().round.phase = Phase::Round;
    t.KeyDown(10, Action::WalkRight);
    t.KeyUp(1010, Action::WalkRight);
    std::vector<int> feet;
    // Sampled half-way between walk-cycle ticks, after a movement tick has shown the frame.
    for (int ms = 150; ms <= 950; ms += 100) {
        t.RunUntil(ms);
        for (int k = 1; k <= 3; ++k)
            if (t.g().orc.feet.frame == OrcFrame{3, 1, k}) feet.push_back(k);
    }
    t.RunUntil(1100);
    // The movement tick comes 64 times a second: ticks 1..64 of the first second saw D.
    EXPECT_EQ(t.g().orc.feet.x, 102.0f + 64 * 5.0f);
    EXPECT_EQ(t.g().orc.walk, Walk::Standing);
    EXPECT_EQ(feet, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 1}));
}

TEST(OrcClock, ATapBetweenTwoPollsJumps) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    t.g().round.phase = Phase::Round;
    t.KeyDown(20, Action::Jump);  // polls at 15.625 and 31.25 ms
    t.KeyUp(22, Action::Jump);
    t.RunUntil(32);
    EXPECT_EQ(t.g().orc.jump, JumpPhase::Airborne);
    EXPECT_FLOAT_EQ(t.g().orc.feet.y, 414.0f - 7.4f);
}

}  // namespace

TEST(Orc, SameOrcTellsEveryFieldApartBitForBit) {
    Orc base;
    SetUpOrc(base);
    base.speed = 0.0;
    base.driveLeft = std::numeric_limits<double>::quiet_NaN();
    Orc copy = base;
    EXPECT_TRUE(SameOrc(base, copy));  // a NaN is the same as itself
    using Change = void (*)(Orc&);
    const Change changes[] = {
        [](Orc& o) { o.speed = -0.0; },  // equal to 0.0, not the same bits
        [](Orc& o) { o.driveRight += 0.1; },
        [](Orc& o) { o.driveLeft = 0.0; },
        [](Orc& o) { o.walk = Walk::Left; },
        [](Orc& o) { o.facing = Facing::Left; },
        [](Orc& o) { o.jump = JumpPhase::Charging; },
        [](Orc& o) { o.riseSpeed = 3.7; },
        [](Orc& o) { o.girth = 1.5; },
        [](Orc& o) { ++o.leftHandX; },
        [](Orc& o) { ++o.rightHandX; },
        [](Orc& o) { ++o.headY; },
        [](Orc& o) { ++o.chestY; },
        [](Orc& o) { ++o.leftHandY; },
        [](Orc& o) { ++o.rightHandY; },
        [](Orc& o) { ++o.walkFrame; },
        [](Orc& o) { ++o.walkFrameFalling; },
        [](Orc& o) { ++o.chewCount; },
        [](Orc& o) { ++o.chewCountFalling; },
        [](Orc& o) { ++o.chewFrame; },
        [](Orc& o) { o.eating = true; },
        [](Orc& o) { ++o.mouth.bottom; },
        [](Orc& o) { o.feet.x = std::nextafter(o.feet.x, 1000.0f); },
        [](Orc& o) { o.head.y += 1; },
        [](Orc& o) { ++o.chest.frame.frame; },
        [](Orc& o) { o.leftHand.x = -o.leftHand.x; },
        [](Orc& o) { ++o.rightHand.frame.facing; },
        [](Orc& o) { o.frontHand = FrontHand::Left; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        Orc changed = base;
        changes[i](changed);
        EXPECT_FALSE(SameOrc(base, changed)) << "change " << i;
    }
}
