#include "game/Sounds.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace {

constexpr int kBites = 8;  // a combo climbs for eight catches, then stays on the top bite

// The effects, each a file of sfx/ named as the runner reports it.
enum class Effect {
    Bite1,  // Bite1 .. Bite8 climb with a combo
    Bite2,
    Bite3,
    Bite4,
    Bite5,
    Bite6,
    Bite7,
    Bite8,
    BonusSlow,
    BonusTime,
    BonusPoints,
    BonusSpeed,
    BonusMagnet,
    BonusSponge,
    Boot,
    Stone,
    Land,
    Whoosh,
    Tick,
    Fanfare,
    Cadence,
    Click,
    Count
};

// Each file carries the level it is heard at (within a few dB of the bites'), so every effect
// but the whoosh, which follows the charge, plays at full volume.
struct EffectFile {
    Effect effect;
    const char* name;
    int maxVoices;  // a quick combo overlaps a few; more would pile up into a roar
};
constexpr EffectFile kEffects[] = {
    {Effect::Bite1, "bite1", 3},
    {Effect::Bite2, "bite2", 3},
    {Effect::Bite3, "bite3", 3},
    {Effect::Bite4, "bite4", 3},
    {Effect::Bite5, "bite5", 3},
    {Effect::Bite6, "bite6", 3},
    {Effect::Bite7, "bite7", 3},
    {Effect::Bite8, "bite8", 3},
    {Effect::BonusSlow, "bonus_slow", 2},
    {Effect::BonusTime, "bonus_time", 2},
    {Effect::BonusPoints, "bonus_points", 2},
    {Effect::BonusSpeed, "bonus_speed", 2},
    {Effect::BonusMagnet, "bonus_magnet", 2},
    {Effect::BonusSponge, "bonus_sponge", 2},
    {Effect::Boot, "boot", 2},
    {Effect::Stone, "stone", 2},
    {Effect::Land, "land", 1},
    {Effect::Whoosh, "whoosh", 1},
    {Effect::Tick, "tick", 1},
    {Effect::Fanfare, "fanfare", 1},
    {Effect::Cadence, "cadence", 1},
    {Effect::Click, "click", 2},
};
static_assert(std::size(kEffects) == static_cast<std::size_t>(Effect::Count));

constexpr bool InEffectOrder() {
    for (std::size_t i = 0; i < std::size(kEffects); ++i) {
        if (kEffects[i].effect != static_cast<Effect>(i)) return false;
    }
    return true;
}
static_assert(InEffectOrder(), "kEffects is looked up by Effect");

void Play(tk::SoundEffects& effects, Effect e, float volume = 1.0f) {
    effects.Play(kEffects[static_cast<std::size_t>(e)].name, volume);
}

// The bite of a combo `level` catches high, 1 .. kBites.
constexpr Effect Bite(int level) {
    return static_cast<Effect>(static_cast<int>(Effect::Bite1) + level - 1);
}
static_assert(Bite(kBites) == Effect::Bite8);

std::optional<Effect> BonusEffect(ItemKind kind) {
    switch (kind) {
        case ItemKind::SlowTimeBonus:
            return Effect::BonusSlow;
        case ItemKind::PlusTenSecondsBonus:
            return Effect::BonusTime;
        case ItemKind::PointsToTimeBonus:
            return Effect::BonusPoints;
        case ItemKind::DoubleSpeedBonus:
            return Effect::BonusSpeed;
        case ItemKind::MagnetBonus:
            return Effect::BonusMagnet;
        case ItemKind::SpongeBonus:
            return Effect::BonusSponge;
        default:
            return std::nullopt;
    }
}

}  // namespace

void LoadSoundEffects(tk::SoundEffects& effects, const std::string& folder) {
    for (const EffectFile& e : kEffects)
        effects.Load(e.name, folder + "sfx/" + e.name + ".wav", e.maxVoices);
}

void SoundCatch(tk::SoundEffects& effects, ItemKind kind, std::int32_t comboRow) {
    if (kind == ItemKind::Boot) {
        Play(effects, Effect::Boot);
    } else if (kind == ItemKind::Stone) {
        Play(effects, Effect::Stone);
    } else if (const std::optional<Effect> bonus = BonusEffect(kind)) {
        Play(effects, *bonus);
    } else {
        const int level = std::clamp(comboRow + 1, 1, kBites);
        Play(effects, Bite(level));
    }
}

void SoundTakeOff(tk::SoundEffects& effects, double charge) {
    // The shortest charge gives 3.7, the fullest about 13.7 (less for a fat orc).
    const double fullness = std::clamp((charge - 3.7) / 10.0, 0.0, 1.0);
    Play(effects, Effect::Whoosh, static_cast<float>(0.35 + 0.65 * fullness));
}

void SoundLanding(tk::SoundEffects& effects) {
    Play(effects, Effect::Land);
}

void SoundClock(tk::SoundEffects& effects, std::int32_t secondsLeft) {
    if (secondsLeft >= 1 && secondsLeft <= 5) Play(effects, Effect::Tick);
}

void SoundResult(tk::SoundEffects& effects, bool tookAPlace) {
    Play(effects, tookAPlace ? Effect::Fanfare : Effect::Cadence);
}

void SoundClick(tk::SoundEffects& effects) {
    Play(effects, Effect::Click);
}
