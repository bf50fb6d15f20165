// Floating tags: creation, drift, fading, life and the compacting removal.
#include "round/Tags.h"

#include <gtest/gtest.h>

#include "round_fixture.h"
#include "toolkit/Text.h"

namespace {

struct TagTest : RoundTest {
    // A tag at an item at (x, y), styled the way the catching code styles it.
    Lables& MakeTag(float x, float y, const std::string& text, float size) {
        AddItem(1, x, y, 1, 0);
        CreateTag(g(), s().MuchFruits);
        Lables& t = Tag(s().MuchLables);
        t.R = 10;
        t.G = 220;
        t.B = 30;
        t.Text->SetFontColor(tk::Color{10, 220, 30, 255});
        tk::FontSpec font = t.Text->Font();
        font.family = "Comic Sans MS";
        font.size = size;
        font.bold = true;
        t.Text->SetFont(font);
        t.Text->SetText(text);
        return t;
    }
};

TEST_F(TagTest, CreationDrawsSpeedThenAngle) {
    NoWaves();
    AddItem(1, 123.5f, 45.25f, 1, 0);
    s().Rng.SetState(0);
    CreateTag(g(), 1);
    CreateTag(g(), 1);
    ASSERT_EQ(s().MuchLables, 2);
    EXPECT_EQ(s().Tags.size(), 3u);
    EXPECT_EQ(Tag(0).Text, nullptr);
    // From state 0: (speed 1, angle 11), then (2, 72).
    EXPECT_EQ(Tag(1).Speed, 1.0);
    EXPECT_EQ(Tag(1).Angle, 11);
    EXPECT_EQ(Tag(2).Speed, 2.0);
    EXPECT_EQ(Tag(2).Angle, 72);
    for (int k = 1; k <= 2; ++k) {
        const Lables& t = Tag(k);
        EXPECT_EQ(t.LiveTime, 4.0);
        EXPECT_EQ(t.Transparent, 255.0);
        EXPECT_EQ(t.Text->Parent(), f().TEXTTAGS3);
        EXPECT_TRUE(t.Text->Visible());
        EXPECT_FALSE(t.Text->HandlesPointer());
        EXPECT_EQ(t.Text->X(), 123.5f);
        EXPECT_EQ(t.Text->Y(), 45.25f);
        EXPECT_TRUE(t.Text->AutoSize());
    }
    // The label takes the size of its text.
    Tag(1).Text->SetFontSize(28);
    Tag(1).Text->SetText("+4 КОМБО X2!");
    const auto [w, h] = t.fonts.Measure("+4 КОМБО X2!", Tag(1).Text->Font());
    EXPECT_EQ(Tag(1).Text->Width(), static_cast<float>(w));
    EXPECT_EQ(Tag(1).Text->Height(), static_cast<float>(h));
}

TEST_F(TagTest, AnUpdateDriftsWithTheFactor314) {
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
        Lables& t = MakeTag(300, 200, "+1", 25);
        t.Speed = 2;
        t.Angle = c.angle;
        UpdateTags(g());
        EXPECT_FLOAT_EQ(t.Text->X(), c.x);
        EXPECT_FLOAT_EQ(t.Text->Y(), c.y);
        EXPECT_DOUBLE_EQ(t.Speed, 1.995);
        EXPECT_DOUBLE_EQ(t.LiveTime, 3.95);
        EXPECT_EQ(t.Transparent, 252.0);
        while (s().MuchLables > 0) RemoveTag(g(), 1);
    }
}

TEST_F(TagTest, TheColourIsRebuiltFromTheFieldsEveryTick) {
    NoWaves();
    Lables& t = MakeTag(300, 200, "+1", 25);
    t.R = 12.5;             // halves to even: 12
    t.G = 13.5;             // 14
    t.B = 0.4;              // 0
    t.Transparent = 100.5;  // 97.5 after the update: 98
    UpdateTags(g());
    EXPECT_EQ(t.Text->FontColor(), (tk::Color{12, 14, 0, 98}));
}

TEST_F(TagTest, ATagIsRemovedInIts81stUpdate) {
    NoWaves();
    Lables& t = MakeTag(300, 200, "+1", 25);
    t.Speed = 1;
    t.Angle = 0;
    for (int k = 1; k <= 80; ++k) UpdateTags(g());
    ASSERT_EQ(s().MuchLables, 1);
    EXPECT_GT(t.LiveTime, 0.0);
    EXPECT_LT(t.LiveTime, 1e-9);
    EXPECT_EQ(t.Transparent, 15.0);
    EXPECT_NEAR(t.Speed, 0.6, 1e-12);
    EXPECT_NEAR(t.Text->X() - 300.0f, 63.8, 1e-3);  // 80 steps of 0.995 down to 0.6
    UpdateTags(g());
    EXPECT_EQ(s().MuchLables, 0);
    EXPECT_EQ(s().Tags.size(), 1u);
    EXPECT_TRUE(f().TEXTTAGS3->Children().empty());
}

TEST_F(TagTest, RemovingTheFirstOfThreeKeepsTheOthersWholeAndUpdatesThemOnce) {
    NoWaves();
    Lables& a = MakeTag(50, 60, "+1", 25);
    a.Speed = 1;
    a.Angle = 0;
    for (int k = 1; k <= 80; ++k) UpdateTags(g());
    MakeTag(300, 200, "+4 КОМБО X2!", 28);
    MakeTag(400, 300, "-10 секунд!", 25);
    struct Was {
        tk::Label* label;
        std::string text;
        float x, y, w, h, size;
        double speed, live, transparent, r, g, b;
        int angle;
    };
    Was was[3];
    for (int k = 1; k <= 3; ++k) {
        Lables& t = Tag(k);
        if (k > 1) {
            t.Speed = k == 2 ? 2 : 1;
            t.Angle = k == 2 ? 0 : 90;
            t.R = 200 + k;
            t.G = 100 + k;
            t.B = k;
            t.Transparent = 255;
        }
        was[k - 1] = {t.Text,
                      t.Text->Text(),
                      t.Text->X(),
                      t.Text->Y(),
                      t.Text->Width(),
                      t.Text->Height(),
                      t.Text->Font().size,
                      t.Speed,
                      t.LiveTime,
                      t.Transparent,
                      t.R,
                      t.G,
                      t.B,
                      t.Angle};
    }

    UpdateTags(g());
    ASSERT_EQ(s().MuchLables, 2);
    EXPECT_EQ(s().Tags.size(), 3u);
    // The labels stay in their places; the last one is gone.
    EXPECT_EQ(Tag(1).Text, was[0].label);
    EXPECT_EQ(Tag(2).Text, was[1].label);
    EXPECT_EQ(f().TEXTTAGS3->Children(), (std::vector<tk::Control*>{was[0].label, was[1].label}));
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const Lables& t = Tag(k);
        const Was& w = was[k];  // the tag that moved down into place k
        EXPECT_EQ(t.Text->Text(), w.text);
        EXPECT_EQ(t.Text->Font().size, w.size);
        EXPECT_TRUE(t.Text->Font().bold);
        EXPECT_EQ(t.Text->Width(), w.w);
        EXPECT_EQ(t.Text->Height(), w.h);
        EXPECT_TRUE(t.Text->AutoSize());
        EXPECT_EQ(t.Angle, w.angle);
        EXPECT_DOUBLE_EQ(t.Speed, w.speed - 0.005);
        EXPECT_DOUBLE_EQ(t.LiveTime, w.live - 0.05);
        EXPECT_EQ(t.Transparent, w.transparent - 3);
        EXPECT_EQ((std::vector<double>{t.R, t.G, t.B}), (std::vector<double>{w.r, w.g, w.b}));
        EXPECT_EQ(t.Text->FontColor(),
                  (tk::Color{static_cast<std::uint8_t>(w.r), static_cast<std::uint8_t>(w.g),
                             static_cast<std::uint8_t>(w.b), 252}));
    }
    // Moved exactly once: 1.995 right, and 0.995 up.
    EXPECT_FLOAT_EQ(Tag(1).Text->X(), was[1].x + 1.995f);
    EXPECT_FLOAT_EQ(Tag(1).Text->Y(), was[1].y);
    EXPECT_NEAR(Tag(2).Text->X(), was[2].x, 1e-3);
    EXPECT_NEAR(Tag(2).Text->Y(), was[2].y - 0.995, 1e-4);
}

}  // namespace
