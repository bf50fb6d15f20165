#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Clock.h"

namespace tk {

// The finest pace a message timer keeps: as a Windows message-loop timer does, it fires at most
// once per 15.625 ms system tick (64 Hz), so shorter intervals tick at this pace.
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
    // A timer that keeps going while the scheduler is paused (what the player sees of the
    // pause itself); every other one stands still.
    bool RunsWhilePaused() const { return runsWhilePaused_; }
    void SetRunsWhilePaused(bool r) { runsWhilePaused_ = r; }

    // An idle timer's handler would change nothing: its deadlines stay on the grid and each is
    // counted as fired in its turn, but none wakes the loop and the handler is not run.
    // SetIdle(false) makes it run again from its next deadline. Only for a handler that a
    // second run in a row leaves as the first one did.
    void SetIdle(bool idle);
    // Idle until anything else happens: another timer fires or an event comes (a handler that
    // reads only what those change).
    void SetIdleUntilOtherWork();
    bool Idle() const { return idle_ != IdleKind::No; }
    // Whether its firing is other work to the timers idle until other work (it is unless told
    // otherwise). A frequent timer that seldom changes what they read says it is not; its handler
    // then wakes with SetIdle(false) those whose next run it made differ.
    void SetCountsAsOtherWork(bool counts) { countsAsOtherWork_ = counts; }

    std::function<void()> OnTimer;

  private:
    friend class TimerScheduler;
    void Restart();
    // Counts the deadlines up to `upToUs` as fired without running the handler.
    void PassIdle(std::int64_t upToUs);
    enum class IdleKind { No, UntilBusy, UntilOtherWork };
    TimerScheduler& sched_;
    std::string name_;
    int intervalMs_;
    bool enabled_;
    std::int64_t startUs_ = 0;
    std::int64_t k_ = 1;  // index of the next deadline
    std::uint64_t fired_ = 0;
    bool running_ = false;  // its handler is on the stack (a modal box inside it)
    int order_ = 0;         // creation order: the tie-break for equal deadlines
    bool runsWhilePaused_ = false;
    IdleKind idle_ = IdleKind::No;
    bool countsAsOtherWork_ = true;
};

class TimerScheduler {
  public:
    explicit TimerScheduler(const Clock& clock) : clock_(clock) {}
    const Clock& GetClock() const { return clock_; }

    // The next deadline that wakes the loop (an idle timer's do not).
    std::int64_t NextDeadlineUs() const;
    // The latest deadline of a timer that is no later than `limitUs`, at least `fromUs`: the
    // moment to wake so that the timers due from `fromUs` to `limitUs` all fire together.
    std::int64_t LatestDeadlineUpTo(std::int64_t fromUs, std::int64_t limitUs) const;
    // Fires every timer that is due now (or, given `upToUs`, whose deadline is no later than
    // it), each once, in order of deadline and then creation. `invoke` runs a handler (the
    // application wraps it in its error report).
    void FireDue(const std::function<void(Timer&)>& invoke,
                 std::int64_t upToUs = std::numeric_limits<std::int64_t>::max());
    const std::vector<Timer*>& Timers() const { return timers_; }
    // Something other than a timer happened (an event came): the idle timers due no later than
    // `upToUs` are counted as fired, and those idle until other work run again.
    void OtherWork(std::int64_t upToUs);

    // Pausing stops every timer where it stands; resuming moves each one's start (and so every
    // deadline of its grid, start + k * period) on by the length of the pause, so what was due
    // in 3 ms is due 3 ms after the resume and nothing fires in a burst. A timer (re)started
    // while paused starts counting at the resume. Only timers that run while paused fire in
    // between. Pausing twice or resuming a running scheduler changes nothing.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

    // With idling off an idle timer is run as any other, waking the loop at each deadline and
    // running its handler: the same run made both ways shows whether every idle mark was
    // right. On unless told otherwise.
    void SetIdling(bool on) { idling_ = on; }
    bool Idling() const { return idling_; }

  private:
    friend class Timer;
    bool StandsStill(const Timer& t) const { return paused_ && !t.runsWhilePaused_; }
    bool Rests(const Timer& t) const { return idling_ && t.Idle(); }
    bool Wakes(const Timer& t) const { return !t.running_ && !StandsStill(t) && !Rests(t); }
    void WakeIdleUntilOtherWork(const Timer* except);
    const Clock& clock_;
    bool paused_ = false;
    bool idling_ = true;
    std::int64_t pausedAtUs_ = 0;
    std::vector<Timer*> timers_;
    int nextOrder_ = 0;
    // FireDue's lists of due timers, one per nesting level (a handler may run a modal loop that
    // fires timers again), kept between passes so that a pass allocates nothing. A deque, so
    // that a deeper level's list never moves an outer one.
    std::deque<std::vector<Timer*>> dueLists_;
    std::size_t fireDepth_ = 0;
};

}  // namespace tk
