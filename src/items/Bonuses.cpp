#include "common/Texts.h"
#include "items/FallingItems.h"

void ApplyBonus(ItemKind kind, Tag& tag, Buffs& buffs, CatchOutcome& outcome, tk::Random& rng) {
    const char* text = nullptr;
    switch (kind) {
        case ItemKind::PlusTenSecondsBonus:
            outcome.seconds += 10;
            text = texts::kPlusTenSeconds;
            break;
        case ItemKind::SlowTimeBonus:
            buffs.slowTime.Start();
            text = texts::kSlowTime;
            break;
        case ItemKind::PointsToTimeBonus:
            buffs.pointsToTime.Start();
            text = texts::kPointsToTime;
            break;
        case ItemKind::DoubleSpeedBonus:
            buffs.doubleSpeed.Start();
            text = texts::kDoubleSpeed;
            break;
        case ItemKind::MagnetBonus:
            buffs.magnet.Start();
            text = texts::kMagnet;
            break;
        case ItemKind::SpongeBonus:
            buffs.sponge.Start();
            text = texts::kSponge;
            break;
        default:
            return;
    }
    // A yellow to orange tag from two draws, size 30.
    const std::int32_t r = rng.Range(200, 254);
    const std::int32_t g = rng.Range(200, 254);
    StyleTag(tag, r, g, 0, 30.0f, text);
}

void ShowGauges(const Buffs& buffs, BuffGauges& gauges) {
    gauges.slowTime->SetY(static_cast<float>(600 - 8 * buffs.slowTime.level));
    gauges.pointsToTime->SetY(static_cast<float>(600 - 8 * buffs.pointsToTime.level));
    gauges.doubleSpeed->SetY(static_cast<float>(600 - 8 * buffs.doubleSpeed.level));
    gauges.magnet->SetY(static_cast<float>(600 - 8 * buffs.magnet.level));
    gauges.sponge->SetY(static_cast<float>(600 - 8 * buffs.sponge.level));
}
