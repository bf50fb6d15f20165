#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Clock.h"

namespace tk {

// The finest pace a message timer keeps: the game's per-tick speeds were tuned for timers
// that fire at most once per 15.625 ms system tick (64 Hz). Shorter intervals tick at this pace.
inline constexpr std::int64_t kTimerResolutionUs = 15625;

class TimerScheduler;

// A periodic timer run by the application loop on the one thread. Deadlines come from the
// moment it was (re)started, start + k * period, so they never drift; a late timer fires
// once and skips what it missed.
class Timer {
  public:
    Timer(TimerScheduler& scheduler, std::string name, int intervalMs, bool enabled);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    // Enabling an enabled timer changes nothing; enabling a stopped one starts a fresh countdown.
    void SetEnabled(bool e);
    int Interval() const { return intervalMs_; }
    // Setting the current interval changes nothing; a different one starts a fresh countdown.
    void SetInterval(int ms);

    std::int64_t PeriodUs() const;
    std::int64_t NextDeadlineUs() const;  // max() when disabled
    std::uint64_t FireCount() const { return fired_; }
    const std::string& Name() const { return name_; }

    std::function<void()> OnTimer;

  private:
    friend class TimerScheduler;
    void Restart();
    TimerScheduler& sched_;
    std::string name_;
    int intervalMs_;
    bool enabled_;
    std::int64_t startUs_ = 0;
    std::int64_t k_ = 1;  // index of the next deadline
    std::uint64_t fired_ = 0;
    bool running_ = false;  // its handler is on the stack (a modal box inside it)
    int order_ = 0;         // creation order: the tie-break for equal deadlines
};

class TimerScheduler {
  public:
    explicit TimerScheduler(const Clock& clock) : clock_(clock) {}
    const Clock& GetClock() const { return clock_; }

    std::int64_t NextDeadlineUs() const;
    // Fires every timer that is due now, each once, in order of deadline and then creation.
    // `invoke` runs a handler (the application wraps it in its error report).
    void FireDue(const std::function<void(Timer&)>& invoke);
    const std::vector<Timer*>& Timers() const { return timers_; }

  private:
    friend class Timer;
    const Clock& clock_;
    std::vector<Timer*> timers_;
    int nextOrder_ = 0;
};

}  // namespace tk
