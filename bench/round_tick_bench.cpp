// The round tick with many live items: spawn countdown, motion and catch test of every item,
// the tag loop and the model shown in the scene, all in one form update (BM_RoundTick); and its
// rules alone on the model (BM_RoundTickRules), so the view's share is the difference. No item
// lands during the run, so the count stays put.
#include <benchmark/benchmark.h>

#include "TestGame.h"
#include "game/Frame.h"
#include "game/View.h"
#include "model/Model.h"

namespace {

// `count` items falling straight from far above, a bonus (spinning) every tenth: ground is
// millions of pixels away, so every item stays live however many ticks the run takes.
void FillWithFallingItems(Model& m, std::int32_t count) {
    m.items.perWave = 0;  // the countdown still runs; waves make nothing
    m.orc.mouth = ScreenRect{300, 250, 340, 290};
    for (std::int32_t k = 0; k < count; ++k) SpawnItem(m.items, m.rng);
    for (std::int32_t i = 1; i <= count; ++i) {
        FallingItem& f = m.items.At(i);
        f.flight = Flight::Straight;
        f.speed = 1 + i % 6;
        if (i % 10 == 0) f.kind = static_cast<ItemKind>(50 + i % 6);
        f.y = -1.0e7f;
    }
}

void Count(benchmark::State& state, const Model& m, std::int32_t count) {
    if (m.items.count != count) state.SkipWithError("items landed or were caught during the run");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RoundTick(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    TempGameFolder dir;
    TestGame t(dir.Path());
    t.Start();
    Game& g = *t.game;
    StartRound(g);
    FillWithFallingItems(g, count);
    ShowModel(g);  // their pictures made before the timing starts

    for (auto _ : state) {
        OnRoundTick(g);
        benchmark::ClobberMemory();
    }
    Count(state, g, count);
}

void BM_RoundTickRules(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    Model m;
    StartUpModel(m);
    StartRoundModel(m);
    FillWithFallingItems(m, count);

    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundTick(m));
        benchmark::ClobberMemory();
    }
    Count(state, m, count);
}

}  // namespace

BENCHMARK(BM_RoundTick)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RoundTickRules)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);
