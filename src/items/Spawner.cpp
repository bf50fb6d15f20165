#include "common/Draw.h"
#include "items/FallingItems.h"

// The spawner: the countdown between waves, and the draws that make an item.

namespace {

constexpr std::int32_t Value(ItemKind k) {
    return static_cast<std::int32_t>(k);
}
constexpr std::int32_t Value(Flight f) {
    return static_cast<std::int32_t>(f);
}

// Spawner steps the countdown runs down by per round tick.
constexpr std::int32_t kWaveStepsPerTick = 5;
constexpr std::int32_t kWaveStepsPerTickSlow = 1;  // slow time: waves five times further apart

// The draws that make an item, in pixels, pixels per round tick and degrees.
constexpr DrawRange kSecondsToBonus{10, 14};  // from one bonus to the next
constexpr DrawRange kFoodSide{64, 79};        // food is square
constexpr DrawRange kFoodKind{Value(ItemKind::Apple1), Value(ItemKind::Stone)};
constexpr DrawRange kFoodSpeed{1, 6};
constexpr DrawRange kThrowChance{1, 5};  // a 1 here: thrown in from a side, rising first
constexpr DrawRange kThrowSide{Value(Flight::FromRight), Value(Flight::FromLeft)};
constexpr DrawRange kThrownSpeed{-5, -2};  // rising
constexpr DrawRange kBonusKind{Value(ItemKind::SlowTimeBonus), Value(ItemKind::SpongeBonus)};
constexpr float kBonusSide = 80.0f;
constexpr DrawRange kBonusSpeed{1, 4};
constexpr DrawRange kStartX{1, 699};  // drawn for thrown items too
constexpr DrawRange kThrownY{250, 299};
constexpr DrawRange kStartAngle{1, 359};
constexpr float kStartY = -100.0f;             // above the scene
constexpr float kFromRightX = 810.0f;          // just beyond the right edge
constexpr float kFromLeftX = -100.0f;          // just beyond the left edge
constexpr float kFadeProgressAtStart = 0.01f;  // grows by a tenth a round tick once landed

}  // namespace

void ResetItemsForRound(FallingItems& items, tk::Random& rng) {
    items.count = 0;  // the previous round end destroyed them already
    items.secondsToBonus = Draw(rng, kSecondsToBonus);
    ResetWaves(items);
}

void ResetWaves(FallingItems& items) {
    items.ticksToWave = kWaveStepsAtStart;
    items.perWave = kItemsPerWaveAtStart;
    items.waveInterval = kWaveStepsAtStart;
}

void SpawnerSecond(FallingItems& items, bool clockHeld) {
    if (!clockHeld) items.secondsToBonus -= 1;
    if (items.waveInterval < kShortestWaveSteps) {
        items.waveInterval = kWaveStepsAtStart;
        items.perWave += 1;
    }
    items.waveInterval -= 1;
}

void CountDownToWave(FallingItems& items, const Buffs& buffs, tk::Random& rng) {
    items.ticksToWave -= buffs.slowTime.Running() ? kWaveStepsPerTickSlow : kWaveStepsPerTick;
    if (items.ticksToWave > 0) return;
    for (std::int32_t k = 1; k <= items.perWave; ++k) SpawnItem(items, rng);
    items.ticksToWave = items.waveInterval;  // also after a wave of no items
}

// The order of the random draws is part of the rules: every later draw follows from it.
void SpawnItem(FallingItems& items, tk::Random& rng) {
    ItemSpawn s;
    if (items.secondsToBonus > 0) {
        s.side = static_cast<float>(Draw(rng, kFoodSide));
        s.kind = static_cast<ItemKind>(Draw(rng, kFoodKind));
        s.speed = Draw(rng, kFoodSpeed);
        s.flight = Flight::Straight;
        if (Draw(rng, kThrowChance) == 1) {
            s.flight = static_cast<Flight>(Draw(rng, kThrowSide));
            s.speed = Draw(rng, kThrownSpeed);
        }
    } else {
        s.kind = static_cast<ItemKind>(Draw(rng, kBonusKind));
        s.side = kBonusSide;
        items.secondsToBonus = Draw(rng, kSecondsToBonus);
        s.speed = Draw(rng, kBonusSpeed);
        s.flight = Flight::Straight;  // bonuses always fall straight
    }

    s.x = static_cast<float>(Draw(rng, kStartX));
    s.y = kStartY;
    if (s.flight == Flight::FromRight) s.x = kFromRightX;
    if (s.flight == Flight::FromLeft) s.x = kFromLeftX;
    if (s.flight != Flight::Straight) s.y = static_cast<float>(Draw(rng, kThrownY));
    s.angle = static_cast<float>(Draw(rng, kStartAngle));
    AddItem(items, s);
}

FallingItem& AddItem(FallingItems& items, const ItemSpawn& spawn) {
    items.count += 1;
    // Slots the re-sizing adds start zeroed; after a round end slot 1 of the old list is reused,
    // and every field below is written anew.
    items.slots.resize(static_cast<std::size_t>(items.count) + 1);
    FallingItem& f = items.At(items.count);
    f.kind = spawn.kind;
    f.x = spawn.x;
    f.y = spawn.y;
    f.width = spawn.side;
    f.height = spawn.side;
    f.angle = spawn.angle;
    f.speed = spawn.speed;
    f.flight = spawn.flight;
    f.fading = false;  // until the item lands
    f.fade = kFadeProgressAtStart;
    return f;
}
