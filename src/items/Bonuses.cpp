#include "items/Bonuses.h"

#include "scene/Game.h"

void BonusCatch(Game&, std::int32_t) {}
void DrainBuffs(Game&) {}
