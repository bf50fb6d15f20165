#include "round/Clock.h"

#include "scene/Game.h"

void MenuTimer(Game&) {}
void EndRound(Game&) {}
