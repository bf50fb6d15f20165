#include "orc/Orc.h"
#include "toolkit/Files.h"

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

void LoadOrcPictures(Orc& orc, const std::string& folder) {
    for (auto& part : orc.pictures)
        for (auto& facing : part)
            for (auto& frame : facing) frame.Clear();
    // [part] -> file stems for each facing; frames count up from 1.
    struct Row {
        int part;
        int frames;
        const char* right;
        const char* left;
    };
    const Row rows[] = {{1, 3, "OrcRight\\Head", "OrcLeft\\Head"},
                        {2, 5, "OrcRight\\Torso", "OrcLeft\\Torso"},
                        {3, 3, "OrcRight\\Foot", "OrcLeft\\Foot"},
                        {4, 3, "OrcRight\\HandRight", "OrcLeft\\HandLeft"},
                        {5, 3, "OrcRight\\HandLeft", "OrcLeft\\HandRight"}};
    for (const Row& r : rows) {
        for (int facing = 1; facing <= 2; ++facing) {
            for (int k = 1; k <= r.frames; ++k) {
                std::string rel =
                    std::string(facing == 1 ? r.right : r.left) + std::to_string(k) + ".png";
                orc.pictures[r.part][facing][k].LoadFromFile(tk::AssetPath(folder, rel));
            }
        }
    }
}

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

void UpdateBody(Orc& orc, OrcControls& body) {
    const auto& pic = orc.pictures;
    // Pose. Feet and hands walk through frames 1..3; frame 2 is also the standing pose. Before
    // the first walk-cycle tick the frame is still 0, which has no picture: a walking pose then
    // shows frame 2, the standing frame, so no part of the body goes blank.
    if (orc.walk != Walk::Standing) {
        const int facing = FacingIndex(orc.walk);
        const int k = FrameOr(orc.walkFrame, 2);
        body.head->SetPicture(pic[1][facing][1]);
        body.feet->SetPicture(pic[3][facing][k]);
        body.leftHand->SetPicture(pic[4][facing][k]);
        body.rightHand->SetPicture(pic[5][facing][k]);
    } else {
        const int facing = FacingIndex(orc.facing);
        body.head->SetPicture(pic[1][facing][1]);
        body.feet->SetPicture(pic[3][facing][2]);
        body.leftHand->SetPicture(pic[4][facing][2]);
        body.rightHand->SetPicture(pic[5][facing][2]);
    }
    // The chewing head (frame 2 or 3 while a chew runs; 2, the first chewing frame, covers a
    // catch made before the chewing tick ever ran).
    if (orc.eating)
        body.head->SetPicture(pic[1][FacingIndex(orc.facing)][FrameOr(orc.chewFrame, 2)]);
    // Torso by girth class: the whole part of the girth, 1.0..1.5 -> 1, ..., 5.0 -> 5.
    int t = static_cast<int>(orc.girth);
    if (t < 1) t = 1;
    if (t > 5) t = 5;
    body.chest->SetPicture(pic[2][FacingIndex(orc.facing)][t]);

    // Placement around the anchor; everything but the feet bobs up 2 px per walk frame.
    const double ax = body.feet->X();
    const double ay = body.feet->Y();
    const std::int32_t bob = 2 * orc.walkFrame;
    body.head->SetY(static_cast<float>(ay - orc.headY - bob));
    body.head->SetX(static_cast<float>(ax));
    body.chest->SetX(static_cast<float>(ax));
    body.chest->SetY(static_cast<float>(ay - orc.chestY - bob));
    body.leftHand->SetX(static_cast<float>(ax - orc.leftHandX));
    body.leftHand->SetY(static_cast<float>(ay - orc.leftHandY - bob));
    body.rightHand->SetX(static_cast<float>(ax - orc.rightHandX));
    body.rightHand->SetY(static_cast<float>(ay - orc.rightHandY - bob));
}
