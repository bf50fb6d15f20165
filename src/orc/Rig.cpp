#include "orc/Rig.h"

#include <string>

#include "items/Bonuses.h"
#include "scene/Game.h"
#include "toolkit/Files.h"

void LoadOrcPictures(Game& g) {
    GameState& s = g.st;
    for (auto& part : s.OrcImg)
        for (auto& facing : part)
            for (auto& frame : facing) frame.Clear();  // 100 empty pictures (plus unused index 0)
    // [part][facing] -> file stem; frames count up from 1.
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
                s.OrcImg[r.part][facing][k].LoadFromFile(tk::AssetPath(s.Path, rel));
            }
        }
    }
}

namespace {

// A frame index that exists in the table (1..10); anything else falls back to `fallback`.
int FrameOr(std::int32_t k, int fallback) {
    return (k >= 1 && k <= 10) ? k : fallback;
}

// A facing index that exists in the table (1 right, 2 left); anything else reads as right.
int FacingOf(std::int32_t f) {
    return f == 2 ? 2 : 1;
}

}  // namespace

void UpdateBody(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;

    // Pose. Feet and hands walk through frames 1..3; frame 2 is also the standing pose.
    // Before the first walk-cycle tick Anim_i is still 0, which has no picture: a walking
    // pose then shows frame 2, the standing frame, so no part of the body goes blank.
    if (s.RightLeftMove != 0) {
        int facing = FacingOf(s.RightLeftMove);
        int k = FrameOr(s.Anim_i, 2);
        f.HeadIm->SetPicture(s.OrcImg[1][facing][1]);
        f.FootIm->SetPicture(s.OrcImg[3][facing][k]);
        f.LeftIm->SetPicture(s.OrcImg[4][facing][k]);
        f.RightIm->SetPicture(s.OrcImg[5][facing][k]);
    } else {
        int facing = FacingOf(s.RightLeftLast);
        f.HeadIm->SetPicture(s.OrcImg[1][facing][1]);
        f.FootIm->SetPicture(s.OrcImg[3][facing][2]);
        f.LeftIm->SetPicture(s.OrcImg[4][facing][2]);
        f.RightIm->SetPicture(s.OrcImg[5][facing][2]);
    }
    // Chewing head (ORCEAT is 2 or 3 while a chew runs; 2, the first chewing frame, covers a
    // catch made before the chewing counter ever ticked).
    if (s.Eating)
        f.HeadIm->SetPicture(s.OrcImg[1][FacingOf(s.RightLeftLast)][FrameOr(s.ORCEAT, 2)]);
    // Torso by girth class: the integer part of Fatty, 1.0..1.5 -> 1, ..., 5.0 -> 5.
    int t = static_cast<int>(s.Fatty);
    if (t < 1) t = 1;
    if (t > 5) t = 5;
    f.ChestIm->SetPicture(s.OrcImg[2][FacingOf(s.RightLeftLast)][t]);

    // Placement around the anchor; everything but the feet bobs up by 2 px per walk frame.
    const double ax = f.FootIm->X();
    const double ay = f.FootIm->Y();
    const std::int32_t bob = 2 * s.Anim_i;
    f.HeadIm->SetY(static_cast<float>(ay - s.Y_Head - bob));
    f.HeadIm->SetX(static_cast<float>(ax));
    f.ChestIm->SetX(static_cast<float>(ax));
    f.ChestIm->SetY(static_cast<float>(ay - s.Y_Chest - bob));
    f.LeftIm->SetX(static_cast<float>(ax - s.X_LeftH));
    f.LeftIm->SetY(static_cast<float>(ay - s.Y_LeftH - bob));
    f.RightIm->SetX(static_cast<float>(ax - s.X_RightH));
    f.RightIm->SetY(static_cast<float>(ay - s.Y_RightH - bob));
}

void AnimTimerTimer(Game& g) {
    GameState& s = g.st;
    // Walk cycle: ping-pong 1, 2, 3, 2, 1, ... one frame per 100 ms, running all the time.
    if (s.Anim_i > 2) s.Anim_j = 1;
    if (s.Anim_i < 2) s.Anim_j = 0;
    if (s.Anim_j == 0) s.Anim_i = s.Anim_i + 1;
    if (s.Anim_j == 1) s.Anim_i = s.Anim_i - 1;

    DrainBuffs(g);
}

void AmAmTimerTimer(Game& g) {
    GameState& s = g.st;
    if (!s.Eating) {
        s.Anim_i2 = 2;
        s.ORCEAT = 2;
        s.Anim_j2 = 0;
        return;
    }
    // One chew: head 2, 3, 2, and the counter reaching 1 ends it. A catch during a chew does
    // not restart it.
    if (s.Anim_i2 > 2) s.Anim_j2 = 1;
    if (s.Anim_i2 < 2) s.Anim_j2 = 0;
    if (s.Anim_j2 == 0) s.Anim_i2 = s.Anim_i2 + 1;
    if (s.Anim_j2 == 1) s.Anim_i2 = s.Anim_i2 - 1;
    s.ORCEAT = s.Anim_i2;
    if (s.ORCEAT == 1) s.Eating = false;
}
