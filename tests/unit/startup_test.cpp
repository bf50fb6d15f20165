// Start-up: the form, the start values, the pictures, and how a broken game folder fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/Error.h"

namespace {

TEST(Startup, LeavesTheMenuWithTheStartValuesAndEveryPicture) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    const Game& s = t.g();
    EXPECT_EQ(s.locations.current, Location::Meadow);
    EXPECT_EQ(s.round.secondsLeft, 120);
    EXPECT_EQ(s.round.phase, Phase::Menu);
    EXPECT_EQ(s.items.waveInterval, 300);
    EXPECT_EQ(s.items.ticksToWave, 300);
    EXPECT_EQ(s.items.perWave, 2);
    EXPECT_EQ(s.items.secondsToBonus, 0);
    EXPECT_EQ(s.orc.speed, 5.0);
    EXPECT_EQ(s.orc.girth, 1.0);
    EXPECT_EQ(s.orc.facing, Facing::Right);
    EXPECT_EQ(s.orc.leftHandX, -65);
    EXPECT_EQ(s.orc.rightHandX, 11);
    EXPECT_EQ((std::vector<int>{s.orc.headY, s.orc.chestY, s.orc.leftHandY, s.orc.rightHandY}),
              (std::vector<int>{177, 102, 110, 110}));
    for (double b : {s.buffs.slowTime.level, s.buffs.pointsToTime.level, s.buffs.doubleSpeed.level,
                     s.buffs.magnet.level, s.buffs.sponge.level})
        EXPECT_EQ(b, -1.0);
    // Only slots 1 to 16 and 50 to 55 may hold a picture. The rest are checked as well: for slot
    // 17 `loaded` is false, so its bitmap must be empty.
    for (int slot = 1; slot <= 200; ++slot) {
        bool loaded = slot <= 16 || (slot >= 50 && slot <= 55);
        EXPECT_EQ(s.pictures.items[slot].Empty(), !loaded) << "slot " << slot;
    }
    int orc = 0;
    for (int p = 1; p <= 5; ++p)
        for (int f = 1; f <= 2; ++f)
            for (int k = 1; k <= 10; ++k) orc += !s.pictures.orc[p][f][k].Empty();
    EXPECT_EQ(orc, 34);
    EXPECT_FALSE(t.window().newGameButton->FillPicture().Empty());
    EXPECT_FALSE(t.window().recordsButton->FillPicture().Empty());
    // The movement tick and the round clock already run in the menu, while the round tick and the
    // location transition wait. So seconds pass on the round clock before a round is started.
    EXPECT_TRUE(t.g().clocks.movementTick.Enabled());
    EXPECT_FALSE(t.g().clocks.roundTick.Enabled());
    EXPECT_FALSE(t.g().clocks.locationTransition.Enabled());
    EXPECT_TRUE(t.g().clocks.roundClock.Enabled());
    EXPECT_EQ(t.window().music->FileName(), dir.Path() + "music/main.mp3");
    EXPECT_EQ(t.window().music->Volume(), 0.8f);
}

// Start() is not called here, so these are the form's values as built, before start-up changes
// them.
TEST(Startup, FormHoldsTheScene) {
    TempGameFolder dir;
    TestGame t(dir.Path());
    const GameWindow& f = t.window();
    // Drawing order, back to front.
    const std::vector<const tk::Control*> order(f.Children().begin(), f.Children().end());
    // The pointers are compared in order, so two controls that change places fail the test. The
    // order decides what covers what: tags lie over items, and the overlay, being last, over the
    // whole scene.
    EXPECT_EQ(order, (std::vector<const tk::Control*>{
                         f.backdrop, f.exitButton, f.newGameButton, f.orc.group, f.itemLayer,
                         f.tagLayer, f.hud, f.arrowToMeadow, f.recordsButton, f.gauges.pointsToTime,
                         f.gauges.slowTime, f.gauges.magnet, f.gauges.doubleSpeed, f.gauges.sponge,
                         f.optionsButton, f.helpButton, f.overlay}));
    std::vector<std::string> orc;
    for (const tk::Control* c : f.orc.group->Children()) orc.push_back(c->name);
    EXPECT_EQ(orc, (std::vector<std::string>{"leftHand", "chest", "rightHand", "head", "feet"}));
    EXPECT_EQ(f.orc.feet->X(), 102.0f);
    EXPECT_EQ(f.orc.feet->Y(), 414.0f);
    EXPECT_EQ(f.backdrop->Picture().Width(), 1000);
    EXPECT_EQ(f.backdrop->Width(), 2000.0f);
    EXPECT_FALSE(f.backdrop->Smooth());
    EXPECT_EQ(f.arrowToMeadow->RotationAngle(), 180.0f);
    EXPECT_FALSE(f.arrowToMeadow->Visible());
    EXPECT_FALSE(f.scoreLabel->Visible());
    EXPECT_EQ(f.timeLabel->Text(), "Time: ");  // English until start-up sets the language
    EXPECT_EQ(f.gauges.sponge->X(), 480.0f);
    EXPECT_EQ(f.caption, "Munchfall");
    // The top-left 200 x 100, where the three containers lie, takes no pointer input.
    EXPECT_EQ(f.HitTest(100, 50), nullptr);
    EXPECT_EQ(f.HitTest(700, 570), f.arrowToAutumn);  // outside its container's rectangle
}

TEST(Startup, AMissingPictureStopsStartUpAtThatFile) {
    TempGameFolder dir;
    dir.Remove("Food/Carrot2.png");
    TestGame t(dir.Path());
    try {
        t.Start();
        FAIL() << "start-up went on";
    } catch (const tk::Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.Path() + "Food/Carrot2.png"), std::string::npos)
            << e.what();
    }
    // Items load in slot order: slot 10 comes before the missing carrot and keeps its picture,
    // slot 12 comes after it. The orc's pictures follow the items, and the movement tick, which a
    // finished start-up leaves running, is still off.
    EXPECT_FALSE(t.g().pictures.items[10].Empty());
    EXPECT_TRUE(t.g().pictures.items[12].Empty());  // nothing after the missing file was loaded
    EXPECT_TRUE(t.g().pictures.orc[1][1][1].Empty());
    EXPECT_FALSE(t.g().clocks.movementTick.Enabled());
}

// An empty file is treated unlike a missing one: Start() returns, the score plate stays without a
// picture and the time plate still gets its own.
TEST(Startup, AZeroLengthPlatePictureIsNoError) {
    TempGameFolder dir;
    dir.Truncate("GUI/Flag.png");
    TestGame t(dir.Path());
    t.Start();
    EXPECT_TRUE(t.window().scorePlate->FillPicture().Empty());
    EXPECT_FALSE(t.window().timePlate->FillPicture().Empty());
}

TEST(Startup, GameFolderWithANonAsciiName) {
    // The name has two folder levels, a space and Cyrillic letters. Slot 55 is the last one
    // filled, so finding it loaded shows that the item pictures were read to the end.
    TempGameFolder dir("Игры/Мунч ёж");
    TestGame t(dir.Path());
    t.Start();
    EXPECT_FALSE(t.g().pictures.items[55].Empty());
    EXPECT_EQ(t.g().folder, dir.Path());
}

// The texts are samples typed in here, not taken from the game, so a text with new characters is
// covered only once it is added to the list.
TEST(Text, EveryTextTheGameShowsHasItsGlyphs) {
    TempGameFolder dir;
    tk::FontLibrary fonts(dir.Path(), GameFaces());
    const char* texts[] = {
        "Счет : 0 Очков",
        "Время : 120 сек.",
        "+6 КОМБО X3!",
        "-10 секунд!",
        "Замедление времени!",
        "+10 секунд!",
        "Время вместо очков!",
        "Ускорение!",
        "Магнит!",
        "Губка!",
        "Поздравляю, вы набрали 57 очков и попали на 1 место в таблице рекордов!",
        "Поздравляю, вы набрали 0 очков.",
        "1) Unknown                57",
        "OK",
        "Score",
        "0123456789()+-!:.,?"};
    for (bool bold : {false, true}) {
        for (const char* text : texts) {
            tk::FontSpec f;
            f.size = 25;
            f.bold = bold;
            EXPECT_TRUE(fonts.MissingGlyphs(text, f).empty()) << text;
        }
    }
    // A FontSpec left at its defaults must lead to a chain that begins with a "comic" file. The
    // sizes are only lower bounds: small differences in the font pass, a text measured as nothing
    // does not.
    tk::FontSpec f;
    auto chain = fonts.ChainFiles(f);
    ASSERT_FALSE(chain.empty());
    EXPECT_NE(chain.front().find("comic"), std::string::npos) << chain.front();
    auto [w, h] = fonts.Measure("Счет : 0 Очков", f);
    EXPECT_GT(w, 40);
    EXPECT_GT(h, 8);
}

TEST(Sim, WritesShotsAndDumps) {
    TempGameFolder dir;
    std::string shot = dir.File("shot.png"), dump = dir.File("dump.json");
    std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                      "' --shot 250:'" + shot + "' --dump 1000:'" + dump + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["Pause"], 1);
    // A movement tick takes 15.625 ms, so the 64th falls at 64 * 15.625 = 1000 ms exactly. A count
    // of 64 means that the dump at 1000 ms is taken after the timers due at that same moment.
    EXPECT_EQ(j["timers"]["MoveTimer"]["fired"], 64);
    EXPECT_EQ(j["timers"]["Menu"]["fired"], 1);
    EXPECT_EQ(j["Mounth"], nlohmann::json::array({0, 0, 0, 0}));
    tk::Bitmap b;
    b.LoadFromFile(shot);
    EXPECT_EQ(b.Width(), 800);
    EXPECT_EQ(b.Height(), 600);
    // The same command now has to fail. The shot and the dump of the first run are still in the
    // folder, so only the exit status can tell.
    dir.Remove("Food/Meat1.png");
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace

namespace {

// Three whole rounds through the runner, walking to and fro; under the sanitizer build the
// runner is instrumented too, so a leak or a memory error fails it.
TEST(Sim, ThreeWholeRoundsEndInTheTable) {
    TempGameFolder dir;
    std::string script;
    // Each round gets 122 s of the script: the click on New Game at t0, Return at t0 + 121 s to
    // close the result box, and a second to spare. The rounds start at 1000, 123000 and 245000 ms;
    // the last Return comes at 366000, before the dump at 367000.
    for (int round = 0; round < 3; ++round) {
        const int t0 = 1000 + round * 122000;
        script += std::to_string(t0) + " click 660 58\n";
        // D and A take turns every 2 s, held for 700 ms. The last press, at k = 59, comes 118.5 s
        // after the click, so the walking lasts nearly the whole round.
        for (int k = 0; k < 60; ++k) {
            const int t = t0 + 500 + k * 2000;
            const char* key = k % 2 ? "A" : "D";
            script += std::to_string(t) + " key down " + key + "\n";
            script += std::to_string(t + 700) + " key up " + key + "\n";
        }
        script += std::to_string(t0 + 121000) + " key down Return\n";
        script += std::to_string(t0 + 121100) + " key up Return\n";
    }
    dir.Write("play.script", script);
    const std::string dump = dir.File("end.json");
    std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                      "' --script '" + dir.File("play.script") + "' --dump 367000:'" + dump +
                      "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["Pause"], 1);
    EXPECT_TRUE(j["MessageBox"].is_null());
    EXPECT_EQ(j["timers"]["Timer1"]["enabled"], false);
    int entries = 0;
    // Each comparison adds 1 or 0, which counts the entries that have a name. The bound is low
    // because the scores depend on what was caught.
    for (const auto& e : j["RecordsLoad"]) entries += e["NameLength"].get<int>() > 0;
    EXPECT_GE(entries, 1);
    EXPECT_EQ(std::filesystem::file_size(dir.File("Records.dat")), 1188u);
}

}  // namespace

namespace {

// A round replayed from the same input ends in the same state, to the last variable.
TEST(Sim, ARoundReplaysExactly) {
    std::string script = "900 move 660 58\n1000 click 660 58\n";
    // The 40 walks start 2.9 s apart. The longest hold, at k = 39, is 600 + 37 * 39 = 2043 ms, so
    // a walking key is up again before the next one goes down.
    for (int k = 0; k < 40; ++k) {
        const int t = 1300 + k * 2900;
        script += std::to_string(t) + (k % 3 ? " key down D\n" : " key down A\n");
        script += std::to_string(t + 600 + 37 * k) + (k % 3 ? " key up D\n" : " key up A\n");
        // Every fourth walk also jumps, with Space held for 13 * k ms: 468 at k = 36, but 0 at k =
        // 0, where press and release share one moment. These times are earlier than the key up
        // written just before, so the script is not in order of time.
        if (k % 4 == 0)
            script += std::to_string(t + 100) + " key down Space\n" +
                      std::to_string(t + 100 + 13 * k) + " key up Space\n";
    }
    // The dumps arrive as middle and end of the first run, then middle and end of the second,
    // which is why 0 is compared with 2 and 1 with 3.
    std::vector<nlohmann::json> dumps;
    for (int run = 0; run < 2; ++run) {
        TempGameFolder dir;
        dir.Write("play.script", script);
        const std::string mid = dir.File("mid.json"), end = dir.File("end.json");
        std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                          "' --script '" + dir.File("play.script") + "' --dump 60000:'" + mid +
                          "' --dump 125000:'" + end + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        for (const std::string& f : {mid, end}) {
            std::ifstream in(f);
            nlohmann::json j = nlohmann::json::parse(in);
            // Only the folder differs: each run has its own.
            j.erase("Path");
            j["MediaPlayer1"].erase("FileName");
            dumps.push_back(j);
        }
    }
    EXPECT_EQ(dumps[0], dumps[2]);
    EXPECT_EQ(dumps[1], dumps[3]);
    // Two runs that never left the menu would be equal too, so the dump at 60 s must also show
    // that something happened.
    EXPECT_GT(dumps[0]["MuchFruits"].get<int>() + dumps[0]["Scoree"].get<int>(),
              0);  // a live round
}

}  // namespace
