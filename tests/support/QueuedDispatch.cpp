/*
 * Both queues run first in, first out. Each task is moved out and popped before it runs, so it may
 * post more work while it runs.
 */
#include "tests/support/QueuedDispatch.h"

#include <stdexcept>

namespace pelk::test {

void QueuedDispatch::runBackground() {
    if (background_.empty()) throw std::logic_error("no background job queued");
    auto job = std::move(background_.front());
    background_.pop_front();
    job();
}

void QueuedDispatch::runMain() {
    while (!main_.empty()) {
        auto task = std::move(main_.front());
        main_.pop_front();
        task();
    }
}

}  // namespace pelk::test
