#include "shell/Menu.h"

#include "scene/Game.h"

void NewGameClick(Game&) {}
void NewGameMouseEnter(Game&) {}
void NewGameMouseLeave(Game&) {}
void RecordsClick(Game&) {}
void RecordsMouseEnter(Game&) {}
void RecordsMouseLeave(Game&) {}
void ExitClick(Game& g) {
    g.app.Terminate();
}
void ExitMouseEnter(Game&) {}
void ExitMouseLeave(Game&) {}
