#include "items/Catching.h"

#include "scene/Game.h"

bool Result(const TRect&, const TRect&) {
    return false;
}
bool CatchTest(Game&, std::int32_t) {
    return false;
}
void EatFruit(Game&, std::int32_t) {}
