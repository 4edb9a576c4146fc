#pragma once

#include <functional>

namespace pelk {

// Where work runs: the main thread's queue and a background queue for one-off jobs.
class Dispatch {
  public:
    virtual ~Dispatch() = default;

    virtual void postToMain(std::function<void()> task) = 0;
    virtual void postToBackground(std::function<void()> task) = 0;
};

}  // namespace pelk
