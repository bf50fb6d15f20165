#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Random.h"
#include "toolkit/Scene.h"

// A floating text over a catch: it drifts away at an angle, slows down and fades out.
struct Tag {
    tk::Label* label = nullptr;  // in the window's tag layer
    double speed = 0.0;          // pixels per round tick
    std::int32_t angle = 0;      // degrees, 0 right, 90 up
    double lifeLeft = 0.0;       // 0.05 less per round tick; removed at 0 or less
    double alpha = 0.0;          // 0..255
    double red = 0.0, green = 0.0, blue = 0.0;
};

// The live tags, oldest first, at slots 1..count; slot 0 never holds a tag. The list is
// re-sized to count + 1 whenever a tag comes or goes.
struct Tags {
    std::int32_t count = 0;
    std::vector<Tag> slots;

    Tag& Newest() { return slots[static_cast<std::size_t>(count)]; }
};

// A new tag at (x, y) in the layer: two random draws give its speed and angle. It is the
// newest tag; the caller styles it.
Tag& CreateTag(Tags& tags, tk::Control* layer, float x, float y, tk::Random& rng);
// A tag's colour, bold Comic Sans font of the given size, and text; the label sizes itself.
void StyleTag(Tag& tag, std::int32_t red, std::int32_t green, std::int32_t blue, float size,
              const std::string& text);
// One round tick of every tag: drift, slow, fade; an expired one goes.
void UpdateTags(Tags& tags);
// Removes tag i: every later tag moves down one slot (its state copied into the label below),
// and the last label goes.
void RemoveTag(Tags& tags, std::int32_t i);
// The round end: every label goes; the list keeps its length until the next tag sizes it.
void DestroyAllTags(Tags& tags);
