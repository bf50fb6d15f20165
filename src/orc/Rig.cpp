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

void UpdateBody(Game&) {}

void AnimTimerTimer(Game& g) {
    DrainBuffs(g);
}

void AmAmTimerTimer(Game&) {}
