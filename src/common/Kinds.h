#pragma once
#include <cstdint>

// The game's vocabulary: what falls, how it flies, what the orc is doing, where the game is.
// Every enum keeps the 32-bit value the rules compute with (the random draws produce them, and
// the runner's dump shows them).

// What a falling item is. The values are the item's picture slot and come straight from the
// spawner's random draws: 1..16 for things to eat, 50..55 for bonuses.
enum class ItemKind : std::int32_t {
    Apple1 = 1,
    Apple2,
    Apple3,
    Banana1,
    Banana2,
    Banana3,
    Watermelon1,
    Watermelon2,
    Watermelon3,
    Carrot1,
    Carrot2,
    Meat1,
    Meat2,
    Meat3,
    Boot,   // inedible: costs ten seconds
    Stone,  // inedible: costs ten seconds
    SlowTimeBonus = 50,
    PlusTenSecondsBonus,
    PointsToTimeBonus,
    DoubleSpeedBonus,
    MagnetBonus,
    SpongeBonus,
};

// A food family: same-family catches in a row build a combo. `None` is what rubbish and
// bonuses count as, and what the last catch is before any food was eaten.
enum class FoodFamily : std::int32_t { None = 0, Apple, Banana, Watermelon, Carrot, Meat };

constexpr FoodFamily FamilyOf(ItemKind k) {
    const auto v = static_cast<std::int32_t>(k);
    if (v >= 1 && v <= 3) return FoodFamily::Apple;
    if (v >= 4 && v <= 6) return FoodFamily::Banana;
    if (v >= 7 && v <= 9) return FoodFamily::Watermelon;
    if (v >= 10 && v <= 11) return FoodFamily::Carrot;
    if (v >= 12 && v <= 14) return FoodFamily::Meat;
    return FoodFamily::None;
}
// Fruit and vegetables: a point each, and they slim the orc.
constexpr bool IsPlantFood(ItemKind k) {
    const auto v = static_cast<std::int32_t>(k);
    return v >= 1 && v <= 11;
}
// Meat: two points each, and it fattens the orc.
constexpr bool IsMeat(ItemKind k) {
    return FamilyOf(k) == FoodFamily::Meat;
}
constexpr bool IsInedible(ItemKind k) {
    return k == ItemKind::Boot || k == ItemKind::Stone;
}
constexpr bool IsBonus(ItemKind k) {
    const auto v = static_cast<std::int32_t>(k);
    return v >= 50 && v <= 55;
}

// How a falling item flies.
enum class Flight : std::int32_t {
    Straight = 0,   // falls straight down (and lies where it lands)
    FromRight = 1,  // thrown in from beyond the right edge, rising first
    FromLeft = 2,   // thrown in from beyond the left edge, rising first
    Bounced = 3,    // thrown back up by the sponge
};

enum class JumpPhase : std::int32_t { OnGround = 0, Charging = 1, Airborne = 2 };

// Where the orc walks this movement tick.
enum class Walk : std::int32_t { Standing = 0, Right = 1, Left = 2 };
// Where the orc faces; the values index its pictures' facing.
enum class Facing : std::int32_t { Right = 1, Left = 2 };

// Whether a round runs. The menu, the location transition and the round end are all `Menu`.
enum class Phase : std::int32_t { Round = 0, Menu = 1 };

// The two places the game is played in: each shows its own stretch of the backdrop and has its
// own music; in the autumn valley the orc slides on its momentum.
enum class Location : std::int32_t { Meadow = 1, Autumn = 2 };

// The main menu's picture buttons: each is drawn from a pair of pictures of its own, cold and
// hot (Texts::ButtonPicture).
enum class MenuButton { NewGame, Exit, Records, Options, Help };
