#pragma once

#include "core/platform/Dispatch.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace pelk {

// Runs one job at a time off the main thread and hands its result back on the main thread, unless
// the caller has given up on it meanwhile. Every member is called on the main thread; the Dispatch
// must outlive the jobs (it is the process's own).
class ResolutionGate {
  public:
    explicit ResolutionGate(Dispatch& dispatch);
    // A job still running keeps the gate's state alive until it comes back; its result is dropped,
    // since whoever owned the gate is gone.
    ~ResolutionGate();

    ResolutionGate(const ResolutionGate&) = delete;
    ResolutionGate& operator=(const ResolutionGate&) = delete;

    // True from an accepted start until the main thread has taken the job's result back.
    bool isRunning() const { return state_->isRunning; }

    // Starts `work` on the background queue; `completion` gets its result on the main thread, after
    // isRunning has become false (so it may start the next job). Refused (false) while a job runs,
    // and then neither closure is ever called. `work` reports failures in its result: an exception
    // escaping it ends the job without a delivery.
    template <class T>
    bool start(std::function<T()> work, std::function<void(T)> completion);

    // Same, for any callables; T is what `work` returns.
    template <std::invocable Work, class Completion>
    bool start(Work work, Completion completion) {
        using T = std::invoke_result_t<Work>;
        static_assert(!std::is_void_v<T>, "work returns the result that completion takes");
        return start<T>(std::function<T()>(std::move(work)), std::function<void(T)>(std::move(completion)));
    }

    // The current job's result is dropped when it arrives; the work itself is not interrupted.
    void cancelDelivery() { state_->deliveryToken.reset(); }

  private:
    // Main-thread state, shared with the queued tasks of the job in flight.
    struct State {
        bool isRunning = false;
        std::optional<std::uint64_t> deliveryToken;
        std::uint64_t lastToken = 0;
    };

    // Accepts a job: marks the gate running and answers the job's token; nullopt while one runs.
    std::optional<std::uint64_t> accept();

    Dispatch& dispatch_;
    std::shared_ptr<State> state_;
};

template <class T>
bool ResolutionGate::start(std::function<T()> work, std::function<void(T)> completion) {
    std::optional<std::uint64_t> token = accept();
    if (!token) return false;
    std::shared_ptr<State> state = state_;
    Dispatch* dispatch = &dispatch_;
    dispatch_.postToBackground([state, dispatch, token = *token, work = std::move(work),
                                completion = std::move(completion)]() mutable {
        std::shared_ptr<T> result;
        try {
            result = std::make_shared<T>(work());
        } catch (...) {
            // Nothing to deliver; the gate still has to become free again.
        }
        // The completion moves on to the main thread, so that it is also destroyed there.
        dispatch->postToMain([state, token, result, completion = std::move(completion)] {
            state->isRunning = false;
            if (state->deliveryToken != token) return;
            state->deliveryToken.reset();
            if (result && completion) completion(std::move(*result));
        });
    });
    return true;
}

}  // namespace pelk
