#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace pelk {

// A running repeating timer; destroying the handle stops it.
class RepeatingTimer {
  public:
    virtual ~RepeatingTimer() = default;
};

// Timers and the clock of the main thread. Every callback runs on the main thread.
class Scheduler {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~Scheduler() = default;

    virtual std::unique_ptr<RepeatingTimer> repeat(std::chrono::milliseconds interval,
                                                   std::function<void()> tick) = 0;
    // Runs `call` once after `delay`; it cannot be taken back, so callers check for staleness.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> call) = 0;
    virtual Clock::time_point now() const = 0;
};

}  // namespace pelk
