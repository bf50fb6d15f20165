#include "tags/Tags.h"

#include <cmath>

#include "common/Draw.h"
#include "common/Rounding.h"

namespace {

// Degrees to radians the way the tags have always turned: with 3.14, not pi.
constexpr double kDegToRad = 3.14 / 180;

// A new tag's draws: its speed in pixels per round tick and its angle in degrees.
constexpr DrawRange kTagSpeed{1, 2};
constexpr DrawRange kTagAngle{0, 359};
// What a tag starts with and loses each round tick: its life (81 updates from 4.0), its
// opacity (0..255) and its speed.
constexpr double kTagLife = 4.0;
constexpr double kLifePerTick = 0.05;
constexpr double kOpaque = 255.0;
constexpr double kFadePerTick = 3.0;
constexpr double kSlowDownPerTick = 0.005;

std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(RoundHalfEven(v));
}

}  // namespace

Tag& CreateTag(Tags& tags, float x, float y, tk::Random& rng) {
    tags.count += 1;
    tags.slots.resize(static_cast<std::size_t>(tags.count) + 1);
    Tag& t = tags.Newest();
    t.speed = Draw(rng, kTagSpeed);
    t.angle = Draw(rng, kTagAngle);
    t.lifeLeft = kTagLife;
    t.alpha = kOpaque;
    t.x = x;
    t.y = y;
    return t;
}

void StyleTag(Tag& tag, std::int32_t red, std::int32_t green, std::int32_t blue, float size,
              const std::string& text) {
    tag.red = red;
    tag.green = green;
    tag.blue = blue;
    tag.colour = TagColour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                           static_cast<std::uint8_t>(blue), 255};
    tag.fontSize = size;
    tag.text = text;
}

// A removal pulls the next tag into slot i, which is then updated in the same pass.
void UpdateTags(Tags& tags) {
    std::int32_t i = 1;
    while (i != tags.count + 1) {
        Tag& t = tags.slots[static_cast<std::size_t>(i)];
        t.alpha -= kFadePerTick;
        t.lifeLeft -= kLifePerTick;
        t.speed -= kSlowDownPerTick;
        const double a = t.angle * kDegToRad;
        t.x = static_cast<float>(static_cast<double>(t.x) + std::cos(a) * t.speed);
        t.y = static_cast<float>(static_cast<double>(t.y) - std::sin(a) * t.speed);
        t.colour = TagColour{Channel(t.red), Channel(t.green), Channel(t.blue), Channel(t.alpha)};
        if (t.lifeLeft <= 0) {
            RemoveTag(tags, i);
        } else {
            i += 1;
        }
    }
}

void RemoveTag(Tags& tags, std::int32_t i) {
    // Slots 1..count are live and the list is count + 1 long: the later tags move down one.
    tags.slots.erase(tags.slots.begin() + i);
    tags.count -= 1;
}

void DestroyAllTags(Tags& tags) {
    tags.count = 0;
}
