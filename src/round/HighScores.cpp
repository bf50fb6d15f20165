#include "round/HighScores.h"

#include "scene/Game.h"
#include "toolkit/Files.h"

void LoadRecords(Game&) {}
void RoundEndRecords(Game&) {}
void BuildList(Game&, std::int32_t) {}
std::string GetUserFromWindows() {
    return tk::UserName();
}
