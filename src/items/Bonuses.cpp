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
    for (const Effect& e : kEffects) {
        if (e.kind != kind) continue;
        if (e.buff)
            (buffs.*e.buff).Start();
        else
            outcome.seconds += 10;
        // A yellow to orange tag from two draws, size 30.
        const std::int32_t r = rng.Range(200, 254);
        const std::int32_t g = rng.Range(200, 254);
        StyleTag(tag, r, g, 0, 30.0f, (texts.*e.text)());
        return;
    }
}

void ShowGauges(const Buffs& buffs, BuffGauges& gauges) {
    gauges.slowTime->SetY(static_cast<float>(600 - 8 * buffs.slowTime.level));
    gauges.pointsToTime->SetY(static_cast<float>(600 - 8 * buffs.pointsToTime.level));
    gauges.doubleSpeed->SetY(static_cast<float>(600 - 8 * buffs.doubleSpeed.level));
    gauges.magnet->SetY(static_cast<float>(600 - 8 * buffs.magnet.level));
    gauges.sponge->SetY(static_cast<float>(600 - 8 * buffs.sponge.level));
}
