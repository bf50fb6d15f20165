// A started game with a round begun by NewGameClick, driven by direct calls of the round tick
// (no loop, so no other timer runs in between).
#pragma once
#include <gtest/gtest.h>

#include "TestGame.h"
#include "items/RoundTick.h"
#include "shell/Menu.h"

// A mouth far off the scene: nothing is caught.
inline constexpr TRect kNoMouth{-10000, -10000, -9990, -9990};
// A mouth over the whole scene: everything is caught.
inline constexpr TRect kWideMouth{-2000, -2000, 3000, 3000};

struct RoundTest : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    Game& g() { return *t.game; }
    GameState& s() { return t.st(); }
    TForm1& f() { return t.form(); }

    void SetUp() override {
        t.Start();
        NewGameClick(g());
        s().Mounth = kNoMouth;
    }

    // Stops the waves: the countdown runs out and makes no items.
    void NoWaves() { s().NumOfFall = 0; }

    // Appends an item through SpawnFruit and then gives it the state wanted.
    Fruits& AddItem(int types, float x, float y, double speed, int rightLeft, float size = 64) {
        SpawnFruit(g());
        Fruits& it = s().FallingItems[static_cast<std::size_t>(s().MuchFruits)];
        it.types = types;
        it.Speed = speed;
        it.RightLeft = rightLeft;
        it.ImageL->SetPicture(s().FruitBMPs[static_cast<std::size_t>(types)]);
        it.ImageL->SetPosition(x, y);
        it.ImageL->SetSize(size, size);
        it.ImageL->SetRotationAngle(0);
        return it;
    }
    Fruits& Item(int i) { return s().FallingItems[static_cast<std::size_t>(i)]; }
    Lables& Tag(int i) { return s().Tags[static_cast<std::size_t>(i)]; }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) Timer1Timer(g());
    }
};
