#include "items/FallingItems.h"
#include "toolkit/Files.h"

// The spawner: the item pictures, the countdown between waves, and the draws that make an item.

namespace {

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
