// The started game the rule tests play on, and a round begun in it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "game/Frame.h"
#include "game/View.h"

// A mouth far off the scene: nothing is caught.
inline constexpr ScreenRect kNoMouth{-10000, -10000, -9990, -9990};
// A mouth over the whole scene: everything is caught.
inline constexpr ScreenRect kWideMouth{-2000, -2000, 3000, 3000};

// A game after start-up, in the menu, headless on its virtual clock: the fixture every test of
// the game's rules builds on. g() is the game, w() its window.
struct StartedGame : ::testing::Test {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    Game& g() { return *t.game; }
    GameWindow& w() { return t.window(); }

    void SetUp() override { t.Start(); }

    // A falling item, added as the spawner adds the ones it draws (upright).
    FallingItem& Spawn(ItemKind kind, float x, float y, double speed,
                       Flight flight = Flight::Straight, float side = 64) {
        return AddItem(g().items, ItemSpawn{kind, x, y, side, 0.0f, speed, flight});
    }
    // A tag over a catch at (x, y), made as a catch makes it, styled green.
    Tag& AddTag(float x, float y, const std::string& text = "+1", float size = 25) {
        Tag& t = CreateTag(g().tags, x, y, g().rng);
        StyleTag(t, 10, 220, 30, size, text);
        return t;
    }
    FallingItem& Item(int i) { return g().items.At(i); }
    Tag& TagAt(int i) { return g().tags.slots[static_cast<std::size_t>(i)]; }
    // The picture that shows item i, once the model is shown.
    tk::Image& Shown(int i) {
        ShowModel(g());
        return *static_cast<tk::Image*>(
            w().itemLayer->Children().at(static_cast<std::size_t>(i - 1)));
    }
};

// ... with a round begun by New Game, driven by direct calls of the round tick (no loop, so no
// other timer runs in between).
struct RoundTest : StartedGame {
    void SetUp() override {
        StartedGame::SetUp();
        StartRound(g());
        g().orc.mouth = kNoMouth;
    }

    // Stops the waves: the countdown runs out and makes no items.
    void NoWaves() { g().items.perWave = 0; }

    // A catch of item i, booked as the round tick books it.
    void Eat(int i) {
        BookCatch(g().round, EatItem(g().items, i, g().orc, g().tags, g().buffs,
                                     g().locations.current, g().rng, g().texts));
        ShowScore(g().round, *w().scoreLabel, g().texts);
    }
    bool Move(int i) { return MoveItem(g().items, i, g().buffs, g().orc.feet.x); }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) OnRoundTick(g());
    }
};
