#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Buffs.h"
#include "common/Draw.h"
#include "common/Kinds.h"
#include "common/Texts.h"
#include "common/Touch.h"
#include "orc/Orc.h"
#include "tags/Tags.h"
#include "toolkit/Random.h"

// Picture slots 0..200, one per item number: the kinds use 1..16 and 50..55, the rest stay
// empty.
inline constexpr std::size_t kItemPictureSlots = 201;

// The spawner's pace. Its countdown runs in spawner steps, 5 a round tick (1 under slow time).
inline constexpr std::int32_t kWaveStepsAtStart = 300;  // steps from one wave to the next
inline constexpr std::int32_t kItemsPerWaveAtStart = 2;
// Every second of the round clock the gap between waves is one step shorter; once it has gone
// below kShortestWaveSteps it starts again at kWaveStepsAtStart with one item more a wave.
inline constexpr std::int32_t kShortestWaveSteps = 150;

// One falling item. Its place, size and angle are those of its picture, in single precision
// as a picture keeps them; its kind names the picture.
struct FallingItem {
    float x = 0, y = 0;           // top left corner, scene pixels
    float width = 0, height = 0;  // pixels
    float angle = 0;              // degrees, clockwise: bonuses spin
    double speed = 0.0;           // vertical pixels per round tick; negative while rising
    ItemKind kind{};              // what it is
    Flight flight = Flight::Straight;
    // Lying on the ground an item fades out: while `fading` it is drawn with the opacity
    // 1 - fade / 100. The flag belongs to the slot: a removal moves the fade down, not the flag.
    float fade = 0.0f;  // 0..100
    bool fading = false;
};

// The falling items and the spawner that makes them.
struct FallingItems {
    // The live items, oldest first, at slots 1..count; slot 0 never holds one. The list is
    // re-sized to count + 1 whenever an item comes or goes.
    std::int32_t count = 0;
    std::vector<FallingItem> slots;

    // The spawner: a countdown in round ticks (5 a tick, 1 under slow time); when it runs out
    // a wave of `perWave` items comes and it restarts from `waveInterval`.
    std::int32_t ticksToWave = 0;
    std::int32_t waveInterval = 0;
    std::int32_t perWave = 0;
    std::int32_t secondsToBonus = 0;  // the next item is a bonus once this is 0 or less

    // Catching
    FoodFamily lastEaten = FoodFamily::None;  // family of the last catch
    std::int32_t comboRow = 0;                // same-family catches in a row after the first
    ScreenRect lastCatchSquare;               // the catch square tested last (for the dump)

    FallingItem& At(std::int32_t i) { return slots[static_cast<std::size_t>(i)]; }
};

// What a catch earns, and how its tag looks.
inline constexpr std::int32_t kPlantPoints = 1;       // a plant food catch, times 1 + the combo row
inline constexpr std::int32_t kMeatPoints = 2;        // a meat catch, likewise
inline constexpr std::int32_t kPenaltySeconds = 10;   // what rubbish costs
inline constexpr std::int32_t kBonusSeconds = 10;     // what the plus-ten-seconds bonus gives
inline constexpr DrawRange kBrightChannel{200, 254};  // a tag's strong colour channels
inline constexpr DrawRange kDimChannel{0, 99};        // ... and its weak ones
inline constexpr std::int32_t kPenaltyGrey = 150;     // rubbish's tag, every channel
inline constexpr std::int32_t kFoodTagSize = 25;      // points, and kTagSizePerCombo more a row
inline constexpr std::int32_t kTagSizePerCombo = 3;
inline constexpr float kBonusTagSize = 30.0f;

// What a catch earns the round.
struct CatchOutcome {
    std::int32_t points = 0;
    std::int32_t seconds = 0;  // may be negative: the inedible items cost ten
};

// A round starts: no items, the waves as at start-up (ResetWaves), the first bonus 10..14
// seconds away (the round's first random draw).
void ResetItemsForRound(FallingItems& items, tk::Random& rng);
// The waves as a round starts: kWaveStepsAtStart to the first, kItemsPerWaveAtStart a wave.
void ResetWaves(FallingItems& items);
// One second of the round clock: the bonus countdown runs unless the clock is held (slow time),
// and the waves come faster.
void SpawnerSecond(FallingItems& items, bool clockHeld);

// The spawn countdown of one round tick, and a wave when it runs out.
void CountDownToWave(FallingItems& items, const Buffs& buffs, tk::Random& rng);
// Appends one new item: random kind, size, speed, flight, place and angle.
void SpawnItem(FallingItems& items, tk::Random& rng);
// An item as it comes into the scene: what it is, where, how big, turned how far, and how it
// flies.
struct ItemSpawn {
    ItemKind kind{};
    float x = 0, y = 0;  // top left corner, scene pixels
    float side = 0;      // it is square, pixels
    float angle = 0;     // degrees, clockwise
    double speed = 0.0;  // vertical pixels per round tick; negative while rising
    Flight flight = Flight::Straight;
};
// Appends that item as the newest (drawn in front of every older one), not yet fading.
FallingItem& AddItem(FallingItems& items, const ItemSpawn& spawn);
// One round tick of item i: flight, magnet, spin, fading, landing; true once it has faded out
// on the ground, to be removed (RemoveItem).
bool MoveItem(FallingItems& items, std::int32_t i, const Buffs& buffs, float orcAnchorX);
// Builds item i's 20 x 20 catch square and tests it against the mouth.
bool CatchTest(FallingItems& items, std::int32_t i, const ScreenRect& mouth);
// Everything a catch of item i does to the items, the orc, the tags and the buffs, but its
// removal, which follows it (RemoveItem). Returns what it earns the round.
CatchOutcome EatItem(FallingItems& items, std::int32_t i, Orc& orc, Tags& tags, Buffs& buffs,
                     Location location, tk::Random& rng, const Texts& texts);
// Removes item i: every later item moves down one slot, and the last slot goes.
void RemoveItem(FallingItems& items, std::int32_t i);
// A catch of one round tick: what was caught, how far into a combo (0 for a single catch), and
// what it earns the round.
struct Catch {
    ItemKind kind{};
    std::int32_t comboRow = 0;
    CatchOutcome outcome;
};
using Catches = std::vector<Catch>;  // in the order they were made
// One round tick of every item, oldest first, the new wave included: each moved (and removed
// once faded out), then tested against the mouth and eaten. Returns the catches in order.
Catches MoveAndCatchItems(FallingItems& items, Orc& orc, Tags& tags, Buffs& buffs,
                          Location location, tk::Random& rng, const Texts& texts);
// The round end: every item goes; the list keeps its length until the next spawn sizes it.
void DestroyAllItems(FallingItems& items);

// The bonus part of a catch: a buff starts (or ten seconds are added to the outcome) and the
// catch's tag is styled for it.
void ApplyBonus(ItemKind kind, Tag& tag, Buffs& buffs, CatchOutcome& outcome, tk::Random& rng,
                const Texts& texts);
