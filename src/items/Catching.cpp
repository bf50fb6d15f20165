#include "items/Catching.h"

#include <string>

#include "items/Bonuses.h"
#include "items/RoundTick.h"
#include "round/Tags.h"
#include "scene/Game.h"
#include "state/Rounding.h"

namespace {

// Half the side of the catch square round an item's centre, in pixels.
constexpr std::int32_t kCatchHalf = 10;

bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Food category of an item type. Rubbish (15, 16) and bonuses (50..55) are no food and carry
// category 0, the "nothing eaten yet" value: such a catch breaks a running combo, and since no
// food has category 0 the next food catch starts a fresh combo ("+1" / "+2"). A non-food catch
// cannot extend a food combo, and catching rubbish on purpose cannot keep one alive.
std::int32_t Category(std::int32_t types) {
    if (types >= 1 && types <= 3) return 1;    // apple
    if (types >= 4 && types <= 6) return 2;    // banana
    if (types >= 7 && types <= 9) return 3;    // watermelon
    if (types >= 10 && types <= 11) return 4;  // carrot
    if (types >= 12 && types <= 14) return 5;  // meat
    return 0;
}

// The caller's half of a new tag: colour channels, font and text. The label sizes itself.
void StyleTag(Game& g, std::int32_t r, std::int32_t gr, std::int32_t b, float size,
              const std::string& text) {
    Lables& t = g.st.Tags[static_cast<std::size_t>(g.st.MuchLables)];
    t.R = r;
    t.G = gr;
    t.B = b;
    t.Text->SetFontColor(tk::Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(gr),
                                   static_cast<std::uint8_t>(b), 255});
    tk::FontSpec font = t.Text->Font();
    font.family = "Comic Sans MS";
    font.size = size;
    font.bold = true;
    t.Text->SetFont(font);
    t.Text->SetText(text);
}

// "+1" for a single catch, "+<gain> КОМБО X<n>!" within a combo (the X is Latin).
std::string GainText(std::int32_t gain, std::int32_t row) {
    if (row == 0) return "+" + std::to_string(gain);
    return "+" + std::to_string(gain) + " КОМБО X" + std::to_string(row + 1) + "!";
}

}  // namespace

// Touch test: true when the rectangles overlap or share an edge or a corner. The union is R1
// grown by R2 only where R2 is not empty; the sizes are summed in 64 bits so that far-out
// coordinates cannot overflow.
bool Result(const TRect& R1, const TRect& R2) {
    TRect u = R1;
    if (!IsEmpty(R2)) {
        if (R2.Left < u.Left) u.Left = R2.Left;
        if (R2.Top < u.Top) u.Top = R2.Top;
        if (R2.Right > u.Right) u.Right = R2.Right;
        if (R2.Bottom > u.Bottom) u.Bottom = R2.Bottom;
    }
    if (IsEmpty(u)) return false;
    auto span = [](std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo);
    };
    return span(u.Left, u.Right) <= span(R1.Left, R1.Right) + span(R2.Left, R2.Right) &&
           span(u.Top, u.Bottom) <= span(R1.Top, R1.Bottom) + span(R2.Top, R2.Bottom);
}

bool CatchTest(Game& g, std::int32_t i) {
    GameState& s = g.st;
    const tk::Image* im = s.FallingItems[static_cast<std::size_t>(i)].ImageL;
    // A 20 x 20 square round the picture's centre, whatever the item's size.
    const std::int32_t cx = RoundHalfEven(static_cast<double>(im->X()) + im->Width() / 2.0);
    const std::int32_t cy = RoundHalfEven(static_cast<double>(im->Y()) + im->Height() / 2.0);
    s.Fruit = TRect{cx - kCatchHalf, cy - kCatchHalf, cx + kCatchHalf, cy + kCatchHalf};
    return Result(s.Mounth, s.Fruit);
}

void EatFruit(Game& g, std::int32_t i) {
    GameState& s = g.st;
    const std::int32_t types = s.FallingItems[static_cast<std::size_t>(i)].types;
    const bool plant = types >= 1 && types <= 11;
    const bool meat = types >= 12 && types <= 14;
    const bool rubbish = types == 15 || types == 16;

    s.Eating = true;  // the chewing tick clears it
    s.NowEated = Category(types);
    if (s.LastEated == s.NowEated) {
        s.Row += 1;
    } else {
        s.Row = 0;
    }

    CreateTag(g, i);
    if (types >= 50 && types <= 55) BonusCatch(g, i);  // the effect and the style of its tag

    // Food scores points, or seconds while points become seconds; the tag shows the gain.
    if (plant) {
        const std::int32_t r = s.Rng.Range(0, 99);
        const std::int32_t gr = s.Rng.Range(200, 254);
        const std::int32_t b = s.Rng.Range(0, 99);
        StyleTag(g, r, gr, b, static_cast<float>(25 + 3 * s.Row), GainText(1 + s.Row, s.Row));
        if (s.Buff3 >= 0) {
            s.gameTime += 1 + s.Row;
        } else {
            s.Scoree += 1 + s.Row;
        }
    }
    if (meat) {
        const std::int32_t r = s.Rng.Range(200, 254);
        const std::int32_t gr = s.Rng.Range(0, 99);
        const std::int32_t b = s.Rng.Range(0, 99);
        StyleTag(g, r, gr, b, static_cast<float>(25 + 3 * s.Row), GainText(2 + 2 * s.Row, s.Row));
        if (s.Buff3 >= 0) {
            s.gameTime += 2 + 2 * s.Row;
        } else {
            s.Scoree += 2 + 2 * s.Row;
        }
    }
    s.LastEated = s.NowEated;
    g.form.Score->SetText("Счет : " + std::to_string(s.Scoree) + " Очков");

    // Meat fattens the orc and, in location 1, slows its step; plant food slims it again.
    if (meat && s.Fatty < 5.0) {
        s.Fatty += 0.5;
        if (s.Location == 1) s.Speed -= 0.5;
    }
    if (plant && s.Fatty >= 2.0) {
        s.Fatty -= 1.0;
        if (s.Location == 1) s.Speed += 1.0;
    }
    if (rubbish) {
        StyleTag(g, 150, 150, 150, 25.0f, "-10 секунд!");
        s.gameTime -= 10;  // also while points become seconds
    }
    if (s.gameTime < 0) s.gameTime = 0;

    RemoveFruit(g, i);
}
