#include "shell/Menu.h"

#include "scene/Game.h"
#include "toolkit/Files.h"

namespace {

// Reads a button picture from the game folder into the button's fill. A file that cannot be
// opened raises tk::Error naming it, before the fill is touched, so the old picture stays.
void LoadButtonPicture(Game& g, tk::Rect* button, const char* file) {
    button->LoadFillPicture(tk::AssetPath(g.st.Path, file));
}

}  // namespace

// Starts a round. BonusChance is the round's first random draw; every later draw of the round
// follows from it, so the steps keep this order.
void NewGameClick(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    f.ChangeLevelLeft->SetVisible(false);
    f.ChangeLevelRight->SetVisible(false);
    // The previous round end destroyed every item and tag already.
    s.MuchFruits = 0;
    s.MuchLables = 0;
    f.Menu->SetEnabled(true);
    f.Score->SetVisible(true);
    f.Scroll->SetVisible(false);
    f.Time->SetVisible(true);
    f.Score->SetText("Счет : 0 Очков");
    s.Scoree = 0;
    s.Pause = 0;
    s.Fatty = 1.0;
    s.BonusChance = s.Rng.Range(10, 14);
    s.SpeedR = 1.0;
    s.SpeedL = 1.0;
    s.Speed = 5.0;
    s.gameTime = 120;
    s.FallingCurrent = 300;
    f.NewGame->SetEnabled(false);
    f.NewGame->SetVisible(false);
    f.Exit->SetVisible(false);
    f.Records->SetVisible(false);
    f.FootIm->SetX(300.0f);  // the orc starts every round at x 300; its height stays
    s.NumOfFall = 2;
    s.FallingSpeed = s.FallingCurrent;
    f.Timer1->SetEnabled(true);
}

void NewGameMouseEnter(Game& g) {
    LoadButtonPicture(g, g.form.NewGame, "GUI\\NewGame2.png");
}
void NewGameMouseLeave(Game& g) {
    LoadButtonPicture(g, g.form.NewGame, "GUI\\NewGame1.png");
}

// Shows or hides the parchment with the high-score list.
void RecordsClick(Game& g) {
    g.form.Scroll->SetVisible(!g.form.Scroll->Visible());
}
void RecordsMouseEnter(Game& g) {
    LoadButtonPicture(g, g.form.Records, "GUI\\Records2.png");
}
void RecordsMouseLeave(Game& g) {
    LoadButtonPicture(g, g.form.Records, "GUI\\Records1.png");
}

// Ends the program after this event: no question, nothing written.
void ExitClick(Game& g) {
    g.app.Terminate();
}
void ExitMouseEnter(Game& g) {
    LoadButtonPicture(g, g.form.Exit, "GUI\\Exit2.png");
}
void ExitMouseLeave(Game& g) {
    LoadButtonPicture(g, g.form.Exit, "GUI\\Exit1.png");
}
