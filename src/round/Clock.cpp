#include "round/Clock.h"

#include <string>

#include "orc/Movement.h"
#include "round/HighScores.h"
#include "scene/Game.h"

void MenuTimer(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    if (s.Pause == 0) {
        // Slow time holds the clock and the bonus countdown, not the rising difficulty.
        if (!(s.Buff1 > 0.0)) {
            s.gameTime -= 1;
            s.BonusChance -= 1;
        }
        if (s.FallingSpeed < 150) {
            s.FallingSpeed = 300;
            s.NumOfFall += 1;
        }
        s.FallingSpeed -= 1;
    }
    f.Time->SetText("Время : " + std::to_string(s.gameTime) + " сек.");
    f.Score->SetText("Счет : " + std::to_string(s.Scoree) + " Очков");
    if (s.gameTime < 1) EndRound(g);
}

void EndRound(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    // 1. Every buff off.
    s.Buff1 = s.Buff3 = s.Buff4 = s.Buff5 = s.Buff6 = -0.1;
    // 2. The clock and the round tick stop.
    f.Menu->SetEnabled(false);
    f.Timer1->SetEnabled(false);
    // 3. The items in flight go; each fade effect is a child of its picture and goes with it.
    for (std::int32_t i = 1; i <= s.MuchFruits; ++i) {
        Fruits& it = s.FallingItems[static_cast<std::size_t>(i)];
        tk::Image* im = it.ImageL;
        it.ImageL = nullptr;
        delete im;
        it.Fade = nullptr;  // destroyed with the picture; never read again
    }
    // 4. The floating tags go.
    for (std::int32_t i = 1; i <= s.MuchLables; ++i) {
        Lables& t = s.Tags[static_cast<std::size_t>(i)];
        tk::Label* l = t.Text;
        t.Text = nullptr;
        delete l;
    }
    // 5. Both lists keep their lengths; the next creation sizes them again.
    s.MuchFruits = 0;
    s.MuchLables = 0;
    // 6.-8. Back to the menu.
    f.Time->SetVisible(false);
    f.Score->SetVisible(false);
    f.NewGame->SetEnabled(true);
    f.NewGame->SetVisible(true);
    f.Exit->SetEnabled(true);
    f.Exit->SetVisible(true);
    f.Records->SetVisible(true);
    s.Pause = 1;
    // 9. The orc stands at the left, facing right; its height is left alone.
    f.FootIm->SetX(102.0f);
    StandRightPreset(g);
    // 10. The arrow to the other location.
    if (s.Location == 1) f.ChangeLevelRight->SetVisible(true);
    if (s.Location == 2) f.ChangeLevelLeft->SetVisible(true);
    // 11. The high-score table: message, list, save.
    RoundEndRecords(g);
}
