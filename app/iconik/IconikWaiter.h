#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pelk {

// A one-shot result that coroutines await and another part of the main thread supplies. The first
// result wins and every awaiter gets it; they resume from the event loop, never inside the code
// that supplied the result, so that code may still be tearing its own state down.
template <typename T>
class IconikWaiter {
  public:
    IconikWaiter() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->done; }
    void resolve(T value) {
        if (state_->done) return;
        state_->value.emplace(std::move(value));
        complete();
    }
    void fail(std::exception_ptr error) {
        if (state_->done) return;
        state_->error = std::move(error);
        complete();
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done && !state->resumePending; }
            void await_suspend(std::coroutine_handle<> handle) { state->handles.push_back(handle); }
            T await_resume() {
                if (state->error) std::rethrow_exception(state->error);
                return *state->value;
            }
        };
        return Awaiter{state_};
    }

  private:
    struct State {
        bool done = false;
        bool resumePending = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> handles;
    };

    void complete() {
        state_->done = true;
        state_->resumePending = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [state = state_] {
            state->resumePending = false;
            for (std::coroutine_handle<> handle : std::exchange(state->handles, {})) handle.resume();
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace pelk
