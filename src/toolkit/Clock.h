#pragma once
#include <cstdint>

namespace tk {

// Time source in microseconds from an arbitrary fixed origin.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowUs() const = 0;
};

// A clock that moves only when told to: tests and the headless runner.
class VirtualClock : public Clock {
  public:
    std::int64_t NowUs() const override { return now_; }
    void Set(std::int64_t us) {
        if (us > now_) now_ = us;
    }
    void Advance(std::int64_t us) { now_ += us; }

  private:
    std::int64_t now_ = 0;
};

// Monotonic wall time.
class RealClock : public Clock {
  public:
    RealClock();
    std::int64_t NowUs() const override;

  private:
    std::int64_t origin_;
};

}  // namespace tk
