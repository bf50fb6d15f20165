#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Random.h"

// A colour as a tag's text is drawn in, channels 0..255, alpha too.
struct TagColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const TagColour&) const = default;
};

// A floating text over a catch: it drifts away at an angle, slows down and fades out. Its
// place is its text's top left corner, in scene pixels, single precision as a label keeps it.
struct Tag {
    float x = 0, y = 0;
    std::string text;
    float fontSize = 12.0f;  // pixels; set with the text by the style
    TagColour colour;        // as drawn: the style's, then faded each round tick
    double speed = 0.0;      // pixels per round tick
    std::int32_t angle = 0;  // degrees, 0 right, 90 up
    double lifeLeft = 0.0;   // 0.05 less per round tick; removed at 0 or less
    double alpha = 0.0;      // 0..255
    double red = 0.0, green = 0.0, blue = 0.0;
};

// The live tags, oldest first, at slots 1..count; slot 0 never holds a tag. The list is
// re-sized to count + 1 whenever a tag comes or goes.
struct Tags {
    std::int32_t count = 0;
    std::vector<Tag> slots;

    Tag& Newest() { return slots[static_cast<std::size_t>(count)]; }
};

// A new tag at (x, y): two random draws give its speed and angle. It is the newest tag; the
// caller styles it.
Tag& CreateTag(Tags& tags, float x, float y, tk::Random& rng);
// A tag's colour, the size of its bold font, and its text.
void StyleTag(Tag& tag, std::int32_t red, std::int32_t green, std::int32_t blue, float size,
              const std::string& text);
// One round tick of every tag: drift, slow, fade; an expired one goes.
void UpdateTags(Tags& tags);
// Removes tag i: every later tag moves down one slot, and the last slot goes.
void RemoveTag(Tags& tags, std::int32_t i);
// The round end: every tag goes; the list keeps its length until the next tag sizes it.
void DestroyAllTags(Tags& tags);
