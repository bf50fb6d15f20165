#include "common/Rounding.h"
#include "items/FallingItems.h"

namespace {

// Half the side of the catch square round an item's centre, in pixels.
constexpr std::int32_t kCatchHalf = 10;

}  // namespace

bool CatchTest(FallingItems& items, std::int32_t i, const ScreenRect& mouth) {
    const FallingItem& f = items.At(i);
    // A 20 x 20 square round the picture's centre, whatever the item's size.
    const std::int32_t cx = RoundHalfEven(static_cast<double>(f.x) + f.width / 2.0);
    const std::int32_t cy = RoundHalfEven(static_cast<double>(f.y) + f.height / 2.0);
    items.lastCatchSquare =
        ScreenRect{cx - kCatchHalf, cy - kCatchHalf, cx + kCatchHalf, cy + kCatchHalf};
    return Touches(mouth, items.lastCatchSquare);
}

// Rubbish and bonuses are no food and count as family None, the "nothing eaten yet" value:
// such a catch breaks a running combo, and since no food is None the next food catch starts a
// fresh one. Catching rubbish on purpose cannot keep a combo alive.
CatchOutcome EatItem(FallingItems& items, std::int32_t i, Orc& orc, Tags& tags, Buffs& buffs,
                     Location location, tk::Random& rng, const Texts& texts) {
    const ItemKind kind = items.At(i).kind;
    CatchOutcome out;

    StartChewing(orc);
    const FoodFamily family = FamilyOf(kind);
    if (items.lastEaten == family) {
        items.comboRow += 1;
    } else {
        items.comboRow = 0;
    }
    const std::int32_t row = items.comboRow;

    const FallingItem& at = items.At(i);
    Tag& tag = CreateTag(tags, at.x, at.y, rng);
    if (IsBonus(kind)) ApplyBonus(kind, tag, buffs, out, rng, texts);

    // Food scores points, or seconds while points become seconds; the tag shows the gain. The
    // tag's colour is three draws: green for plants, red for meat.
    if (IsPlantFood(kind) || IsMeat(kind)) {
        const bool meat = IsMeat(kind);
        const std::int32_t r = Draw(rng, meat ? kBrightChannel : kDimChannel);
        const std::int32_t g = Draw(rng, meat ? kDimChannel : kBrightChannel);
        const std::int32_t b = Draw(rng, kDimChannel);
        const std::int32_t gain = (meat ? kMeatPoints : kPlantPoints) * (1 + row);
        StyleTag(tag, r, g, b, static_cast<float>(kFoodTagSize + kTagSizePerCombo * row),
                 texts.Gain(gain, row));
        if (buffs.pointsToTime.Running()) {
            out.seconds += gain;
        } else {
            out.points += gain;
        }
    }
    items.lastEaten = family;

    // Meat fattens the orc, plant food slims it again.
    if (IsMeat(kind)) EatMeat(orc, location);
    if (IsPlantFood(kind)) EatPlantFood(orc, location);
    if (IsInedible(kind)) {
        StyleTag(tag, kPenaltyGrey, kPenaltyGrey, kPenaltyGrey, static_cast<float>(kFoodTagSize),
                 texts.Penalty());
        out.seconds -= kPenaltySeconds;  // also while points become seconds
    }
    return out;
}
