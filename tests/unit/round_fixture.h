// A started game with a round begun by New Game, driven by direct calls of the round tick
// (no loop, so no other timer runs in between).
#pragma once
#include <gtest/gtest.h>

#include "TestGame.h"
#include "game/Frame.h"
#include "game/View.h"

// A mouth far off the scene: nothing is caught.
inline constexpr ScreenRect kNoMouth{-10000, -10000, -9990, -9990};
// A mouth over the whole scene: everything is caught.
inline constexpr ScreenRect kWideMouth{-2000, -2000, 3000, 3000};

struct RoundTest : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    Game& g() { return *t.game; }
    Game& s() { return t.g(); }
    GameWindow& f() { return t.window(); }

    void SetUp() override {
        t.Start();
        StartRound(g());
        s().orc.mouth = kNoMouth;
    }

    // Stops the waves: the countdown runs out and makes no items.
    void NoWaves() { s().items.perWave = 0; }

    // Appends an item through the spawner and then gives it the state wanted.
    FallingItem& AddItem(int kind, float x, float y, double speed, int flight, float size = 64) {
        SpawnItem(g().items, g().rng);
        FallingItem& it = s().items.slots[static_cast<std::size_t>(s().items.count)];
        it.kind = static_cast<ItemKind>(kind);
        it.speed = speed;
        it.flight = static_cast<Flight>(flight);
        it.x = x;
        it.y = y;
        it.width = size;
        it.height = size;
        it.angle = 0;
        return it;
    }
    // The picture that shows item i, once the model is shown.
    tk::Image& Shown(int i) {
        ShowModel(g());
        return *static_cast<tk::Image*>(
            f().itemLayer->Children().at(static_cast<std::size_t>(i - 1)));
    }
    FallingItem& Item(int i) { return s().items.slots[static_cast<std::size_t>(i)]; }
    Tag& TagAt(int i) { return s().tags.slots[static_cast<std::size_t>(i)]; }
    // A catch of item i, booked as the round tick books it.
    void Eat(int i) {
        BookCatch(g().round, EatItem(g().items, i, g().orc, g().tags, g().buffs,
                                     g().locations.current, g().rng, g().texts));
        ShowScore(g().round, *f().scoreLabel, g().texts);
    }
    bool Move(int i) { return MoveItem(g().items, i, g().buffs, g().orc.feet.x); }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) OnRoundTick(g());
    }
};
