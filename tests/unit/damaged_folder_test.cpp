// A damaged game folder: every picture missing in turn, broken pictures, broken music.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestGame.h"
#include "toolkit/Error.h"

namespace {

// The pictures in the order start-up loads them.
std::vector<std::string> LoadOrder() {
    std::vector<std::string> v = {"GUI/NewGame1.png", "GUI/Exit1.png", "GUI/Flag.png",
                                  "GUI/Flag1.png", "GUI/Records1.png"};
    v.insert(v.end(), ItemPictureFiles().begin(), ItemPictureFiles().end());
    struct Part {
        const char* right;
        const char* left;
        int frames;
    };
    // The two hands swap names between the folders: OrcRight/HandRight1 to 3 are followed by
    // OrcLeft/HandLeft1 to 3, while Head, Torso and Foot keep one name in both. Frame numbers
    // start at 1.
    for (Part p : {Part{"Head", "Head", 3}, Part{"Torso", "Torso", 5}, Part{"Foot", "Foot", 3},
                   Part{"HandRight", "HandLeft", 3}, Part{"HandLeft", "HandRight", 3}}) {
        for (int k = 1; k <= p.frames; ++k)
            v.push_back("OrcRight/" + std::string(p.right) + std::to_string(k) + ".png");
        for (int k = 1; k <= p.frames; ++k)
            v.push_back("OrcLeft/" + std::string(p.left) + std::to_string(k) + ".png");
    }
    return v;
}

// How many of the game's pictures hold pixels after a start-up attempt.
int Loaded(TestGame& t) {
    int n = 0;
    // Empty() is negated to a bool, so each picture that has pixels adds 1 and each empty one adds
    // 0.
    for (tk::Rect* r : {t.window().newGameButton, t.window().exitButton, t.window().scorePlate,
                        t.window().timePlate, t.window().recordsButton})
        n += !r->FillPicture().Empty();
    for (const auto& b : t.g().pictures.items) n += !b.Empty();
    for (const auto& part : t.g().pictures.orc)
        for (const auto& facing : part)
            for (const auto& frame : facing) n += !frame.Empty();
    return n;
}

TEST(DamagedFolder, EachMissingPictureStopsStartUpNamingItWithNothingLoadedAfterIt) {
    const auto order = LoadOrder();
    // 5 GUI pictures and 34 orc frames (3 + 5 + 3 + 3 + 3 for each of two folders) leave 22 for
    // ItemPictureFiles(). A picture added to the game must be added to LoadOrder too, or the
    // counts below shift.
    ASSERT_EQ(order.size(), 61u);
    TempGameFolder dir;
    for (std::size_t i = 0; i < order.size(); ++i) {
        dir.Remove(order[i]);
        TestGame t(dir.Path());
        std::string message;
        try {
            t.Start();
        } catch (const tk::Error& e) {
            message = e.what();
        }
        // If Start() does not throw, message stays empty and the search fails, so this line also
        // catches a start-up that ignores the missing file.
        EXPECT_NE(message.find(dir.Path() + order[i]), std::string::npos)
            << order[i] << ": " << message;
        // Loading stops at the first failure, so the number of filled pictures equals the index of
        // the missing one: 0 when the first is gone, 5 when the first item picture is.
        EXPECT_EQ(Loaded(t), static_cast<int>(i)) << order[i];
        EXPECT_FALSE(t.g().clocks.movementTick.Enabled());
        // Put the picture back before the next pass, so that exactly one file is missing each
        // time.
        dir.WritePicture(order[i], 8, 8, 0xFF20A040u);
    }
}

TEST(DamagedFolder, BrokenPicturesStartWithEmptyPicturesAndNoError) {
    TempGameFolder dir;
    dir.Truncate("Food/Meat2.png");
    {
        // The first half of a real picture.
        dir.WritePicture("OrcLeft/Torso3.png", 64, 64, 0xFF808080u);
        auto bytes = tk::ReadWholeFile(dir.File("OrcLeft/Torso3.png"));
        dir.Write("OrcLeft/Torso3.png",
                  std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
    }
    dir.Write("Bonuses/Magnet.png", std::string(5000, '\x5a'));
    dir.Write("GUI/Exit1.png", "GIF89a garbage");
    TestGame t(dir.Path());
    ASSERT_NO_THROW(t.Start());
    EXPECT_TRUE(t.g().pictures.items[13].Empty());
    EXPECT_TRUE(t.g().pictures.items[54].Empty());
    // The indices are part, facing and frame, as in the loops of Loaded. This slot is
    // OrcLeft/Torso3.png, the one orc frame damaged above.
    EXPECT_TRUE(t.g().pictures.orc[2][2][3].Empty());
    EXPECT_TRUE(t.window().exitButton->FillPicture().Empty());
    // An undamaged neighbour must still load, otherwise the checks for empty pictures would also
    // pass if nothing had loaded.
    EXPECT_FALSE(t.g().pictures.items[12].Empty());
    t.RunUntil(2000);  // and the menu runs on
    EXPECT_TRUE(t.g().clocks.movementTick.Enabled());
}

TEST(DamagedFolder, MissingOrGarbageMusicIsSilent) {
    TempGameFolder dir;
    dir.Write("music/main.mp3", std::string(20000, '\x11'));
    auto audio = tk::OpenMixerAudio();  // the real mixer where a device exists, silence otherwise
    // The player gets a plain pointer into audio, which is declared first and so outlives it.
    tk::MediaPlayer player(audio.get());
    // One player takes both files in turn, so a failure on the first must not spoil it for the
    // second.
    for (const std::string& f : {dir.File("music/main.mp3"), dir.File("music/main2.mp3")}) {
        player.SetFileName(f);
        EXPECT_NO_THROW(player.Play());
        player.SetVolume(0.8f);
        player.SetCurrentPosition(0);
    }
}

}  // namespace
