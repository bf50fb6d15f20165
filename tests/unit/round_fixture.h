// The started game the rule tests play on, and a round begun in it: on the rules' state alone
// (StartedModel, ModelRound), or in the window that shows it (StartedGame, RoundTest).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "game/Frame.h"
#include "game/View.h"
#include "model/Model.h"

// A mouth far off the scene: nothing is caught.
inline constexpr ScreenRect kNoMouth{-10000, -10000, -9990, -9990};
// A mouth over the whole scene: everything is caught.
inline constexpr ScreenRect kWideMouth{-2000, -2000, 3000, 3000};

// What every rule test adds to a round and looks at, on the state `g()` names.
template <typename State>
struct RuleHelpers {
    State* state = nullptr;  // set by the fixture once the state is built
    State& g() { return *state; }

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

    // Stops the waves: the countdown runs out and makes no items.
    void NoWaves() { g().items.perWave = 0; }
    // A catch of item i, eaten, removed and booked as the round tick does it.
    void Eat(int i) {
        const CatchOutcome got = EatItem(g().items, i, g().orc, g().tags, g().buffs,
                                         g().locations.current, g().rng, g().texts);
        RemoveItem(g().items, i);
        BookCatch(g().round, got);
    }
    bool Move(int i) { return MoveItem(g().items, i, g().buffs, g().orc.feet.x); }
};

// The rules' state as the game's start-up leaves it, in the menu: no window, picture, font or
// game folder. The fixture every test of a rule builds on; its texts are English.
struct StartedModel : ::testing::Test, RuleHelpers<Model> {
    Model model;
    StartedModel() { state = &model; }
    void SetUp() override { StartUpModel(model); }
};

// ... with a round begun as New Game begins it, driven by direct calls of the round tick's
// rules.
struct ModelRound : StartedModel {
    void SetUp() override {
        StartedModel::SetUp();
        StartRoundModel(model);
        model.orc.mouth = kNoMouth;
    }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) RoundTick(model);
    }
};

// A game after start-up, in the menu, headless on its virtual clock, with its window, pictures
// and fonts: the fixture of the tests of what the game shows and sounds. g() is the game, w()
// its window.
struct StartedGame : ::testing::Test, RuleHelpers<Game> {
    TempGameFolder dir;
    TestGame t{dir.Path()};
    StartedGame() { state = t.game.get(); }
    GameWindow& w() { return t.window(); }

    void SetUp() override { t.Start(); }

    // The picture that shows item i, once the model is shown.
    tk::Image& Shown(int i) {
        ShowModel(g());
        return *static_cast<tk::Image*>(
            w().itemLayer->Children().at(static_cast<std::size_t>(i - 1)));
    }
};

// ... with a round begun by New Game, driven by direct calls of the round tick's handler (no
// loop, so no other timer runs in between).
struct RoundTest : StartedGame {
    void SetUp() override {
        StartedGame::SetUp();
        StartRound(g());
        g().orc.mouth = kNoMouth;
    }

    // A catch of item i, booked and shown on the plate as the round tick does.
    void Eat(int i) {
        RuleHelpers::Eat(i);
        ShowScore(g().round, *w().scoreLabel, g().texts);
    }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) OnRoundTick(g());
    }
};
