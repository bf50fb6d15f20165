#include "game/Sounds.h"

#include <algorithm>

namespace {

constexpr int kBites = 8;  // a combo climbs for eight catches, then stays on the top bite

// Each file carries the level it is heard at (within a few dB of the bites'), so every effect
// but the whoosh, which follows the charge, plays at full volume.
struct EffectFile {
    const char* name;
    int maxVoices;  // a quick combo overlaps a few; more would pile up into a roar
};
constexpr EffectFile kEffects[] = {
    {"bite1", 3},        {"bite2", 3},        {"bite3", 3},        {"bite4", 3},
    {"bite5", 3},        {"bite6", 3},        {"bite7", 3},        {"bite8", 3},
    {"bonus_slow", 2},   {"bonus_time", 2},   {"bonus_points", 2}, {"bonus_speed", 2},
    {"bonus_magnet", 2}, {"bonus_sponge", 2}, {"boot", 2},         {"stone", 2},
    {"land", 1},         {"whoosh", 1},       {"tick", 1},         {"fanfare", 1},
    {"cadence", 1},      {"click", 2},
};

const char* BonusEffect(ItemKind kind) {
    switch (kind) {
        case ItemKind::SlowTimeBonus:
            return "bonus_slow";
        case ItemKind::PlusTenSecondsBonus:
            return "bonus_time";
        case ItemKind::PointsToTimeBonus:
            return "bonus_points";
        case ItemKind::DoubleSpeedBonus:
            return "bonus_speed";
        case ItemKind::MagnetBonus:
            return "bonus_magnet";
        case ItemKind::SpongeBonus:
            return "bonus_sponge";
        default:
            return nullptr;
    }
}

}  // namespace

void LoadSoundEffects(tk::SoundEffects& effects, const std::string& folder) {
    for (const EffectFile& e : kEffects)
        effects.Load(e.name, folder + "sfx/" + e.name + ".wav", e.maxVoices);
}

void SoundCatch(tk::SoundEffects& effects, ItemKind kind, std::int32_t comboRow) {
    if (kind == ItemKind::Boot) {
        effects.Play("boot");
    } else if (kind == ItemKind::Stone) {
        effects.Play("stone");
    } else if (const char* bonus = BonusEffect(kind)) {
        effects.Play(bonus);
    } else {
        const int level = std::clamp(comboRow + 1, 1, kBites);
        effects.Play("bite" + std::to_string(level));
    }
}

void SoundTakeOff(tk::SoundEffects& effects, double charge) {
    // The shortest charge gives 3.7, the fullest about 13.7 (less for a fat orc).
    const double fullness = std::clamp((charge - 3.7) / 10.0, 0.0, 1.0);
    effects.Play("whoosh", static_cast<float>(0.35 + 0.65 * fullness));
}

void SoundLanding(tk::SoundEffects& effects) {
    effects.Play("land");
}

void SoundClock(tk::SoundEffects& effects, std::int32_t secondsLeft) {
    if (secondsLeft >= 1 && secondsLeft <= 5) effects.Play("tick");
}

void SoundResult(tk::SoundEffects& effects, bool tookAPlace) {
    effects.Play(tookAPlace ? "fanfare" : "cadence");
}

void SoundClick(tk::SoundEffects& effects) {
    effects.Play("click");
}
