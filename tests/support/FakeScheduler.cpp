/*
 * Implements the virtual clock. repeat and after append entries due at the current time plus their
 * delay, each with a sequence number that breaks ties, and advance fires them in due order.
 * Cancellation is shared state: a repeating entry and its FakeTimer share a bool that the timer's
 * destructor clears. Entries whose bool is cleared are dropped before each pick and ignored by the
 * counters.
 */
#include "tests/support/FakeScheduler.h"

#include <algorithm>

namespace pelk::test {
namespace {

class FakeTimer final : public RepeatingTimer {
  public:
    explicit FakeTimer(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    // Destroying the handle is what cancels the timer. The entry itself stays until the next pass
    // of advance removes it.
    ~FakeTimer() override { *alive_ = false; }

  private:
    std::shared_ptr<bool> alive_;
};

}  // namespace

std::unique_ptr<RepeatingTimer> FakeScheduler::repeat(std::chrono::milliseconds interval,
                                                      std::function<void()> tick) {
    auto alive = std::make_shared<bool>(true);
    // A repeating timer first fires one interval from now, not at once.
    entries_.push_back({now_ + interval, interval, std::move(tick), alive, nextOrder_++});
    return std::make_unique<FakeTimer>(alive);
}

void FakeScheduler::after(std::chrono::milliseconds delay, std::function<void()> call) {
    // No handle shares this flag, so a one-shot call cannot be cancelled.
    entries_.push_back(
        {now_ + delay, Clock::duration::zero(), std::move(call), std::make_shared<bool>(true), nextOrder_++});
}

void FakeScheduler::advance(Clock::duration by) {
    const Clock::time_point target = now_ + by;
    for (;;) {
        std::erase_if(entries_, [](const Entry& entry) { return !*entry.alive; });
        // Searches again for the earliest entry after every call, because calls may add or cancel
        // entries and `next` does not survive changes to the vector.
        auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > target) break;
        now_ = next->due;
        // Copied out: the call may cancel its own timer or schedule more.
        std::function<void()> call = next->call;
        std::shared_ptr<bool> alive = next->alive;
        // A repeating entry is given its next due time and a fresh order before it fires. A tick
        // therefore sorts after calls scheduled earlier for the same time. For example, with a 10
        // ms interval, advance(25 ms) fires at 10 and 20 and leaves the next tick due at 30.
        if (next->interval == Clock::duration::zero()) {
            entries_.erase(next);
        } else {
            next->due += next->interval;
            next->order = nextOrder_++;
        }
        if (*alive) call();
    }
    // The clock ends exactly at the target even when nothing was due then.
    now_ = target;
}

std::size_t FakeScheduler::runningTimers() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return *entry.alive && entry.interval != Clock::duration::zero();
    }));
}

std::size_t FakeScheduler::pendingCalls() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return *entry.alive && entry.interval == Clock::duration::zero();
    }));
}

}  // namespace pelk::test
