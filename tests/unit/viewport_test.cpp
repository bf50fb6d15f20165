// Where the 800 x 600 scene lands in a window or on a fullscreen desktop, and where a pointer
// there lands in the scene.
#include "toolkit/Viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Follows a frame from scene to output and a pointer back again. FitViewport turns scene, drawable
// and window sizes into a Viewport, ToScene maps window coordinates back through it, and
// SharpScaler and FramePresenter write scene pixels where it says. A SharpScaler gets the viewport
// through Prepare before Resample runs. A FramePresenter remembers state between calls to Put, so
// its tests call it repeatedly on one output buffer and check both the pixels and the rectangles
// returned. ExpectScaled and the Plain helpers work out expected pixels without the toolkit's
// scalers.
constexpr int kSceneW = 800, kSceneH = 600;

TEST(Viewport, TheSceneIsCentredAtTheLargestWholeScaleOrAFractionalOneWhereNoneFits) {
    struct Case {
        const char* what;
        int outW, outH;
        // The picture's rectangle in drawable pixels. Spare space is halved and rounded down, so
        // an odd pixel ends up on the right or below: 1599 wide at 1x leaves 799 spare, and x is
        // 399.
        int x, y, w, h;
        double scale;
        // True when the picture has exactly the output's size. Bars on one pair of sides alone
        // make it false, as at 1024 x 600.
        bool covers;
    };
    // The whole scale is the smaller of the two integer quotients: 1920 x 1080 gives min(2, 1) =
    // 1, placed at (1120 / 2, 480 / 2) = (560, 240). Where that is 0 the exact ratio takes over:
    // 700 x 600 gives min(0.875, 1) = 0.875, so 525 rows, with 75 spare and y at 37.
    const Case cases[] = {
        {"a 1x window", 800, 600, 0, 0, 800, 600, 1, true},
        {"a 2x window", 1600, 1200, 0, 0, 1600, 1200, 2, true},
        {"a 3x window", 2400, 1800, 0, 0, 2400, 1800, 3, true},
        {"fullscreen 1920 x 1080", 1920, 1080, 560, 240, 800, 600, 1, false},
        {"fullscreen 2560 x 1440", 2560, 1440, 480, 120, 1600, 1200, 2, false},
        {"fullscreen 3840 x 2160", 3840, 2160, 720, 180, 2400, 1800, 3, false},
        {"a window a little larger than 2x", 1601, 1300, 0, 50, 1600, 1200, 2, false},
        {"a window just short of 2x", 1599, 1200, 399, 300, 800, 600, 1, false},
        {"a wide output: bars left and right only", 1024, 600, 112, 0, 800, 600, 1, false},
        {"smaller than the scene: fractional, same aspect", 640, 480, 0, 0, 640, 480, 0.8, true},
        {"smaller and narrower: bars above and below", 700, 600, 0, 37, 700, 525, 0.875, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawable and window are the same size here. The fill argument is left at its default,
        // which has to mean whole scales for these expectations to hold.
        const tk::Viewport v = tk::FitViewport(kSceneW, kSceneH, c.outW, c.outH, c.outW, c.outH);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.w, c.w);
        EXPECT_EQ(v.h, c.h);
        EXPECT_DOUBLE_EQ(v.scale, c.scale);
        EXPECT_EQ(v.Covers(), c.covers);
    }
}

TEST(Viewport, FillTakesTheLargestSizeThatKeepsTheAspect) {
    struct Case {
        const char* what;
        int outW, outH;
        int x, y, w, h;
        double scale;
    };
    // With fill the smaller exact ratio is used without rounding: 1920 x 1080 gives min(2.4, 1.8)
    // = 1.8, hence 1440 x 1080 with 240 columns on either side. At least one dimension therefore
    // reaches the output's edge.
    const Case cases[] = {
        {"fullscreen 1920 x 1080", 1920, 1080, 240, 0, 1440, 1080, 1.8},
        {"fullscreen 1920 x 1200: a whole 2x", 1920, 1200, 160, 0, 1600, 1200, 2},
        {"fullscreen 2560 x 1440", 2560, 1440, 320, 0, 1920, 1440, 2.4},
        {"a whole multiple stays whole", 1600, 1200, 0, 0, 1600, 1200, 2},
        {"a maximised window, tall", 1000, 1100, 0, 175, 1000, 750, 1.25},
        {"smaller than the scene: as with whole", 640, 480, 0, 0, 640, 480, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tk::Viewport v =
            tk::FitViewport(kSceneW, kSceneH, c.outW, c.outH, c.outW, c.outH, true);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.w, c.w);
        EXPECT_EQ(v.h, c.h);
        EXPECT_DOUBLE_EQ(v.scale, c.scale);
    }
}

TEST(Viewport, NothingToShowOnAnEmptyOutput) {
    // One dimension at zero or below is enough to empty the picture. The first element is spelled
    // std::pair so that the braced ones after it take its type.
    for (auto [w, h] : {std::pair{0, 0}, {0, 600}, {800, 0}, {-5, 100}}) {
        const tk::Viewport v = tk::FitViewport(kSceneW, kSceneH, w, h, w, h);
        EXPECT_EQ(v.w, 0);
        EXPECT_EQ(v.h, 0);
        // With no picture there is nothing to point at, so the answer is the same -1 that a bar
        // gives.
        EXPECT_EQ(v.ToScene(10, 10).x, -1);
    }
}

TEST(Viewport, APointerLandsOnTheSceneCoordinatesItShowsAndOnTheBarsOutsideTheScene) {
    struct Case {
        const char* what;
        int outW, outH, winW, winH;  // drawable and window (they differ on HiDPI)
        float wx, wy;                // the pointer, window coordinates
        // Whole scene pixels, or -1, -1 when the pointer is on a bar or outside the window.
        float sx, sy;                // where it lands in the scene
    };
    // The pointer is first scaled from window to drawable, then moved by the picture's origin and
    // divided by the scale: 1321 in a 1600 window on a 3200 drawable is 2642, and 2642 / 4 lands
    // in pixel 660. At 0.8 the row 46 must give 58; 46 / 0.8 is only 57.5, while the output
    // pixel's centre, 46.5 / 0.8 = 58.125, falls in the right row.
    const Case cases[] = {
        {"1x: unchanged", 800, 600, 800, 600, 660, 58, 660, 58},
        {"1x: the last pixel", 800, 600, 800, 600, 799, 599, 799, 599},
        {"1x: a fraction of a pixel is the same pixel", 800, 600, 800, 600, 660.75f, 58.2f, 660,
         58},
        {"2x: New Game", 1600, 1200, 1600, 1200, 1320, 116, 660, 58},
        {"2x: the other half of the same block", 1600, 1200, 1600, 1200, 1321, 117, 660, 58},
        {"2x: the next block", 1600, 1200, 1600, 1200, 1322, 118, 661, 59},
        {"2x: the last pixel", 1600, 1200, 1600, 1200, 1599, 1199, 799, 599},
        {"3x: New Game", 2400, 1800, 2400, 1800, 1982, 175, 660, 58},
        {"fullscreen 1920: the first scene pixel", 1920, 1080, 1920, 1080, 560, 240, 0, 0},
        {"fullscreen 1920: New Game", 1920, 1080, 1920, 1080, 1220, 298, 660, 58},
        {"fullscreen 1920: the last scene pixel", 1920, 1080, 1920, 1080, 1359, 839, 799, 599},
        {"fullscreen 1920: the left bar", 1920, 1080, 1920, 1080, 559, 500, -1, -1},
        {"fullscreen 1920: the right bar", 1920, 1080, 1920, 1080, 1360, 500, -1, -1},
        {"fullscreen 1920: the top bar", 1920, 1080, 1920, 1080, 900, 239, -1, -1},
        {"fullscreen 1920: the bottom bar", 1920, 1080, 1920, 1080, 900, 840, -1, -1},
        {"fullscreen 4K: New Game", 3840, 2160, 3840, 2160, 720 + 1980 + 2, 180 + 174, 660, 58},
        {"fullscreen 4K: the corner", 3840, 2160, 3840, 2160, 0, 0, -1, -1},
        {"outside the window", 800, 600, 800, 600, -3, 20, -1, -1},
        {"past the window", 800, 600, 800, 600, 800, 20, -1, -1},
        {"HiDPI 2x drawable, 1x window", 1600, 1200, 800, 600, 660, 58, 660, 58},
        {"HiDPI 2x drawable, 2x window", 3200, 2400, 1600, 1200, 1321, 117, 660, 58},
        {"smaller than the scene", 640, 480, 640, 480, 528, 46, 660, 58},
        {"smaller and narrower: the top bar", 700, 600, 700, 600, 350, 36, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tk::Viewport v = tk::FitViewport(kSceneW, kSceneH, c.outW, c.outH, c.winW, c.winH);
        const tk::Viewport::Point p = v.ToScene(c.wx, c.wy);
        EXPECT_FLOAT_EQ(p.x, c.sx);
        EXPECT_FLOAT_EQ(p.y, c.sy);
    }
}

// Every output pixel of a scene pixel's block maps back to that scene pixel, at every scale.
TEST(Viewport, EveryPixelOfABlockIsItsScenePixel) {
    for (auto [outW, outH] : {std::pair{800, 600},
                              {1600, 1200},
                              {2400, 1800},
                              {1920, 1080},
                              {3840, 2160},
                              {2000, 1500}}) {
        SCOPED_TRACE(std::to_string(outW) + " x " + std::to_string(outH));
        const tk::Viewport v = tk::FitViewport(kSceneW, kSceneH, outW, outH, outW, outH);
        // The block arithmetic below needs a whole scale. 2000 x 1500 would be 2.5 exactly but is
        // shown at 2, with bars of 200 and 150.
        const int s = static_cast<int>(v.scale);
        ASSERT_EQ(v.scale, s);
        for (int sy : {0, 1, 58, 299, 599}) {
            for (int sx : {0, 1, 660, 799}) {
                // The column offset rises while the row offset falls, so d walks a diagonal of the
                // block. Every column and row offset is met once without visiting all s * s
                // pixels.
                for (int d = 0; d < s; ++d) {
                    const tk::Viewport::Point p =
                        v.ToScene(static_cast<float>(v.x + sx * s + d),
                                  static_cast<float>(v.y + sy * s + (s - 1 - d)));
                    ASSERT_EQ(p.x, sx) << "at " << sx << ", " << sy << " + " << d;
                    ASSERT_EQ(p.y, sy) << "at " << sx << ", " << sy << " + " << d;
                }
            }
        }
    }
}

TEST(Viewport, AWindowOpensAtTheSavedScaleWhenItFitsOtherwiseAtTheLargestThatFits) {
    struct Case {
        const char* what;
        // Zero and negative values count as no saved scale, and the largest fitting one is then
        // chosen.
        int saved;
        int areaW, areaH;  // the desktop's usable area, output pixels
        int scale;
    };
    // Fitting needs spare room too: 2x is 1600 x 1200, yet 1800 x 1300 yields 1, while 2560 x 1400
    // yields 2. A saved scale is kept if it fits, even when a larger one would; if it is too large
    // it drops to the largest fitting. The result never goes below 1, even on 640 x 480.
    const Case cases[] = {
        {"1080p with a panel: 1x", 0, 1920, 1050, 1},
        {"1440p: 2x", 0, 2560, 1400, 2},
        {"4K: 3x", 0, 3840, 2120, 3},
        {"a 1024 x 768 screen: 1x", 0, 1024, 768, 1},
        {"a screen smaller than the scene: still 1x", 0, 640, 480, 1},
        {"a desktop just too short for 2x with room left around it", 0, 1800, 1300, 1},
        {"saved 2x on 4K", 2, 3840, 2120, 2},
        {"saved 1x on 4K", 1, 3840, 2120, 1},
        {"saved 3x where it does not fit", 3, 2560, 1400, 2},
        {"saved 5x on 4K: too large", 5, 3840, 2120, 3},
        {"a nonsense saved scale", -2, 2560, 1400, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tk::StartingWindowScale(c.saved, kSceneW, kSceneH, c.areaW, c.areaH), c.scale);
    }
}

}  // namespace

namespace {

// A small scene with a pattern no two neighbours share, so a pixel out of place shows.
std::vector<std::uint32_t> Pattern(int w, int h, std::uint32_t seed) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    // The multiplier is odd, so the low 24 bits differ for every index below 2^24; unsigned
    // overflow simply wraps. The top byte is always 0xFF, so no scene pixel can equal the zero
    // that output buffers start with.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | ((static_cast<std::uint32_t>(i) * 2654435761u + seed) & 0xFFFFFFu);
    return px;
}

// What the output must hold: every scene pixel as a whole block at the viewport's place.
void ExpectScaled(const std::vector<std::uint32_t>& out, int outW, const tk::Viewport& v,
                  const std::vector<std::uint32_t>& scene) {
    // Needs a whole scale of at least 1: a fraction would be cut off, and below 1 the divisions by
    // s would be by zero.
    const int s = static_cast<int>(v.scale);
    // Dividing by s finds the scene pixel: at 3x, output columns 3, 4 and 5 all read scene column
    // 1. Bars are not examined. A failing ASSERT leaves only this helper, and the calling test
    // goes on.
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x)
            ASSERT_EQ(out[static_cast<std::size_t>(v.y + y) * outW + v.x + x],
                      scene[static_cast<std::size_t>(y / s) * v.sceneW + x / s])
                << "output " << v.x + x << ", " << v.y + y;
}

TEST(FramePresenter, PutsTheSceneScaledAndAfterwardsOnlyTheTilesThatChanged) {
    // Width 150 leaves a last tile of 22 columns starting at 128, and height 37 a last row of
    // tiles 5 high starting at 32.
    constexpr int kW = 150, kH = 37;  // tiles that do not divide it evenly
    struct Case {
        const char* what;
        int outW, outH;
    };
    const Case cases[] = {
        {"1x, filling the output", kW, kH},
        {"2x, filling the output", 2 * kW, 2 * kH},
        {"3x, with bars", 3 * kW + 21, 3 * kH + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tk::Viewport v = tk::FitViewport(kW, kH, c.outW, c.outH, c.outW, c.outH);
        const int s = static_cast<int>(v.scale);
        // The buffer is kept across the calls to Put. Since later calls may write only the changed
        // tiles, comparing the whole picture also proves that the skipped tiles kept their pixels.
        std::vector<std::uint32_t> out(static_cast<std::size_t>(c.outW) * c.outH, 0);
        tk::FramePresenter presenter;
        std::vector<std::uint32_t> scene = Pattern(kW, kH, 1);

        // A new presenter has no earlier frame to compare with, so the first Put must return the
        // whole picture as one rectangle.
        auto rects = presenter.Put(scene.data(), v, out.data(), c.outW);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].x, v.x);
        EXPECT_EQ(rects[0].w, v.w);
        ExpectScaled(out, c.outW, v, scene);

        // Two pixels change, one in the last, partial tile.
        scene[5 * kW + 70] ^= 0x00FFFFFFu;
        scene[36 * kW + 149] ^= 0x00FFFFFFu;
        rects = presenter.Put(scene.data(), v, out.data(), c.outW);
        ExpectScaled(out, c.outW, v, scene);
        if (s == 1) {
            ASSERT_EQ(rects.size(), 1u);  // whole at 1x
            EXPECT_EQ(rects[0].w * rects[0].h, v.w * v.h);
        } else {
            ASSERT_EQ(rects.size(), 2u);
            // Tells whether the complete s x s block of scene pixel (sx, sy) lies inside r, in
            // output coordinates.
            auto covers = [&](const tk::PixelRect& r, int sx, int sy) {
                const int ox = v.x + sx * s, oy = v.y + sy * s;
                return ox >= r.x && oy >= r.y && ox + s <= r.x + r.w && oy + s <= r.y + r.h;
            };
            EXPECT_TRUE(covers(rects[0], 70, 5));
            EXPECT_TRUE(covers(rects[1], 149, 36));
            // Rectangles are whole tiles, scaled, not just the changed pixels. The tile at the
            // scene's right and bottom edge is cut to what is left of the scene: at 2x, 44 x 10
            // output pixels.
            EXPECT_EQ(rects[0].w, tk::FramePresenter::kTileW * s);
            EXPECT_EQ(rects[1].w, (kW - 128) * s);
            EXPECT_EQ(rects[1].h, (kH - 32) * s);

            // The same frame again: nothing to send.
            EXPECT_TRUE(presenter.Put(scene.data(), v, out.data(), c.outW).empty());
            // A whole band changing is one rectangle as wide as the scene.
            for (int x = 0; x < kW; ++x) scene[9 * kW + x] += 1;
            rects = presenter.Put(scene.data(), v, out.data(), c.outW);
            ExpectScaled(out, c.outW, v, scene);
            ASSERT_EQ(rects.size(), 1u);
            EXPECT_EQ(rects[0].w, v.w);
        }

        // After a reset (a new surface) the whole frame goes, even unchanged.
        std::fill(out.begin(), out.end(), 0u);
        presenter.Reset();
        rects = presenter.Put(scene.data(), v, out.data(), c.outW);
        ASSERT_EQ(rects.size(), 1u);
        ExpectScaled(out, c.outW, v, scene);
    }
}

TEST(FramePresenter, AViewportThatMovedGetsTheWholeFrame) {
    constexpr int kW = 64, kH = 16;
    const std::vector<std::uint32_t> scene = Pattern(kW, kH, 7);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(300) * 100, 0);
    tk::FramePresenter presenter;
    // The first picture is 128 x 32 at the origin, written with the buffer's stride of 300.
    const tk::Viewport a = tk::FitViewport(kW, kH, 2 * kW, 2 * kH, 2 * kW, 2 * kH);
    presenter.Put(scene.data(), a, out.data(), 300);
    const tk::Viewport b = tk::FitViewport(kW, kH, 300, 100, 300, 100);  // 4x, centred
    ASSERT_NE(b.scale, a.scale);
    // Same scene, same presenter and no Reset: the different viewport alone must discard what was
    // remembered. At 4x the picture is 256 x 64 at (22, 18), so tiles left from the 2x picture
    // would be in the wrong place.
    const auto rects = presenter.Put(scene.data(), b, out.data(), 300);
    ASSERT_EQ(rects.size(), 1u);
    ExpectScaled(out, 300, b, scene);
}

// A channel of a pixel.
int Ch(std::uint32_t p, int shift) {
    // The result is signed on purpose of the comparison in Between, where a channel of 0 less the
    // tolerance must be -1 and not wrap to a huge unsigned value.
    return static_cast<int>((p >> shift) & 255);
}

// True when p lies between a and b channel by channel (a blend of the two), rounding aside.
bool Between(std::uint32_t p, std::uint32_t a, std::uint32_t b) {
    // One level of slack on either side absorbs rounding in the blend. All four bytes must pass,
    // the top one included.
    for (int shift : {0, 8, 16, 24})
        if (Ch(p, shift) < std::min(Ch(a, shift), Ch(b, shift)) - 1 ||
            Ch(p, shift) > std::max(Ch(a, shift), Ch(b, shift)) + 1)
            return false;
    return true;
}

TEST(SharpScaler, EachOutputPixelIsItsScenePixelOrABlendWithTheNextAndThePixelsAreEven) {
    // A checkerboard of black and white shows any pixel taken from the wrong place.
    // On a 1080p screen (1.8) every scene pixel also shows unblended; at lower fractions some
    // are always blended with a neighbour, as a bilinear step down from 2x gives.
    struct Case {
        int outW, outH;
        // Set where each scene column, apart from the two at the edges, must have at least one
        // unblended output pixel.
        bool everyPixelPure;
    };
    for (auto [outW, outH, everyPixelPure] :
         {Case{1920, 1080, true}, Case{1000, 1100, false}, Case{1801, 1013, false}}) {
        SCOPED_TRACE(std::to_string(outW) + " x " + std::to_string(outH));
        constexpr int kW = 80, kH = 60;  // the scene's aspect at a tenth
        std::vector<std::uint32_t> scene(kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                scene[y * kW + x] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
        // Output sizes shrink by ten like the scene: 192 x 108 for 80 x 60 gives min(2.4, 1.8) =
        // 1.8, and 100 x 110 gives 1.25.
        const int ow = outW / 10, oh = outH / 10;
        const tk::Viewport v = tk::FitViewport(kW, kH, ow, oh, ow, oh, true);
        ASSERT_NE(v.scale, std::floor(v.scale));
        tk::SharpScaler sharp;
        sharp.Prepare(v);
        // This buffer holds the picture alone, without bars, so its stride is v.w and Resample's
        // coordinates start at the picture's corner. ToScene expects window coordinates, which is
        // why v.x and v.y are added below.
        std::vector<std::uint32_t> out(static_cast<std::size_t>(v.w) * v.h, 0);
        sharp.Resample(scene.data(), kW, out.data(), v.w, 0, 0, v.w, v.h);
        // Pure (unblended) output columns per scene column, in the purest row: all within one
        // of each other.
        std::vector<int> pure(kW, 0), row(kW, 0);
        for (int y = 0; y < v.h; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < v.w; ++x) {
                const tk::Viewport::Point p =
                    v.ToScene(static_cast<float>(v.x + x), static_cast<float>(v.y + y));
                const int sx = static_cast<int>(p.x), sy = static_cast<int>(p.y);
                const std::uint32_t got = out[static_cast<std::size_t>(y) * v.w + x];
                const std::uint32_t want = scene[sy * kW + sx];
                if (got == want) {
                    ++row[sx];
                    continue;
                }
                // A blend: of the pixel shown there and a neighbour.
                bool blend = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Clamping keeps the neighbours of edge pixels inside the scene.
                        const int nx = std::clamp(sx + dx, 0, kW - 1),
                                  ny = std::clamp(sy + dy, 0, kH - 1);
                        blend = blend || Between(got, want, scene[ny * kW + nx]);
                    }
                ASSERT_TRUE(blend) << "output " << x << ", " << y;
            }
            // Rows that are themselves blended vertically contain few pure pixels, so the row with
            // the most is the one that shows how wide the columns are.
            if (std::accumulate(row.begin(), row.end(), 0) >
                std::accumulate(pure.begin(), pure.end(), 0))
                pure = row;
        }
        // The first and last scene columns are left out: they have a neighbour on one side only,
        // so they can show more pure pixels than the rest.
        const auto [lo, hi] = std::minmax_element(pure.begin() + 1, pure.end() - 1);
        EXPECT_LE(*hi - *lo, 1) << "scene columns shown unevenly wide";
        if (everyPixelPure) {
            EXPECT_GE(*lo, 1) << "a scene column never shown pure";
        }
    }
}

TEST(FramePresenter, FillSendsOnlyWhatChangedAndShowsWhatAFullResampleShows) {
    constexpr int kW = 150, kH = 37;
    const int outW = 271, outH = 80;  // 1.8 and a bit: fill, bars left and right
    // The width sets the scale: 271 / 150 is about 1.807, less than 80 / 37, about 2.16.
    const tk::Viewport v = tk::FitViewport(kW, kH, outW, outH, outW, outH, true);
    ASSERT_NE(v.scale, std::floor(v.scale));
    std::vector<std::uint32_t> scene = Pattern(kW, kH, 3);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(outW) * outH, 0);
    tk::FramePresenter presenter;
    auto rects = presenter.Put(scene.data(), v, out.data(), outW);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, v.w);

    // Draws the current scene with a new presenter, which has to draw everything. It captures by
    // reference, so each call sees the changes made so far.
    auto fresh = [&] {
        std::vector<std::uint32_t> o(static_cast<std::size_t>(outW) * outH, 0);
        tk::FramePresenter p;
        p.Put(scene.data(), v, o.data(), outW);
        return o;
    };
    // Changes at a tile's edge, in the last partial tile, and in the corner.
    for (auto [x, y] : {std::pair{63, 7}, {64, 8}, {149, 36}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        // Copied before Put, which updates out in place; the loop below needs the earlier pixels
        // to find what changed.
        const std::vector<std::uint32_t> before = out;
        // Pixels (63, 7) and (64, 8) sit on either side of a tile corner. Blending carries their
        // colour into output pixels that belong to the neighbouring tiles, so redrawing only the
        // changed tile would leave stale edges.
        scene[static_cast<std::size_t>(y) * kW + x] ^= 0x00FFFFFFu;
        rects = presenter.Put(scene.data(), v, out.data(), outW);
        EXPECT_EQ(out, fresh());
        // Every output pixel that changed lies in a rectangle sent, and little else was sent.
        long sent = 0;
        for (const tk::PixelRect& r : rects) sent += static_cast<long>(r.w) * r.h;
        // Room for two by two tiles of 64 x 8 at 2x: 256 x 32 = 8192 output pixels, less than half
        // the picture.
        EXPECT_LE(sent, 2L * 64 * 2 * 8 * 2 * 2);
        for (int oy = 0; oy < outH; ++oy)
            for (int ox = 0; ox < outW; ++ox) {
                if (out[static_cast<std::size_t>(oy) * outW + ox] ==
                    before[static_cast<std::size_t>(oy) * outW + ox])
                    continue;
                const bool inRect = std::any_of(rects.begin(), rects.end(), [&](auto& r) {
                    return ox >= r.x && oy >= r.y && ox < r.x + r.w && oy < r.y + r.h;
                });
                ASSERT_TRUE(inRect) << "output " << ox << ", " << oy;
            }
    }
    EXPECT_TRUE(presenter.Put(scene.data(), v, out.data(), outW).empty());
}

// The sharp resample worked out pixel by pixel in plain integers: nearest neighbour up to the
// next whole multiple, then a bilinear sample at each output pixel's centre, across first,
// with weights in 256ths.
struct Taps {
    // For each output position, the first scene pixel it samples.
    std::vector<int> at;
    // Weight of the pixel after it, in 256ths; 0 means the first is taken unblended and the one
    // after is not read.
    std::vector<std::uint32_t> next;
};
Taps PlainTaps(int scene, int out) {
    Taps t;
    // Rounds the ratio up: 360 from 200 gives n = 2 and an intermediate width of 400.
    const int n = (out + scene - 1) / scene, big = n * scene;
    for (int x = 0; x < out; ++x) {
        // Maps output centre to intermediate centre. For 360 from 200, x = 1 gives 1.5 * 400 / 360
        // - 0.5 = 1.167.
        const double u = (x + 0.5) * big / out - 0.5;
        const int i0 = static_cast<int>(std::floor(u));
        // Dividing by n returns to scene pixels: 1.167 lies between intermediate pixels 1 and 2,
        // which are scene pixels 0 and 1, so the weight is 0.167 * 256, rounded to 43. If both
        // fall in the same scene pixel there is nothing to blend. At whole ratios the last i0 + 1
        // is one past the end, and the clamp brings it back.
        const int s0 = std::clamp(i0, 0, big - 1) / n, s1 = std::clamp(i0 + 1, 0, big - 1) / n;
        t.at.push_back(s0);
        t.next.push_back(s1 != s0 ? static_cast<std::uint32_t>(std::lround((u - i0) * 256)) : 0);
    }
    return t;
}
std::uint32_t PlainBlend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t p = 0;
    for (int shift : {0, 8, 16, 24}) {
        const std::uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        // The weights add up to 256 and 128 rounds to nearest. The result cannot exceed 255, so no
        // channel spills into the next: two channels of 255 give 65408 >> 8 = 255.
        p |= ((ca * (256 - w) + cb * w + 128) >> 8) << shift;
    }
    return p;
}

TEST(SharpScaler, EveryPartResampledIsWhatPlainArithmeticGives) {
    // Parts of odd sizes and places, so that every pixel count is left over after the batches
    // of eight and four; scales where a scene row is shown unblended in one output row (1.8),
    // in none (1.25) and in two (2.5, 2.27), the part starting at any of them.
    constexpr int kW = 200, kH = 150;
    std::vector<std::uint32_t> scene(kW * kH);
    for (std::size_t i = 0; i < scene.size(); ++i)
        scene[i] = 0xFF000000u | (static_cast<std::uint32_t>(i) * 2654435761u & 0xFFFFFFu);
    struct Case {
        int outW, outH, x0, y0, x1, y1;
    };
    for (const Case& c : {Case{360, 270, 0, 0, 360, 270}, Case{360, 270, 3, 5, 364, 200},
                          Case{250, 190, 7, 1, 19, 30}, Case{399, 299, 100, 100, 113, 101},
                          Case{500, 375, 9, 4, 500, 375}, Case{500, 375, 1, 1, 33, 8},
                          Case{454, 340, 0, 2, 451, 339}}) {
        const tk::Viewport v = tk::FitViewport(kW, kH, c.outW, c.outH, c.outW, c.outH, true);
        // The ends are exclusive and some cases ask for more than the picture has: 364 is cut to
        // 360 so that Resample stays inside the buffer.
        const int x1 = std::min(c.x1, v.w), y1 = std::min(c.y1, v.h);
        SCOPED_TRACE(std::to_string(v.w) + " x " + std::to_string(v.h) + " from " +
                     std::to_string(c.x0) + ", " + std::to_string(c.y0));
        tk::SharpScaler sharp;
        sharp.Prepare(v);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(v.w) * v.h, 0);
        sharp.Resample(scene.data(), kW, out.data(), v.w, c.x0, c.y0, x1, y1);
        const Taps cols = PlainTaps(kW, v.w), rows = PlainTaps(kH, v.h);
        // Blends along a row first. Each PlainBlend rounds, so blending down before across could
        // differ in the last bit from the order being checked.
        auto across = [&](int sy, int x) {
            const std::uint32_t* r = scene.data() + sy * kW;
            const int at = cols.at[x];
            return cols.next[x] ? PlainBlend(r[at], r[at + 1], cols.next[x]) : r[at];
        };
        int wrong = 0;
        for (int y = 0; y < v.h; ++y)
            for (int x = 0; x < v.w; ++x) {
                // Outside the part the buffer must still hold its initial zero, which catches
                // Resample writing beyond its bounds.
                const bool inside = x >= c.x0 && x < x1 && y >= c.y0 && y < y1;
                const int sy = rows.at[y];
                // The row below is read only when its weight is not 0, so the last scene row never
                // leads to a read past the scene.
                const std::uint32_t want =
                    !inside        ? 0
                    : rows.next[y] ? PlainBlend(across(sy, x), across(sy + 1, x), rows.next[y])
                                   : across(sy, x);
                // Mismatches are counted, so a bad case reports one total instead of a failure per
                // pixel.
                wrong += out[static_cast<std::size_t>(y) * v.w + x] != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
