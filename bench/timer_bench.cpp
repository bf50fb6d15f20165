// One pass of the loop's timers as a round runs them: eight timers like the game's, the two
// 64 Hz ticks due together, the rest waiting or stopped. The handlers do nothing, so this is
// the scheduler's own cost a wake-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "toolkit/Clock.h"
#include "toolkit/Timer.h"

namespace {

void BM_TimerPass(benchmark::State& state) {
    tk::VirtualClock clock;
    tk::TimerScheduler sched(clock);
    std::vector<std::unique_ptr<tk::Timer>> timers;
    // interval (ms), running: movement, animation, round clock, round tick, music loop,
    // location transition, chewing, volume label.
    const std::pair<int, bool> kinds[] = {{1, true},    {100, true}, {1000, true}, {1, true},
                                          {1000, true}, {50, false}, {125, false}, {1500, false}};
    for (const auto& [ms, on] : kinds) {
        timers.push_back(std::make_unique<tk::Timer>(sched, "t", ms, on));
        timers.back()->OnTimer = [] {};
    }
    const auto invoke = [](tk::Timer& t) { t.OnTimer(); };
    std::int64_t fired = 0;
    for (auto _ : state) {
        clock.Set(sched.NextDeadlineUs());
        sched.FireDue(invoke);
        ++fired;
    }
    benchmark::DoNotOptimize(fired);
}

}  // namespace

BENCHMARK(BM_TimerPass)->Unit(benchmark::kNanosecond);
