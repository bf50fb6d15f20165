#include "tags/Tags.h"

#include <cmath>

#include "common/Draw.h"
#include "common/Fonts.h"
#include "common/Rounding.h"
#include "common/SlotList.h"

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
// The label's size until its text sizes it.
constexpr float kLabelWidth = 600.0f;
constexpr float kLabelHeight = 200.0f;

std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(RoundHalfEven(v));
}

}  // namespace

Tag& CreateTag(Tags& tags, tk::Control* layer, float x, float y, tk::Random& rng) {
    tags.count += 1;
    tags.slots.resize(static_cast<std::size_t>(tags.count) + 1);
    Tag& t = tags.Newest();

    // No pointer handlers: a tag never takes a click or a hover.
    auto* label = new tk::Label(layer);
    label->SetHeight(kLabelHeight);
    label->SetWidth(kLabelWidth);
    label->SetVisible(true);
    t.label = label;

    t.speed = Draw(rng, kTagSpeed);
    t.angle = Draw(rng, kTagAngle);
    t.lifeLeft = kTagLife;
    t.alpha = kOpaque;

    label->SetX(x);
    label->SetY(y);
    label->SetAutoSize(true);  // from now on the label takes the size of its text
    label->SetOutline(true);   // readable over sky, leaves and food alike
    return t;
}

void StyleTag(Tag& tag, std::int32_t red, std::int32_t green, std::int32_t blue, float size,
              const std::string& text) {
    tag.red = red;
    tag.green = green;
    tag.blue = blue;
    tag.label->SetFontColor(tk::Color{static_cast<std::uint8_t>(red),
                                      static_cast<std::uint8_t>(green),
                                      static_cast<std::uint8_t>(blue), 255});
    tk::FontSpec font = tag.label->Font();
    font.family = kFontFamily;
    font.size = size;
    font.bold = true;
    tag.label->SetFont(font);
    tag.label->SetText(text);
}

// A removal pulls the next tag into slot i, which is then updated in the same pass.
void UpdateTags(Tags& tags) {
    std::int32_t i = 1;
    while (i != tags.count + 1) {
        Tag& t = tags.slots[static_cast<std::size_t>(i)];
        t.alpha -= kFadePerTick;
        t.lifeLeft -= kLifePerTick;
        t.speed -= kSlowDownPerTick;
        tk::Label* l = t.label;
        const double a = t.angle * kDegToRad;
        l->SetX(static_cast<float>(static_cast<double>(l->X()) + std::cos(a) * t.speed));
        l->SetY(static_cast<float>(static_cast<double>(l->Y()) - std::sin(a) * t.speed));
        l->SetFontColor(
            tk::Color{Channel(t.red), Channel(t.green), Channel(t.blue), Channel(t.alpha)});
        l->BringToFront();  // later tags end on top
        if (t.lifeLeft <= 0) {
            RemoveTag(tags, i);
        } else {
            i += 1;
        }
    }
}

// Family and style are the same for every tag and are not copied.
void RemoveTag(Tags& tags, std::int32_t i) {
    auto moveDown = [](Tag& to, const Tag& from) {
        tk::Label* a = to.label;
        const tk::Label* b = from.label;
        a->SetX(b->X());
        a->SetY(b->Y());
        a->SetText(b->Text());
        a->SetAutoSize(false);
        to.speed = from.speed;
        a->SetWidth(b->Width());
        a->SetHeight(b->Height());
        a->SetFontSize(b->Font().size);
        a->SetFontColor(b->FontColor());
        to.angle = from.angle;
        to.lifeLeft = from.lifeLeft;
        to.red = from.red;
        to.green = from.green;
        to.blue = from.blue;
        to.alpha = from.alpha;
        a->SetAutoSize(true);
    };
    auto dropLast = [](Tag& last) {
        last.label->SetVisible(false);
        last.label->Detach();
        delete last.label;
        last.label = nullptr;
    };
    RemoveByMovingDown(tags.slots, tags.count, i, moveDown, dropLast);
}

void DestroyAllTags(Tags& tags) {
    for (std::int32_t i = 1; i <= tags.count; ++i) {
        Tag& t = tags.slots[static_cast<std::size_t>(i)];
        tk::Label* l = t.label;
        t.label = nullptr;
        delete l;
    }
    tags.count = 0;
}
