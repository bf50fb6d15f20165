#include "round/Tags.h"

#include <cmath>

#include "scene/Game.h"
#include "state/Rounding.h"

namespace {

// Degrees to radians the way the tags have always turned: with 3.14, not pi.
constexpr double kDegToRad = 3.14 / 180;

std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(RoundHalfEven(v));
}

}  // namespace

void CreateTag(Game& g, std::int32_t itemSlot) {
    GameState& s = g.st;
    s.MuchLables += 1;
    s.Tags.resize(static_cast<std::size_t>(s.MuchLables) + 1);
    Lables& t = s.Tags[static_cast<std::size_t>(s.MuchLables)];

    // No pointer handlers: a tag never takes a click or a hover.
    auto* label = new tk::Label(g.form.TEXTTAGS3);
    label->SetHeight(200);
    label->SetWidth(600);
    label->SetVisible(true);
    t.Text = label;

    t.Speed = s.Rng.Range(1, 2);    // pixels per round tick
    t.Angle = s.Rng.Range(0, 359);  // degrees, 0 right, 90 up
    t.LiveTime = 4.0;               // 0.05 less per round tick: 81 updates
    t.Transparent = 255.0;

    const tk::Image* item = s.FallingItems[static_cast<std::size_t>(itemSlot)].ImageL;
    label->SetX(item->X());
    label->SetY(item->Y());
    label->SetAutoSize(true);  // from now on the label takes the size of its text
    label->SetOutline(true);   // readable over sky, leaves and food alike
}

// Once per round tick: every tag drifts, slows and fades; expired ones go. A removal pulls the
// next tag into place i, which is then updated in the same pass.
void UpdateTags(Game& g) {
    GameState& s = g.st;
    std::int32_t i = 1;
    while (i != s.MuchLables + 1) {
        Lables& t = s.Tags[static_cast<std::size_t>(i)];
        t.Transparent -= 3.0;
        t.LiveTime -= 0.05;
        t.Speed -= 0.005;
        tk::Label* l = t.Text;
        const double a = t.Angle * kDegToRad;
        l->SetX(static_cast<float>(static_cast<double>(l->X()) + std::cos(a) * t.Speed));
        l->SetY(static_cast<float>(static_cast<double>(l->Y()) - std::sin(a) * t.Speed));
        l->SetFontColor(
            tk::Color{Channel(t.R), Channel(t.G), Channel(t.B), Channel(t.Transparent)});
        l->BringToFront();  // later tags end on top
        if (t.LiveTime <= 0) {
            RemoveTag(g, i);
        } else {
            i += 1;
        }
    }
}

// Later tags move down one place by copying their state into the labels below; the last
// label goes. Family and style are the same for every tag and are not copied.
void RemoveTag(Game& g, std::int32_t i) {
    GameState& s = g.st;
    for (std::int32_t j = i; j <= s.MuchLables - 1; ++j) {
        Lables& to = s.Tags[static_cast<std::size_t>(j)];
        const Lables& from = s.Tags[static_cast<std::size_t>(j) + 1];
        tk::Label* a = to.Text;
        const tk::Label* b = from.Text;
        a->SetX(b->X());
        a->SetY(b->Y());
        a->SetText(b->Text());
        a->SetAutoSize(false);
        to.Speed = from.Speed;
        a->SetWidth(b->Width());
        a->SetHeight(b->Height());
        a->SetFontSize(b->Font().size);
        a->SetFontColor(b->FontColor());
        to.Angle = from.Angle;
        to.LiveTime = from.LiveTime;
        to.R = from.R;
        to.G = from.G;
        to.B = from.B;
        to.Transparent = from.Transparent;
        a->SetAutoSize(true);
    }
    Lables& last = s.Tags[static_cast<std::size_t>(s.MuchLables)];
    last.Text->SetVisible(false);
    last.Text->Detach();
    delete last.Text;
    last.Text = nullptr;
    s.MuchLables -= 1;
    s.Tags.resize(static_cast<std::size_t>(s.MuchLables) + 1);
}
