#include "items/RoundTick.h"

#include "items/Catching.h"
#include "orc/Movement.h"
#include "round/Tags.h"
#include "scene/Game.h"

namespace {

// The ground: an item whose top edge reaches this y has landed.
constexpr float kGroundY = 515.0f;
// A lying item is removed once its fade progress reaches this.
constexpr float kFadedOut = 99.0f;

// The spawn countdown of one round tick; a wave of NumOfFall items when it runs out.
void SpawnStep(Game& g) {
    GameState& s = g.st;
    // Slow time stretches the pause between waves fivefold.
    if (s.Buff1 >= 0) {
        s.FallingCurrent -= 1;
    } else {
        s.FallingCurrent -= 5;
    }
    if (s.FallingCurrent > 0) return;
    for (std::int32_t k = 1; k <= s.NumOfFall; ++k) SpawnFruit(g);
    s.FallingCurrent = s.FallingSpeed;  // also after a wave of no items
}

// Y (or X) of a control plus a step in pixels: the sum in double, kept as a float position.
float Step(float pos, double by) {
    return static_cast<float>(static_cast<double>(pos) + by);
}

}  // namespace

// The round tick: every 5 ms asked, 64 times a second in practice, while a round runs.
void Timer1Timer(Game& g) {
    GameState& s = g.st;
    g.form.BeginUpdate();  // the whole tick reaches the screen as one frame
    Location2Inertia(g);
    SpawnStep(g);
    // Each item once, oldest first, the new wave included. A removal pulls the next item into
    // slot i, so i steps back to handle it; the bound is read again before every pass.
    std::int32_t i = 1;
    while (i != s.MuchFruits + 1) {
        if (MoveFruit(g, i)) {
            --i;
        } else if (CatchTest(g, i)) {
            EatFruit(g, i);  // ends with RemoveFruit(i)
            --i;
        }
        ++i;
    }
    UpdateTags(g);
    g.form.EndUpdate();
}

void SpawnFruit(Game& g) {
    GameState& s = g.st;
    s.MuchFruits += 1;
    // Slots the re-sizing adds start zeroed; after a round end slot 1 of the old list is reused,
    // and every field below is written anew.
    s.FallingItems.resize(static_cast<std::size_t>(s.MuchFruits) + 1);
    Fruits& f = s.FallingItems[static_cast<std::size_t>(s.MuchFruits)];

    auto* im = new tk::Image(g.form.FRUITS2);  // in front of every older item
    f.ImageL = im;

    if (s.BonusChance > 0) {
        const std::int32_t size = s.Rng.Range(64, 79);
        im->SetSize(static_cast<float>(size), static_cast<float>(size));
        f.types = s.Rng.Range(1, 16);
        f.Speed = s.Rng.Range(1, 6);
        f.RightLeft = 0;
        if (s.Rng.Range(1, 5) == 1) {  // one in five is thrown in from a side, rising first
            f.RightLeft = s.Rng.Range(1, 2);
            f.Speed = s.Rng.Range(-5, -2);
        }
    } else {
        f.types = s.Rng.Range(50, 55);
        im->SetSize(80.0f, 80.0f);
        s.BonusChance = s.Rng.Range(10, 14);
        f.Speed = s.Rng.Range(1, 4);
        f.RightLeft = 0;  // bonuses always fall straight
    }

    im->SetPicture(s.FruitBMPs[static_cast<std::size_t>(f.types)]);  // shared, not copied
    im->SetSmooth(false);
    float x = static_cast<float>(s.Rng.Range(1, 699));  // drawn for thrown items too
    float y = -100.0f;                                  // above the scene
    if (f.RightLeft == 1) x = 810.0f;                   // just beyond the right edge
    if (f.RightLeft == 2) x = -100.0f;                  // just beyond the left edge
    if (f.RightLeft != 0) y = static_cast<float>(s.Rng.Range(250, 299));
    im->SetX(x);
    im->SetY(y);
    im->SetRotationAngle(static_cast<float>(s.Rng.Range(1, 359)));
    im->SetVisible(true);

    f.Fade = new tk::FadeEffect(im);  // owned by the image, destroyed with it
    f.Fade->SetEnabled(false);        // until the item lands
    f.Fade->SetProgress(0.01f);
}

bool MoveFruit(Game& g, std::int32_t i) {
    GameState& s = g.st;
    Fruits& f = s.FallingItems[static_cast<std::size_t>(i)];
    tk::Image* im = f.ImageL;
    const bool slow = s.Buff1 >= 0;

    // Flight, per round tick. Thrown items move by the speed they had before it grows, bounced
    // ones by the grown speed; a straight fall keeps its speed.
    switch (f.RightLeft) {
        case 2:
            if (slow) {
                im->SetY(Step(im->Y(), f.Speed / 5));
                f.Speed += 0.01;
                im->SetX(Step(im->X(), 1));
            } else {
                im->SetY(Step(im->Y(), f.Speed));
                f.Speed += 0.05;
                im->SetX(Step(im->X(), 5));
            }
            break;
        case 1:
            if (slow) {
                im->SetY(Step(im->Y(), f.Speed / 5));
                f.Speed += 0.01;
                im->SetX(Step(im->X(), -1));
            } else {
                im->SetY(Step(im->Y(), f.Speed));
                f.Speed += 0.05;
                im->SetX(Step(im->X(), -5));
            }
            break;
        case 0:
            im->SetY(Step(im->Y(), slow ? f.Speed / 4 : f.Speed));
            break;
        case 3:
            if (slow) {
                f.Speed += 0.01;
                im->SetY(Step(im->Y(), f.Speed / 4));
            } else {
                f.Speed += 0.05;
                im->SetY(Step(im->Y(), f.Speed));
            }
            break;
        default:
            break;
    }

    // Magnet: straight and bounced items drift towards 60 px right of the orc's anchor, by a
    // step that keeps the sign of the speed (a rising bounce drifts away).
    if (s.Buff5 >= 0 && (f.RightLeft == 0 || f.RightLeft == 3)) {
        const double d = slow ? f.Speed / 8 : f.Speed / 4;
        if (static_cast<double>(g.form.FootIm->X()) + 60 > static_cast<double>(im->X())) {
            im->SetX(Step(im->X(), d));
        } else {
            im->SetX(Step(im->X(), -d));
        }
    }

    // Bonuses spin one degree per round tick, without wrapping, even on the ground.
    if (f.types >= 50 && f.types <= 55) im->SetRotationAngle(im->RotationAngle() + 1.0f);

    // A lying item fades: progress x1.1 per round tick, kept as a float.
    if (f.Speed == 0) {
        const float p = f.Fade->Progress();
        f.Fade->SetProgress(static_cast<float>(static_cast<double>(p) + p * 0.1));
    }

    if (im->Y() >= kGroundY) {
        // Sponge: a straight item bounces back up instead of lying; rubbish never bounces.
        if (s.Buff6 >= 0 && f.types != 15 && f.types != 16 && f.RightLeft == 0) {
            f.Speed = -7;
            f.RightLeft = 3;
            return false;
        }
        f.RightLeft = 0;
        f.Speed = 0;
        f.Fade->SetEnabled(true);
        if (f.Fade->Progress() >= kFadedOut) {
            RemoveFruit(g, i);
            return true;
        }
    }
    return false;
}

// The slots keep their controls; the later items' state moves down one slot, and the last
// slot's controls go. Pictures are shared handles, so nothing here copies pixels.
void RemoveFruit(Game& g, std::int32_t i) {
    GameState& s = g.st;
    for (std::int32_t j = i; j <= s.MuchFruits - 1; ++j) {
        Fruits& to = s.FallingItems[static_cast<std::size_t>(j)];
        const Fruits& from = s.FallingItems[static_cast<std::size_t>(j) + 1];
        tk::Image* a = to.ImageL;
        const tk::Image* b = from.ImageL;
        a->SetY(b->Y());
        a->SetX(b->X());
        a->SetWidth(b->Width());
        a->SetHeight(b->Height());
        a->SetPicture(b->Picture());
        a->SetRotationAngle(b->RotationAngle());
        to.Speed = from.Speed;
        to.types = from.types;
        to.RightLeft = from.RightLeft;
        // The fade's enabled flag stays with the slot.
        to.Fade->SetProgress(from.Fade->Progress());
    }
    Fruits& last = s.FallingItems[static_cast<std::size_t>(s.MuchFruits)];
    last.Fade->Detach();
    last.ImageL->Detach();
    delete last.Fade;
    delete last.ImageL;
    last.Fade = nullptr;
    last.ImageL = nullptr;
    s.MuchFruits -= 1;
    s.FallingItems.resize(static_cast<std::size_t>(s.MuchFruits) + 1);
}
