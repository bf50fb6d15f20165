// Floating tags: creation, drift, fading, life and the compacting removal.
#include "tags/Tags.h"

#include <gtest/gtest.h>

#include "common/Fonts.h"
#include "round_fixture.h"
#include "toolkit/Text.h"

namespace {

struct TagTest : RoundTest {
    // A tag where item i is, as a catch makes it.
    Tag& TagOnItem(int i) { return CreateTag(g().tags, Item(i).x, Item(i).y, g().rng); }
    // The label that shows tag k, once the model is shown.
    tk::Label& ShownTag(int k) {
        // The labels follow the model only when it is shown, so this comes before the lookup. Tags
        // count from 1 and children from 0, hence k - 1; at() throws if the tag has no label.
        ShowModel(g());
        return *static_cast<tk::Label*>(
            w().tagLayer->Children().at(static_cast<std::size_t>(k - 1)));
    }
};

TEST_F(TagTest, CreationDrawsSpeedThenAngle) {
    NoWaves();
    Spawn(ItemKind::Apple1, 123.5f, 45.25f, 1);
    // The state is set after Spawn, so draws made by spawning cannot shift the result. The angles
    // come from the second and fourth draws: over 360 values, 134775814 * 360 >> 32 = 11 and
    // 870078620 * 360 >> 32 = 72.
    g().rng.SetState(0);
    TagOnItem(1);
    TagOnItem(1);
    ASSERT_EQ(g().tags.count, 2);
    // Slot 0 holds no tag, so the size is the count plus one.
    EXPECT_EQ(g().tags.slots.size(), 3u);
    // From state 0: (speed 1, angle 11), then (2, 72).
    EXPECT_EQ(TagAt(1).speed, 1.0);
    EXPECT_EQ(TagAt(1).angle, 11);
    EXPECT_EQ(TagAt(2).speed, 2.0);
    EXPECT_EQ(TagAt(2).angle, 72);
    for (int k = 1; k <= 2; ++k) {
        const Tag& t = TagAt(k);
        EXPECT_EQ(t.lifeLeft, 4.0);
        EXPECT_EQ(t.alpha, 255.0);
        EXPECT_EQ(t.x, 123.5f);
        EXPECT_EQ(t.y, 45.25f);
        const tk::Label& l = ShownTag(k);
        EXPECT_TRUE(l.Visible());
        EXPECT_FALSE(l.HandlesPointer());
        EXPECT_EQ(l.X(), 123.5f);
        EXPECT_EQ(l.Y(), 45.25f);
        EXPECT_TRUE(l.AutoSize());
    }
    // The label takes the size of its text, in the bold tag font.
    StyleTag(TagAt(1), 10, 220, 30, 28, "+4 КОМБО X2!");
    // StyleTag changes only the model, so the label has to be fetched through ShownTag again to
    // show the new text.
    const tk::Label& l = ShownTag(1);
    EXPECT_EQ(l.Text(), "+4 КОМБО X2!");
    EXPECT_EQ(l.Font().size, 28.0f);
    EXPECT_EQ(l.Font().family, kFontFamily);
    EXPECT_TRUE(l.Font().bold);
    EXPECT_EQ(l.FontColor(), (tk::Color{10, 220, 30, 255}));
    const auto [w, h] = t.fonts.Measure("+4 КОМБО X2!", l.Font());
    EXPECT_EQ(l.Width(), static_cast<float>(w));
    EXPECT_EQ(l.Height(), static_cast<float>(h));
}

TEST_F(ModelRound, AnUpdateDriftsWithTheFactor314) {
    struct Case {
        int angle;
        float x, y;
    };
    // From (300, 200) at speed 2, after the speed has dropped to 1.995. The factor 3.14 turns
    // 90, 180 and 270 a little: at 180 the tag also creeps upward.
    const Case cases[] = {
        {0, 301.994995f, 200.0f},
        {90, 300.001587f, 198.005005f},
        {180, 298.005005f, 199.996826f},
        {270, 299.995239f, 201.994995f},
    };
    NoWaves();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Tag& t = AddTag(300, 200, "+1", 25);
        // Speed and angle are overwritten so that the drawn values do not matter. The speed drops
        // first, then the tag moves by its cosine in x and against its sine in y. At 90 the angle
        // is 90 * 3.14 / 180 = 1.57, and 1.995 * cos(1.57) = 0.0016 is the small step in x.
        t.speed = 2;
        t.angle = c.angle;
        UpdateTags(g().tags);
        EXPECT_FLOAT_EQ(t.x, c.x);
        EXPECT_FLOAT_EQ(t.y, c.y);
        EXPECT_DOUBLE_EQ(t.speed, 1.995);
        EXPECT_DOUBLE_EQ(t.lifeLeft, 3.95);
        EXPECT_EQ(t.alpha, 252.0);
        while (g().tags.count > 0) RemoveTag(g().tags, 1);
    }
}

TEST_F(ModelRound, TheColourIsRebuiltFromTheFieldsEveryTick) {
    NoWaves();
    Tag& t = AddTag(300, 200, "+1", 25);
    // Red and green together pin the rounding: halves rounded up would give 13 for 12.5, and
    // cutting off the fraction would give 13 for 13.5.
    t.red = 12.5;     // halves to even: 12
    t.green = 13.5;   // 14
    t.blue = 0.4;     // 0
    t.alpha = 100.5;  // 97.5 after the update: 98
    UpdateTags(g().tags);
    EXPECT_EQ(t.colour, (TagColour{12, 14, 0, 98}));
}

TEST_F(TagTest, ATagIsRemovedInIts81stUpdate) {
    NoWaves();
    Tag& t = AddTag(300, 200, "+1", 25);
    t.speed = 1;
    t.angle = 0;
    // 80 steps of 0.05 should use up the life of 4 exactly, but rounding leaves a tiny rest above
    // 0, so the tag lives until update 81. Alpha is then 255 - 80 * 3 = 15, and the distance 80 *
    // (0.995 + 0.6) / 2 = 63.8.
    for (int k = 1; k <= 80; ++k) UpdateTags(g().tags);
    ASSERT_EQ(g().tags.count, 1);
    EXPECT_GT(t.lifeLeft, 0.0);
    EXPECT_LT(t.lifeLeft, 1e-9);
    EXPECT_EQ(t.alpha, 15.0);
    EXPECT_NEAR(t.speed, 0.6, 1e-12);
    EXPECT_NEAR(t.x - 300.0f, 63.8, 1e-3);  // 80 steps of 0.995 down to 0.6
    // The label has to exist before the removal, or the empty layer below would prove nothing.
    ShownTag(1);
    UpdateTags(g().tags);
    ShowModel(g());
    EXPECT_EQ(g().tags.count, 0);
    EXPECT_EQ(g().tags.slots.size(), 1u);
    EXPECT_TRUE(w().tagLayer->Children().empty());
}

TEST_F(TagTest, RemovingTheFirstOfThreeKeepsTheOthersWholeAndUpdatesThemOnce) {
    NoWaves();
    Tag& a = AddTag(50, 60, "+1", 25);
    a.speed = 1;
    a.angle = 0;
    // This brings the first tag to its last update, while the two added next are still fresh.
    for (int k = 1; k <= 80; ++k) UpdateTags(g().tags);
    AddTag(300, 200, "+4 КОМБО X2!", 28);
    AddTag(400, 300, "-10 секунд!", 25);
    struct Was {
        tk::Label* label;
        std::string text;
        float x, y, w, h, size;
        double speed, live, transparent, r, g, b;
        int angle;
    };
    Was was[3];
    for (int k = 1; k <= 3; ++k) {
        Tag& t = TagAt(k);
        // The two survivors get different speeds, angles and colours, so a field left behind in
        // the move shows up.
        if (k > 1) {
            t.speed = k == 2 ? 2 : 1;
            t.angle = k == 2 ? 0 : 90;
            t.red = 200 + k;
            t.green = 100 + k;
            t.blue = k;
            t.alpha = 255;
        }
        tk::Label& l = ShownTag(k);
        was[k - 1] = {&l,      t.text,     t.x,     t.y,   l.Width(), l.Height(), t.fontSize,
                      t.speed, t.lifeLeft, t.alpha, t.red, t.green,   t.blue,     t.angle};
    }

    // The first tag goes in this update and the others move down a place during the same pass. A
    // pass that then stepped on would miss the tag now in place 1, and one that went over a tag
    // again would move it twice.
    UpdateTags(g().tags);
    ShowModel(g());
    ASSERT_EQ(g().tags.count, 2);
    EXPECT_EQ(g().tags.slots.size(), 3u);
    // The labels stay in their places; the last one is gone.
    EXPECT_EQ(w().tagLayer->Children(), (std::vector<tk::Control*>{was[0].label, was[1].label}));
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const Tag& t = TagAt(k);
        const Was& w = was[k];  // the tag that moved down into place k
        EXPECT_EQ(t.text, w.text);
        EXPECT_EQ(t.fontSize, w.size);
        const tk::Label& l = ShownTag(k);
        EXPECT_EQ(l.Text(), w.text);
        EXPECT_EQ(l.Font().size, w.size);
        EXPECT_TRUE(l.Font().bold);
        EXPECT_EQ(l.Width(), w.w);
        EXPECT_EQ(l.Height(), w.h);
        EXPECT_TRUE(l.AutoSize());
        EXPECT_EQ(t.angle, w.angle);
        EXPECT_DOUBLE_EQ(t.speed, w.speed - 0.005);
        EXPECT_DOUBLE_EQ(t.lifeLeft, w.live - 0.05);
        EXPECT_EQ(t.alpha, w.transparent - 3);
        EXPECT_EQ((std::vector<double>{t.red, t.green, t.blue}),
                  (std::vector<double>{w.r, w.g, w.b}));
        EXPECT_EQ(t.colour,
                  (TagColour{static_cast<std::uint8_t>(w.r), static_cast<std::uint8_t>(w.g),
                             static_cast<std::uint8_t>(w.b), 252}));
    }
    // Moved exactly once: 1.995 right, and 0.995 up.
    EXPECT_FLOAT_EQ(TagAt(1).x, was[1].x + 1.995f);
    EXPECT_FLOAT_EQ(TagAt(1).y, was[1].y);
    // At 90 degrees the factor 3.14 also shifts x by 0.995 * cos(1.57) = 0.0008, which the
    // tolerance allows.
    EXPECT_NEAR(TagAt(2).x, was[2].x, 1e-3);
    EXPECT_NEAR(TagAt(2).y, was[2].y - 0.995, 1e-4);
}

}  // namespace
