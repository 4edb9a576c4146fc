#pragma once

#include "app/model/Scheduler.h"

namespace pelk {

// Timers of the Qt event loop of the calling (main) thread.
class QtScheduler : public Scheduler {
  public:
    std::unique_ptr<RepeatingTimer> repeat(std::chrono::milliseconds interval,
                                           std::function<void()> tick) override;
    void after(std::chrono::milliseconds delay, std::function<void()> call) override;
    Clock::time_point now() const override;
};

}  // namespace pelk
