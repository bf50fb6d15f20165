// The kept frame: the renderer composes again only the tiles whose drawing changed, and at
// every frame of the recorded two-round play (real art, real fonts, the round-end boxes, both
// locations and the walk between them) that gives the very pixels a whole redraw gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestGame.h"
#include "queue_script.h"
#include "toolkit/Render.h"
#include "toolkit/Viewport.h"

namespace {

namespace fs = std::filesystem;

using OnFrame = std::function<void(const tk::Form&, const tk::MessageBoxView*)>;

// The recorded two-round play in a fresh game: `watch` is given the game once it has started
// and returns what is done with each frame it presents.
void PlayRecorded(const std::function<OnFrame(TestGame&)>& watch) {
    TempGameFolder dir;
    fs::copy(MUNCHFALL_GAME_DIR, dir.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir.File("Records.dat"));
    TestGame t(dir.Path());
    t.Start();
    t.platform.onPresent = watch(t);
    const double origin = t.NowMs();
    const double end =
        QueueScript(t, std::string(MUNCHFALL_GOLDEN_DIR) + "two_rounds.script", origin);
    t.RunUntil(origin + end + 1000);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlowBuild = true;  // the sanitizer's build: fewer frames are compared
#else
constexpr bool kSlowBuild = false;
#endif

TEST(KeptFrame, EveryFrameOfTheRecordedPlayIsWhatAWholeRedrawDraws) {
    std::unique_ptr<tk::Renderer> kept, whole;
    constexpr int kEvery = kSlowBuild ? 8 : 1;
    long frames = 0, compared = 0, differing = 0, firstBad = -1;
    double drawn = 0;  // share of the frame composed anew, summed
    PlayRecorded([&](TestGame& t) -> OnFrame {
        kept = std::make_unique<tk::Renderer>(&t.fonts);
        whole = std::make_unique<tk::Renderer>(&t.fonts);
        whole->SetWholeFrames(true);
        return [&](const tk::Form& form, const tk::MessageBoxView* box) {
            kept->Compose(form, box);
            for (const tk::PixelRect& r : kept->Changed())
                drawn += static_cast<double>(r.w) * r.h / (form.Width() * form.Height());
            if (frames++ % kEvery != 0) return;
            ++compared;
            whole->Compose(form, box);
            if (kept->Frame() != whole->Frame()) {
                ++differing;
                if (firstBad < 0) firstBad = frames - 1;
            }
        };
    });
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "first at frame " << firstBad << " of " << frames;
    // Drawing only what changed draws a small part of a frame on average.
    EXPECT_LT(drawn / frames, 0.5);
    RecordProperty("frames", static_cast<int>(frames));
    std::printf("%ld frames, %.1f %% of a frame composed on average\n", frames,
                100.0 * drawn / frames);
}

// The kept frames put on a window at 2x and filling a 1080p screen, each with only the parts
// the renderer drew anew, as the game shows them: the window holds at every frame compared
// what putting that frame whole would have drawn.
TEST(KeptFrame, EveryFrameOfTheRecordedPlayScaledFromItsChangesIsWhatScalingItWholeDraws) {
    struct Output {
        const char* what;
        int w, h;
        bool fill;
        std::vector<std::uint32_t> pixels, whole;
        tk::FramePresenter presenter;
        long differing = 0, firstBad = -1;
        double sent = 0;  // share of the output sent, summed
    };
    Output outputs[] = {{"2x", 1600, 1200, false, {}, {}, {}},
                        {"fill", 1920, 1080, true, {}, {}, {}}};
    // The sanitizer's build puts only the first round's frames.
    constexpr int kEvery = 32;
    constexpr long kFrames = kSlowBuild ? 3000 : 1L << 30;
    std::unique_ptr<tk::Renderer> kept;
    long frames = 0, compared = 0;
    PlayRecorded([&](TestGame& t) -> OnFrame {
        kept = std::make_unique<tk::Renderer>(&t.fonts);
        return [&](const tk::Form& form, const tk::MessageBoxView* box) {
            kept->Compose(form, box);
            if (frames >= kFrames) return;
            const bool compare = frames++ % kEvery == 0;
            compared += compare;
            for (Output& o : outputs) {
                const tk::Viewport v =
                    tk::FitViewport(static_cast<int>(form.Width()), static_cast<int>(form.Height()),
                                    o.w, o.h, o.w, o.h, o.fill);
                o.pixels.resize(static_cast<std::size_t>(o.w) * o.h);
                for (const tk::PixelRect& r :
                     o.presenter.Put(kept->Frame().data(), v, o.pixels.data(), o.w,
                                     frames == 1 ? nullptr : &kept->Changed()))
                    o.sent += static_cast<double>(r.w) * r.h / (v.w * v.h);
                if (!compare) continue;
                o.whole.assign(o.pixels.size(), 0);
                tk::FramePresenter fresh;
                fresh.Put(kept->Frame().data(), v, o.whole.data(), o.w);
                if (o.pixels != o.whole) {
                    ++o.differing;
                    if (o.firstBad < 0) o.firstBad = frames - 1;
                }
            }
        };
    });
    EXPECT_GT(compared, 90);
    for (const Output& o : outputs) {
        EXPECT_EQ(o.differing, 0) << o.what << ": first at frame " << o.firstBad << " of "
                                  << frames;
        std::printf("%s: %.1f %% of the scene's part of the output sent on average\n", o.what,
                    100.0 * o.sent / frames);
    }
}

}  // namespace
