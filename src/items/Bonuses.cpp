/*
 * Turns a caught bonus into its effect by table lookup: the matching row starts a buff or adds
 * seconds to the caller's outcome, then styles the catch's tag.
 */
#include "common/Draw.h"
#include "items/FallingItems.h"

void ApplyBonus(ItemKind kind, Tag& tag, Buffs& buffs, CatchOutcome& outcome, tk::Random& rng,
                const Texts& texts) {
    struct Effect {
        ItemKind kind;
        Buff Buffs::*buff;  // null: ten more seconds at once
        std::string (Texts::*text)() const;
    };
    static constexpr Effect kEffects[] = {
        {ItemKind::SlowTimeBonus, &Buffs::slowTime, &Texts::SlowTime},
        {ItemKind::PlusTenSecondsBonus, nullptr, &Texts::PlusTenSeconds},
        {ItemKind::PointsToTimeBonus, &Buffs::pointsToTime, &Texts::PointsToTime},
        {ItemKind::DoubleSpeedBonus, &Buffs::doubleSpeed, &Texts::DoubleSpeed},
        {ItemKind::MagnetBonus, &Buffs::magnet, &Texts::Magnet},
        {ItemKind::SpongeBonus, &Buffs::sponge, &Texts::Sponge},
    };
    // A kind without a row leaves tag, buffs and outcome untouched and makes no draw.
    for (const Effect& e : kEffects) {
        if (e.kind != kind) continue;
        if (e.buff)
            (buffs.*e.buff).Start();
        else
            outcome.seconds += kBonusSeconds;
        // A yellow to orange tag from two draws.
        const std::int32_t r = Draw(rng, kBrightChannel);
        // Green is drawn in its own statement after red: C++ leaves the evaluation order of call
        // arguments open, so drawing inside the call could swap the two.
        const std::int32_t g = Draw(rng, kBrightChannel);
        StyleTag(tag, r, g, 0, kBonusTagSize, (texts.*e.text)());
        return;
    }
}
