#include "game/Startup.h"

#include "game/Game.h"
#include "game/Pause.h"
#include "game/Sounds.h"
#include "toolkit/Files.h"

namespace {

// A plate's or button's picture, stretched over the whole rectangle.
void LoadFill(Game& g, tk::Rect* r, const char* file) {
    r->LoadFillPicture(tk::AssetPath(g.folder, file));
    r->SetFill(tk::FillKind::Picture);
}

}  // namespace

void StartUp(Game& g) {
    GameWindow& w = g.window;
    g.locations.current = Location::Meadow;
    g.round.secondsLeft = 120;
    if (g.folder.empty()) g.folder = tk::ExecutableFolder();
    LoadHighScores(g.records, g.folder, *w.recordsList, g.installed);
    StartMusic(w, g.folder);
    g.items.waveInterval = 300;
    g.items.ticksToWave = 300;
    g.items.perWave = 2;
    g.round.phase = Phase::Menu;
    SetUpOrc(g.orc);
    g.buffs.SetAll(-1.0);

    LoadFill(g, w.newGameButton, "GUI\\NewGame1.png");
    LoadFill(g, w.exitButton, "GUI\\Exit1.png");
    LoadFill(g, w.scorePlate, "GUI\\Flag.png");
    LoadFill(g, w.timePlate, "GUI\\Flag1.png");
    LoadFill(g, w.recordsButton, "GUI\\Records1.png");
    LoadItemPictures(g.items, g.folder);
    LoadOrcPictures(g.orc, g.folder);
    LoadSoundEffects(*w.effects, g.folder);  // a missing effect is silent, not an error
    // Only now that nothing can stop the start-up: a failed one leaves no Records.dat behind.
    MarkHighScoresFile(g.records, g.folder);

    w.movementTick->SetEnabled(true);
    ApplySoundSettings(g);  // the player's volume over the game's own
    g.app.Pads().SetDeadZone(g.settings.padDeadZone);
}
