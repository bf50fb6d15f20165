// The kept frame: the renderer composes again only the tiles whose drawing changed, and at
// every frame of the recorded two-round play (real art, real fonts, the round-end boxes, both
// locations and the walk between them) that gives the very pixels a whole redraw gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Render.h"

namespace {

namespace fs = std::filesystem;

// Queues the lines of a runner script the recorded play uses: moves, clicks and keys.
double QueueScript(TestGame& t, const std::string& path, double origin) {
    std::ifstream in(path);
    const tk::KeyBindings bindings(GameInfo().controls);
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        double ms = 0;
        std::string what;
        ls >> ms >> what;
        last = std::max(last, ms);
        if (what == "move" || what == "click") {
            float x = 0, y = 0;
            ls >> x >> y;
            if (what == "move")
                t.Move(origin + ms, x, y);
            else
                t.Click(origin + ms, x, y);
        } else if (what == "key") {
            std::string dir, name;
            ls >> dir >> name;
            // The physical key, as the game's default bindings take it.
            const tk::ActionId k = bindings.Of(name);
            EXPECT_NE(k, tk::kNoAction) << line;
            if (dir == "down")
                t.KeyDown(origin + ms, k);
            else
                t.KeyUp(origin + ms, k);
        } else {
            ADD_FAILURE() << "a script line this test does not read: " << line;
        }
    }
    return last;
}

TEST(KeptFrame, EveryFrameOfTheRecordedPlayIsWhatAWholeRedrawDraws) {
    TempGameFolder dir;
    fs::copy(MUNCHFALL_GAME_DIR, dir.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir.File("Records.dat"));
    TestGame t(dir.Path());
    t.Start();
    tk::Renderer kept(&t.fonts), whole(&t.fonts);
    whole.SetWholeFrames(true);
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kEvery = 8;  // the sanitizer's build is slow: every 8th frame is compared
#else
    constexpr int kEvery = 1;
#endif
    long frames = 0, compared = 0, differing = 0, firstBad = -1;
    double drawn = 0;  // share of the frame composed anew, summed
    t.platform.onPresent = [&](const tk::Form& form, const tk::MessageBoxView* box) {
        kept.Compose(form, box);
        for (const tk::PixelRect& r : kept.Changed())
            drawn += static_cast<double>(r.w) * r.h / (form.Width() * form.Height());
        if (frames++ % kEvery != 0) return;
        ++compared;
        whole.Compose(form, box);
        if (kept.Frame() != whole.Frame()) {
            ++differing;
            if (firstBad < 0) firstBad = frames - 1;
        }
    };
    const double origin = t.NowMs();
    const double end =
        QueueScript(t, std::string(MUNCHFALL_GOLDEN_DIR) + "two_rounds.script", origin);
    t.RunUntil(origin + end + 1000);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "first at frame " << firstBad << " of " << frames;
    // Drawing only what changed draws a small part of a frame on average.
    EXPECT_LT(drawn / frames, 0.5);
    RecordProperty("frames", static_cast<int>(frames));
    std::printf("%ld frames, %.1f %% of a frame composed on average\n", frames,
                100.0 * drawn / frames);
}

}  // namespace
