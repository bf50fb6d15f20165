#include "items/Bonuses.h"

#include "scene/Game.h"

namespace {

// Styles a bonus tag: a yellow to orange colour from two draws, size 30, bold.
void StyleBonusTag(Game& g, Lables& tag, const char* text) {
    GameState& s = g.st;
    const std::int32_t r = s.Rng.Range(200, 254);
    const std::int32_t gr = s.Rng.Range(200, 254);
    tag.R = r;
    tag.G = gr;
    tag.B = 0;
    tk::Label* l = tag.Text;
    l->SetFontColor(tk::Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(gr), 0, 255});
    l->SetFontFamily("Comic Sans MS");
    l->SetFontSize(30);
    l->SetBold(true);
    l->SetText(text);
}

}  // namespace

void BonusCatch(Game& g, std::int32_t i) {
    GameState& s = g.st;
    const std::int32_t type = s.FallingItems[static_cast<std::size_t>(i)].types;
    Lables& tag = s.Tags[static_cast<std::size_t>(s.MuchLables)];
    // A level is set to 10.0 whatever it held: a second catch restarts its buff.
    if (type == 51) {
        s.gameTime += 10;
        StyleBonusTag(g, tag, "+10 секунд!");
    } else if (type == 50) {
        s.Buff1 = 10.0;
        StyleBonusTag(g, tag, "Замедление времени!");
    } else if (type == 52) {
        s.Buff3 = 10.0;
        StyleBonusTag(g, tag, "Время вместо очков!");
    } else if (type == 53) {
        s.Buff4 = 10.0;
        StyleBonusTag(g, tag, "Ускорение!");
    } else if (type == 54) {
        s.Buff5 = 10.0;
        StyleBonusTag(g, tag, "Магнит!");
    } else if (type == 55) {
        s.Buff6 = 10.0;
        StyleBonusTag(g, tag, "Губка!");
    }
}

void DrainBuffs(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    // 0.1 per animation tick (100 ms). From 10.0 the level stays above 0 for 100 ticks (a tiny
    // remainder is left after the 100th) and is about -0.1 after the 101st, where it rests.
    for (double* level : {&s.Buff1, &s.Buff3, &s.Buff4, &s.Buff5, &s.Buff6}) {
        if (*level > 0) *level = *level - 0.1;
    }
    // The gauges rise 8 px per second of buff above the bottom edge.
    f.SlowBuff->SetY(static_cast<float>(600 - 8 * s.Buff1));
    f.InvertBuff->SetY(static_cast<float>(600 - 8 * s.Buff3));
    f.SpeedBuff->SetY(static_cast<float>(600 - 8 * s.Buff4));
    f.magnetBuff->SetY(static_cast<float>(600 - 8 * s.Buff5));
    f.SpongeBuff->SetY(static_cast<float>(600 - 8 * s.Buff6));
}
