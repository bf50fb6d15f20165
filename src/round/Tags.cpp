#include "round/Tags.h"

#include "scene/Game.h"

void CreateTag(Game&, std::int32_t) {}
void UpdateTags(Game&) {}
void RemoveTag(Game&, std::int32_t) {}
