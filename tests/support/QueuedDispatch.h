#pragma once

#include "core/platform/Dispatch.h"

#include <deque>

namespace pelk::test {

// Both queues held until the test runs them, so the test decides when background work returns.
class QueuedDispatch final : public Dispatch {
  public:
    void postToMain(std::function<void()> task) override { main_.push_back(std::move(task)); }
    void postToBackground(std::function<void()> task) override { background_.push_back(std::move(task)); }

    std::size_t backgroundJobs() const { return background_.size(); }
    std::size_t mainTasks() const { return main_.size(); }

    // Runs the oldest background job on the calling thread.
    void runBackground();
    // Runs main-thread tasks until none is left, including those posted meanwhile.
    void runMain();
    // One background job returns and its result is delivered.
    void finishBackground() {
        runBackground();
        runMain();
    }

  private:
    std::deque<std::function<void()>> main_;
    std::deque<std::function<void()>> background_;
};

}  // namespace pelk::test
