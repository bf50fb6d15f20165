#include "items/FallingItems.h"

#include "common/SlotList.h"
#include "toolkit/Files.h"

namespace {

// The ground: an item whose top edge reaches this y has landed.
constexpr float kGroundY = 515.0f;
// A lying item is removed once its fade progress reaches this.
constexpr float kFadedOut = 99.0f;

struct ItemFile {
    ItemKind kind;
    const char* file;
};
constexpr ItemFile kItemFiles[] = {
    {ItemKind::Apple1, "Food\\Apple1.png"},
    {ItemKind::Apple2, "Food\\Apple2.png"},
    {ItemKind::Apple3, "Food\\Apple3.png"},
    {ItemKind::Banana1, "Food\\Banana1.png"},
    {ItemKind::Banana2, "Food\\Banana2.png"},
    {ItemKind::Banana3, "Food\\Banana3.png"},
    {ItemKind::Watermelon1, "Food\\WaterMelon1.png"},
    {ItemKind::Watermelon2, "Food\\WaterMelon2.png"},
    {ItemKind::Watermelon3, "Food\\WaterMelon3.png"},
    {ItemKind::Carrot1, "Food\\Carrot1.png"},
    {ItemKind::Carrot2, "Food\\Carrot2.png"},
    {ItemKind::Meat1, "Food\\Meat1.png"},
    {ItemKind::Meat2, "Food\\Meat2.png"},
    {ItemKind::Meat3, "Food\\Meat3.png"},
    {ItemKind::Boot, "Food\\NoEat1.png"},
    {ItemKind::Stone, "Food\\NoEat2.png"},
    {ItemKind::SlowTimeBonus, "Bonuses\\Time.png"},
    {ItemKind::PlusTenSecondsBonus, "Bonuses\\Clock.png"},
    {ItemKind::PointsToTimeBonus, "Bonuses\\FruitsToTime.png"},
    {ItemKind::DoubleSpeedBonus, "Bonuses\\Speed.png"},
    {ItemKind::MagnetBonus, "Bonuses\\Magnet.png"},
    {ItemKind::SpongeBonus, "Bonuses\\Sponge.png"},
};

// A control's x or y plus a step in pixels: the sum in double, kept as a float position.
float Step(float pos, double by) {
    return static_cast<float>(static_cast<double>(pos) + by);
}

std::size_t Slot(ItemKind k) {
    return static_cast<std::size_t>(k);
}

}  // namespace

void LoadItemPictures(FallingItems& items, const std::string& folder) {
    for (auto& b : items.pictures) b.Clear();
    for (const ItemFile& f : kItemFiles)
        items.pictures[Slot(f.kind)].LoadFromFile(tk::AssetPath(folder, f.file));
}

void ResetItemsForRound(FallingItems& items, tk::Random& rng) {
    items.count = 0;  // the previous round end destroyed them already
    items.secondsToBonus = rng.Range(10, 14);
    items.ticksToWave = 300;
    items.perWave = 2;
    items.waveInterval = items.ticksToWave;
}

void CountDownToWave(FallingItems& items, const Buffs& buffs, tk::Control* layer, tk::Random& rng) {
    // Slow time stretches the pause between waves fivefold.
    if (buffs.slowTime.Running()) {
        items.ticksToWave -= 1;
    } else {
        items.ticksToWave -= 5;
    }
    if (items.ticksToWave > 0) return;
    for (std::int32_t k = 1; k <= items.perWave; ++k) SpawnItem(items, layer, rng);
    items.ticksToWave = items.waveInterval;  // also after a wave of no items
}

// The order of the random draws is part of the rules: every later draw follows from it.
void SpawnItem(FallingItems& items, tk::Control* layer, tk::Random& rng) {
    items.count += 1;
    // Slots the re-sizing adds start zeroed; after a round end slot 1 of the old list is reused,
    // and every field below is written anew.
    items.slots.resize(static_cast<std::size_t>(items.count) + 1);
    FallingItem& f = items.At(items.count);

    auto* im = new tk::Image(layer);  // in front of every older item
    f.picture = im;

    if (items.secondsToBonus > 0) {
        const std::int32_t size = rng.Range(64, 79);
        im->SetSize(static_cast<float>(size), static_cast<float>(size));
        f.kind = static_cast<ItemKind>(rng.Range(1, 16));
        f.speed = rng.Range(1, 6);
        f.flight = Flight::Straight;
        if (rng.Range(1, 5) == 1) {  // one in five is thrown in from a side, rising first
            f.flight = static_cast<Flight>(rng.Range(1, 2));
            f.speed = rng.Range(-5, -2);
        }
    } else {
        f.kind = static_cast<ItemKind>(rng.Range(50, 55));
        im->SetSize(80.0f, 80.0f);
        items.secondsToBonus = rng.Range(10, 14);
        f.speed = rng.Range(1, 4);
        f.flight = Flight::Straight;  // bonuses always fall straight
    }

    im->SetPicture(items.pictures[Slot(f.kind)]);  // shared, not copied
    im->SetSmooth(false);
    float x = static_cast<float>(rng.Range(1, 699));  // drawn for thrown items too
    float y = -100.0f;                                // above the scene
    if (f.flight == Flight::FromRight) x = 810.0f;    // just beyond the right edge
    if (f.flight == Flight::FromLeft) x = -100.0f;    // just beyond the left edge
    if (f.flight != Flight::Straight) y = static_cast<float>(rng.Range(250, 299));
    im->SetX(x);
    im->SetY(y);
    im->SetRotationAngle(static_cast<float>(rng.Range(1, 359)));
    im->SetVisible(true);

    f.fade = new tk::FadeEffect(im);  // owned by the picture, destroyed with it
    f.fade->SetEnabled(false);        // until the item lands
    f.fade->SetProgress(0.01f);
}

namespace {

// Flight, per round tick. Thrown items move by the speed they had before it grows, bounced ones
// by the grown speed; a straight fall keeps its speed. Slow time divides the fall by five (four
// for straight and bounced items) and the growth and the sideways step by five.
void Fly(FallingItem& f, bool slow) {
    tk::Image* im = f.picture;
    switch (f.flight) {
        case Flight::FromLeft:
        case Flight::FromRight: {
            const double sideways = f.flight == Flight::FromLeft ? 1.0 : -1.0;
            if (slow) {
                im->SetY(Step(im->Y(), f.speed / 5));
                f.speed += 0.01;
                im->SetX(Step(im->X(), sideways));
            } else {
                im->SetY(Step(im->Y(), f.speed));
                f.speed += 0.05;
                im->SetX(Step(im->X(), 5 * sideways));
            }
            break;
        }
        case Flight::Straight:
            im->SetY(Step(im->Y(), slow ? f.speed / 4 : f.speed));
            break;
        case Flight::Bounced:
            if (slow) {
                f.speed += 0.01;
                im->SetY(Step(im->Y(), f.speed / 4));
            } else {
                f.speed += 0.05;
                im->SetY(Step(im->Y(), f.speed));
            }
            break;
    }
}

// Magnet: straight and bounced items drift towards 60 px right of the orc's anchor, by a step
// that keeps the sign of the speed (a rising bounce drifts away).
void DriftToMagnet(FallingItem& f, bool slow, float orcAnchorX) {
    if (f.flight != Flight::Straight && f.flight != Flight::Bounced) return;
    tk::Image* im = f.picture;
    const double d = slow ? f.speed / 8 : f.speed / 4;
    if (static_cast<double>(orcAnchorX) + 60 > static_cast<double>(im->X())) {
        im->SetX(Step(im->X(), d));
    } else {
        im->SetX(Step(im->X(), -d));
    }
}

}  // namespace

bool MoveItem(FallingItems& items, std::int32_t i, const Buffs& buffs, float orcAnchorX) {
    FallingItem& f = items.At(i);
    tk::Image* im = f.picture;
    const bool slow = buffs.slowTime.Running();

    Fly(f, slow);
    if (buffs.magnet.Running()) DriftToMagnet(f, slow, orcAnchorX);
    // Bonuses spin one degree per round tick, without wrapping, even on the ground.
    if (IsBonus(f.kind)) im->SetRotationAngle(im->RotationAngle() + 1.0f);

    // A lying item fades: progress x1.1 per round tick, kept as a float.
    if (f.speed == 0) {
        const float p = f.fade->Progress();
        f.fade->SetProgress(static_cast<float>(static_cast<double>(p) + p * 0.1));
    }

    if (im->Y() >= kGroundY) {
        // Sponge: a straight item bounces back up instead of lying; rubbish never bounces.
        if (buffs.sponge.Running() && !IsInedible(f.kind) && f.flight == Flight::Straight) {
            f.speed = -7;
            f.flight = Flight::Bounced;
            return false;
        }
        f.flight = Flight::Straight;
        f.speed = 0;
        f.fade->SetEnabled(true);
        if (f.fade->Progress() >= kFadedOut) {
            RemoveItem(items, i);
            return true;
        }
    }
    return false;
}

// Pictures are shared handles, so nothing here copies pixels.
void RemoveItem(FallingItems& items, std::int32_t i) {
    auto moveDown = [](FallingItem& to, const FallingItem& from) {
        tk::Image* a = to.picture;
        const tk::Image* b = from.picture;
        a->SetY(b->Y());
        a->SetX(b->X());
        a->SetWidth(b->Width());
        a->SetHeight(b->Height());
        a->SetPicture(b->Picture());
        a->SetRotationAngle(b->RotationAngle());
        to.speed = from.speed;
        to.kind = from.kind;
        to.flight = from.flight;
        // The fade's enabled flag stays with the slot.
        to.fade->SetProgress(from.fade->Progress());
    };
    auto dropLast = [](FallingItem& last) {
        last.fade->Detach();
        last.picture->Detach();
        delete last.fade;
        delete last.picture;
        last.fade = nullptr;
        last.picture = nullptr;
    };
    RemoveByMovingDown(items.slots, items.count, i, moveDown, dropLast);
}

void DestroyAllItems(FallingItems& items) {
    for (std::int32_t i = 1; i <= items.count; ++i) {
        FallingItem& it = items.At(i);
        tk::Image* im = it.picture;
        it.picture = nullptr;
        delete im;
        it.fade = nullptr;  // a child of its picture, gone with it
    }
    items.count = 0;
}
