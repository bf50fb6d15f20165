#include "common/Texts.h"
#include "items/FallingItems.h"

void ApplyBonus(ItemKind kind, Tag& tag, Buffs& buffs, CatchOutcome& outcome, tk::Random& rng) {
    struct Effect {
        ItemKind kind;
        Buff Buffs::*buff;  // null: ten more seconds at once
        const char* text;
    };
    static constexpr Effect kEffects[] = {
        {ItemKind::SlowTimeBonus, &Buffs::slowTime, texts::kSlowTime},
        {ItemKind::PlusTenSecondsBonus, nullptr, texts::kPlusTenSeconds},
        {ItemKind::PointsToTimeBonus, &Buffs::pointsToTime, texts::kPointsToTime},
        {ItemKind::DoubleSpeedBonus, &Buffs::doubleSpeed, texts::kDoubleSpeed},
        {ItemKind::MagnetBonus, &Buffs::magnet, texts::kMagnet},
        {ItemKind::SpongeBonus, &Buffs::sponge, texts::kSponge},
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
        StyleTag(tag, r, g, 0, 30.0f, e.text);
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
