#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace pelk::test {

// Watches a running coroutine so that a test can go on driving sockets and clocks, then look at how
// it ended. Waiting spins the event loop, never longer than the limit.
template <typename T>
class TaskProbe {
  public:
    explicit TaskProbe(QCoro::Task<T>&& task) : outcome_(std::make_shared<Outcome>()) {
        watch(std::move(task), outcome_);
    }

    // A task without a value reads as `true` once it has ended well.
    explicit TaskProbe(QCoro::Task<void>&& task) requires std::is_same_v<T, bool>
        : outcome_(std::make_shared<Outcome>()) {
        watch(asBool(std::move(task)), outcome_);
    }

    bool done() const { return outcome_->done; }

    // Spins the event loop until the task ends; false when it did not end within `limitMs`.
    bool wait(int limitMs = 20000) const {
        QDeadlineTimer deadline(limitMs);
        while (!outcome_->done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        return outcome_->done;
    }

    // The value; rethrows the task's exception.
    T get() const {
        if (!wait()) throw std::runtime_error("the task did not end in time");
        if (outcome_->error) std::rethrow_exception(outcome_->error);
        return *outcome_->value;
    }

    std::exception_ptr error() const { return outcome_->error; }

  private:
    struct Outcome {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };

    static QCoro::Task<void> watch(QCoro::Task<T> task, std::shared_ptr<Outcome> outcome) {
        try {
            outcome->value.emplace(co_await std::move(task));
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->done = true;
    }

    static QCoro::Task<bool> asBool(QCoro::Task<void> task) {
        co_await std::move(task);
        co_return true;
    }

    std::shared_ptr<Outcome> outcome_;
};

TaskProbe(QCoro::Task<void>&&)->TaskProbe<bool>;

// Spins the event loop until `condition` holds or `limitMs` passes; returns the condition. A condition
// that is costly to check (one that runs a program or asks another process) is checked every
// `everyMs` only.
template <typename Condition>
bool spinUntil(Condition condition, int limitMs = 20000, int everyMs = 0) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QDeadlineTimer next(everyMs);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        } while (!next.hasExpired() && !deadline.hasExpired());
    }
    return true;
}

}  // namespace pelk::test
