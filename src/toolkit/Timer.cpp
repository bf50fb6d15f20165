#include "toolkit/Timer.h"

#include <algorithm>
#include <chrono>

namespace tk {

RealClock::RealClock() : origin_(0) {
    origin_ = NowUs();
}

std::int64_t RealClock::NowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() - origin_;
}

Timer::Timer(TimerScheduler& s, std::string name, int intervalMs, bool enabled)
    : sched_(s), name_(std::move(name)), intervalMs_(intervalMs), enabled_(enabled) {
    order_ = sched_.nextOrder_++;
    sched_.timers_.push_back(this);
    if (enabled_) Restart();
}

Timer::~Timer() {
    auto& v = sched_.timers_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::Restart() {
    // While paused the countdown starts from the pause's beginning: the resume then moves it
    // to the resume.
    startUs_ = sched_.StandsStill(*this) ? sched_.pausedAtUs_ : sched_.clock_.NowUs();
    k_ = 1;
    idle_ = IdleKind::No;  // a fresh countdown runs its handler
}

void Timer::SetIdle(bool idle) {
    idle_ = idle ? IdleKind::UntilBusy : IdleKind::No;
}

void Timer::SetIdleUntilOtherWork() {
    idle_ = IdleKind::UntilOtherWork;
}

void Timer::PassIdle(std::int64_t upToUs) {
    if (NextDeadlineUs() > upToUs) return;
    // Every deadline start + k * period up to upToUs, each as if it had fired.
    const std::int64_t next = (upToUs - startUs_) / PeriodUs() + 1;
    fired_ += static_cast<std::uint64_t>(next - k_);
    k_ = next;
}

void Timer::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (enabled_) Restart();
}

void Timer::SetInterval(int ms) {
    if (ms == intervalMs_) return;
    intervalMs_ = ms;
    if (enabled_) Restart();
}

std::int64_t Timer::PeriodUs() const {
    std::int64_t p = static_cast<std::int64_t>(intervalMs_) * 1000;
    return p < kTimerResolutionUs ? kTimerResolutionUs : p;
}

std::int64_t Timer::NextDeadlineUs() const {
    if (!enabled_ || intervalMs_ <= 0) return std::numeric_limits<std::int64_t>::max();
    return startUs_ + k_ * PeriodUs();
}

std::int64_t TimerScheduler::NextDeadlineUs() const {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const Timer* t : timers_) {
        if (Wakes(*t)) best = std::min(best, t->NextDeadlineUs());
    }
    return best;
}

std::int64_t TimerScheduler::LatestDeadlineUpTo(std::int64_t fromUs, std::int64_t limitUs) const {
    std::int64_t best = fromUs;
    for (const Timer* t : timers_) {
        if (!Wakes(*t)) continue;
        const std::int64_t d = t->NextDeadlineUs();
        if (d <= limitUs) best = std::max(best, d);
    }
    return best;
}

void TimerScheduler::FireDue(const std::function<void(Timer&)>& invoke, std::int64_t upToUs) {
    const std::int64_t now = std::min(upToUs, clock_.NowUs());
    if (dueLists_.size() <= fireDepth_) dueLists_.emplace_back();
    std::vector<Timer*>& due = dueLists_[fireDepth_];
    due.clear();
    // This level's list stays ours while a handler fires timers in a nested loop, even if the
    // handler throws.
    struct Level {
        std::size_t& depth;
        explicit Level(std::size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    } level(fireDepth_);
    for (Timer* t : timers_) {
        if (!t->running_ && !StandsStill(*t) && t->NextDeadlineUs() <= now) due.push_back(t);
    }
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        std::int64_t da = a->NextDeadlineUs(), db = b->NextDeadlineUs();
        return da != db ? da < db : a->order_ < b->order_;
    });
    for (Timer* t : due) {
        // An earlier handler may have stopped or restarted it, or a nested loop fired it.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        if (t->running_ || StandsStill(*t) ||
            t->NextDeadlineUs() > std::min(upToUs, clock_.NowUs()))
            continue;
        if (Rests(*t)) {
            // In its turn, so that a handler after it that wakes it finds it up to date.
            t->PassIdle(std::min(upToUs, clock_.NowUs()));
            continue;
        }
        if (t->countsAsOtherWork_) WakeIdleUntilOtherWork(t);
        // Fire once; skip every deadline already passed.
        std::int64_t p = t->PeriodUs();
        std::int64_t nowT = clock_.NowUs();
        t->k_ = (nowT - t->startUs_) / p + 1;
        ++t->fired_;
        t->running_ = true;
        invoke(*t);
        // The handler may have destroyed the timer only together with the form; the form
        // outlives every loop pass, so the pointer is still good here.
        t->running_ = false;
    }
}

void TimerScheduler::WakeIdleUntilOtherWork(const Timer* except) {
    for (Timer* t : timers_) {
        if (t != except && t->idle_ == Timer::IdleKind::UntilOtherWork)
            t->idle_ = Timer::IdleKind::No;
    }
}

void TimerScheduler::OtherWork(std::int64_t upToUs) {
    for (Timer* t : timers_) {
        if (Rests(*t) && !t->running_ && !StandsStill(*t)) t->PassIdle(upToUs);
    }
    WakeIdleUntilOtherWork(nullptr);
}

void TimerScheduler::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedAtUs_ = clock_.NowUs();
}

void TimerScheduler::Resume() {
    if (!paused_) return;
    const std::int64_t length = clock_.NowUs() - pausedAtUs_;
    for (Timer* t : timers_) {
        if (!t->runsWhilePaused_) t->startUs_ += length;
    }
    paused_ = false;
}

}  // namespace tk
