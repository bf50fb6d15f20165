/*
 * Brings the game to its state before the first round. Start values and the game folder come
 * first, because the picture paths are built from that folder; records, music and pictures follow,
 * and the movement timer starts last, once what it moves is ready.
 */
#include "shell/Startup.h"

#include "orc/Rig.h"
#include "round/HighScores.h"
#include "round/Locations.h"
#include "scene/Game.h"
#include "toolkit/Files.h"

namespace {

// Item pictures by type.
struct ItemFile {
    int slot;
    const char* file;
};
// The slot is the item type and indexes FruitBMPs directly, so it must stay within 1 to 200. Types
// without a row, such as 17 to 49, keep an empty picture.
constexpr ItemFile kItemFiles[] = {
    {1, "Food\\Apple1.png"},           {2, "Food\\Apple2.png"},      {3, "Food\\Apple3.png"},
    {4, "Food\\Banana1.png"},          {5, "Food\\Banana2.png"},     {6, "Food\\Banana3.png"},
    {7, "Food\\WaterMelon1.png"},      {8, "Food\\WaterMelon2.png"}, {9, "Food\\WaterMelon3.png"},
    {10, "Food\\Carrot1.png"},         {11, "Food\\Carrot2.png"},    {12, "Food\\Meat1.png"},
    {13, "Food\\Meat2.png"},           {14, "Food\\Meat3.png"},      {15, "Food\\NoEat1.png"},
    {16, "Food\\NoEat2.png"},          {50, "Bonuses\\Time.png"},    {51, "Bonuses\\Clock.png"},
    {52, "Bonuses\\FruitsToTime.png"}, {53, "Bonuses\\Speed.png"},   {54, "Bonuses\\Magnet.png"},
    {55, "Bonuses\\Sponge.png"},
};

void LoadFill(Game& g, tk::Rect* r, const char* file) {
    r->LoadFillPicture(tk::AssetPath(g.st.Path, file));
    r->SetFill(tk::FillKind::Picture);  // stretched over the whole rectangle
}

}  // namespace

void FormCreate(Game& g) {
    GameState& s = g.st;
    s.Location = 1;
    s.gameTime = 120;
    // A folder set beforehand is kept; otherwise the program's own folder is used.
    if (s.Path.empty()) s.Path = tk::ExecutableFolder();
    LoadRecords(g);
    StartMusic(g);
    s.FallingSpeed = 300;
    s.FallingCurrent = 300;
    s.NumOfFall = 2;
    // No round runs until NewGameClick sets this to 0.
    s.Pause = 1;
    s.Speed = 5.0;
    s.Y_Chest = 102;
    s.Y_Head = 177;
    s.Y_LeftH = 110;
    s.Y_RightH = 110;
    s.Fatty = 1.0;
    s.RightLeftLast = 1;
    // A buff counts as running at level 0, so off has to be below zero.
    s.Buff1 = s.Buff3 = s.Buff4 = s.Buff5 = s.Buff6 = -1.0;

    LoadFill(g, g.form.NewGame, "GUI\\NewGame1.png");
    LoadFill(g, g.form.Exit, "GUI\\Exit1.png");
    LoadFill(g, g.form.ScoreRec, "GUI\\Flag.png");
    LoadFill(g, g.form.TimeRec, "GUI\\Flag1.png");
    LoadFill(g, g.form.Records, "GUI\\Records1.png");

    for (auto& b : s.FruitBMPs) b.Clear();  // 200 empty pictures
    for (const ItemFile& f : kItemFiles) {
        s.FruitBMPs[static_cast<std::size_t>(f.slot)].LoadFromFile(tk::AssetPath(s.Path, f.file));
    }

    LoadOrcPictures(g);

    s.X_RightH = 11;
    s.X_LeftH = -65;
    g.form.MoveTimer->SetEnabled(true);
}
