#pragma once

#include "core/platform/Dispatch.h"

#include <functional>

namespace pelk {

// Main queue: the Qt application's event loop. Background queue: a thread pool of our own that
// quitting does not wait for.
class QtDispatch final : public Dispatch {
  public:
    // Dropped when there is no application object to run it.
    void postToMain(std::function<void()> task) override;
    void postToBackground(std::function<void()> task) override;
};

}  // namespace pelk
