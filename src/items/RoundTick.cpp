#include "items/RoundTick.h"

#include "scene/Game.h"

void Timer1Timer(Game&) {}
void SpawnFruit(Game&) {}
bool MoveFruit(Game&, std::int32_t) {
    return false;
}
void RemoveFruit(Game&, std::int32_t) {}
