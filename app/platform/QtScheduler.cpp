/*
 * Provides timers on the Qt event loop, all of them precise timers. repeat returns an owned handle
 * whose destruction ends the ticking, after fires once, and now reads the scheduler's clock.
 */
#include "app/platform/QtScheduler.h"

#include <QTimer>

namespace pelk {
namespace {

class QtRepeatingTimer : public RepeatingTimer {
  public:
    // The QTimer has no parent, and only the destructor schedules its deletion. Because the timer
    // is the connection's context, tick runs on the timer's thread.
    QtRepeatingTimer(std::chrono::milliseconds interval, std::function<void()> tick) : timer_(new QTimer) {
        timer_->setInterval(interval);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(tick));
        timer_->start();
    }
    // The tick itself may drop the handle; deleting the timer inside its own signal is not safe.
    ~QtRepeatingTimer() override {
        timer_->stop();
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        timer_->deleteLater();
    }

  private:
    QTimer* timer_;
};

}  // namespace

std::unique_ptr<RepeatingTimer> QtScheduler::repeat(std::chrono::milliseconds interval,
                                                    std::function<void()> tick) {
    return std::make_unique<QtRepeatingTimer>(interval, std::move(tick));
}

void QtScheduler::after(std::chrono::milliseconds delay, std::function<void()> call) {
    QTimer::singleShot(delay, Qt::PreciseTimer, std::move(call));
}

Scheduler::Clock::time_point QtScheduler::now() const {
    return Clock::now();
}

}  // namespace pelk
