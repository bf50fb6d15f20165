#include "game/Startup.h"

#include <iostream>

#include "appinfo/GameInfo.h"
#include "game/Game.h"
#include "game/Pause.h"
#include "game/Sounds.h"
#include "game/Travel.h"
#include "game/View.h"
#include "menu/Menu.h"
#include "toolkit/Files.h"

namespace {

// A plate's or button's picture, stretched over the whole rectangle.
void LoadFill(Game& g, tk::Rect* r, const std::string& file) {
    r->LoadFillPicture(tk::AssetPath(g.folder, file));
    r->SetFill(tk::FillKind::Picture);
}

void LoadTexts(Game& g) {
    g.texts = Texts(g.language, LoadCatalogue(g.localeFolder, g.language, std::cerr));
}

// The window's texts and the menu's pictures in the language of g.texts.
void ShowLanguage(Game& g) {
    GameWindow& w = g.window;
    ShowTexts(w, g.texts);
    for (auto [button, which] : {std::pair{w.newGameButton, MenuButton::NewGame},
                                 std::pair{w.exitButton, MenuButton::Exit},
                                 std::pair{w.recordsButton, MenuButton::Records},
                                 std::pair{w.optionsButton, MenuButton::Options},
                                 std::pair{w.helpButton, MenuButton::Help}}) {
        ShowButtonHot(*button, g.folder, g.texts, which, false);
        button->SetFill(tk::FillKind::Picture);
    }
}

}  // namespace

void UseLanguage(Game& g, Language language) {
    g.language = language;
    LoadTexts(g);
    ShowLanguage(g);
}

void StartUp(Game& g) {
    GameWindow& w = g.window;
    LoadTexts(g);  // first: a start-up that fails says so in the player's language
    StartUpModel(g);
    if (g.folder.empty()) g.folder = tk::ExecutableFolder();
    LoadHighScores(g.records, g.folder, g.installed);
    FillList(g.records, *w.recordsList, 0);
    StartMusic(g);

    ShowTexts(w, g.texts);
    LoadFill(g, w.newGameButton, g.texts.ButtonPicture(MenuButton::NewGame, false));
    LoadFill(g, w.exitButton, g.texts.ButtonPicture(MenuButton::Exit, false));
    LoadFill(g, w.scorePlate, "GUI\\Flag.png");
    LoadFill(g, w.timePlate, "GUI\\Flag1.png");
    LoadFill(g, w.recordsButton, g.texts.ButtonPicture(MenuButton::Records, false));
    LoadFill(g, w.optionsButton, g.texts.ButtonPicture(MenuButton::Options, false));
    LoadFill(g, w.helpButton, g.texts.ButtonPicture(MenuButton::Help, false));
    LoadItemPictures(g.pictures.items, g.folder);
    LoadOrcPictures(g.pictures.orc, g.folder);
    LoadSoundEffects(*w.effects, g.folder);  // a missing effect is silent, not an error
    // Only now that nothing can stop the start-up: a failed one leaves no Records.dat behind.
    MarkHighScoresFile(g.records, g.folder);

    g.clocks.movementTick.SetEnabled(true);
    ApplySoundSettings(g);  // the player's volume over the game's own
    g.app.Pads().SetDeadZone(g.settings.padDeadZone);
    g.app.GetPlatform().SetKeyBindings(tk::KeyBindings(GameInfo().controls, g.settings.keys));
    ShowModel(g);
}
