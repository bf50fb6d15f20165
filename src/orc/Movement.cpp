#include "orc/Movement.h"

#include "orc/Rig.h"
#include "scene/Game.h"

void MoveTimerTimer(Game& g) {
    g.form.BeginUpdate();
    UpdateBody(g);
    g.form.EndUpdate();
}
void Location2Inertia(Game&) {}
void WalkLeftPreset(Game&) {}
void WalkRightPreset(Game&) {}
