#pragma once

#include "app/model/Scheduler.h"

#include <cstdint>
#include <vector>

namespace pelk::test {

// Virtual time: nothing fires until the test advances the clock, and then everything due fires in
// time order (ties in the order they were scheduled).
class FakeScheduler final : public Scheduler {
  public:
    std::unique_ptr<RepeatingTimer> repeat(std::chrono::milliseconds interval,
                                           std::function<void()> tick) override;
    void after(std::chrono::milliseconds delay, std::function<void()> call) override;
    Clock::time_point now() const override { return now_; }

    void advance(Clock::duration by);
    std::size_t runningTimers() const;
    std::size_t pendingCalls() const;

  private:
    struct Entry {
        Clock::time_point due;
        Clock::duration interval;  // zero for a one-shot call
        std::function<void()> call;
        std::shared_ptr<bool> alive;
        std::uint64_t order;
    };

    // Far from the clock's minimum, so that "the distant past" stays in the past.
    Clock::time_point now_ = Clock::time_point(std::chrono::hours(24));
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace pelk::test
