// The gate on real threads: work on Qt's thread pool, completions through the main event loop.
#include "app/platform/QtDispatch.h"
#include "core/link/ResolutionGate.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

using pelk::QtDispatch;
using pelk::ResolutionGate;

namespace {

// Upper bound for every wait on the event loop; a check that times out fails instead of hanging
// the suite.
constexpr int waitMs = 10000;

// Work that blocks until the test lets it return.
class Latch {
  public:
    // Opening twice does nothing: the flag guards set_value, which throws on a promise already
    // satisfied, and both the test and Drain open the latch.
    void open() {
        if (opened_) return;
        opened_ = true;
        promise_.set_value();
    }
    // Waits at most 20 seconds, so a latch nobody opens still lets the worker thread return.
    void wait() const { future_.wait_for(std::chrono::seconds(20)); }

  private:
    bool opened_ = false;
    std::promise<void> promise_;
    // Must stay declared after promise_, whose future it takes during construction.
    std::shared_future<void> future_ = promise_.get_future().share();
};

// Declared after everything a blocked job touches: also when an assertion ends the test early, the
// job is let go and has come back before those locals go away.
class Drain {
  public:
    Drain(Latch& latch, std::function<bool()> done) : latch_(latch), done_(std::move(done)) {}
    // Opens the latch, then runs the event loop until done_ holds or waitMs passes; the result is
    // ignored because the test is already ending.
    ~Drain() {
        latch_.open();
        (void)QTest::qWaitFor(done_, waitMs);
    }

  private:
    Latch& latch_;
    std::function<bool()> done_;
};

class ResolutionGateTest : public ::testing::Test {
  protected:
    // One QCoreApplication serves the whole suite and lives until exit; argc and argv are static
    // because Qt keeps a reference to them.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gate";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    // Lets queued main-thread tasks run for a moment, for checks that something did not happen.
    static void settle() { QTest::qWait(100); }

    QtDispatch dispatch;
    // Taken when the fixture is built, on the thread that runs the test and the event loop.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ResolutionGateTest, SecondStartIsRefusedWhileTheFirstRuns) {
    ResolutionGate gate(dispatch);
    Latch latch;
    std::atomic<bool> secondWorkRan = false;
    bool secondCompleted = false;
    std::optional<int> delivered;
    std::thread::id workThread;
    Drain drain(latch, [&] { return !gate.isRunning(); });

    ASSERT_TRUE(gate.start<int>(
        [&] {
            workThread = std::this_thread::get_id();
            latch.wait();
            return 7;
        },
        [&](int value) { delivered = value; }));
    EXPECT_TRUE(gate.isRunning());
    // A start while the gate is busy returns false, and neither its work nor its completion runs
    // later.
    EXPECT_FALSE(gate.start<int>(
        [&] {
            secondWorkRan = true;
            return 8;
        },
        [&](int) { secondCompleted = true; }));

    latch.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, waitMs));
    // Lets any queued task from the refused start run, so the false flags below show it was never
    // queued.
    settle();
    EXPECT_EQ(*delivered, 7);
    EXPECT_NE(workThread, mainThread);
    EXPECT_FALSE(gate.isRunning());
    EXPECT_FALSE(secondWorkRan);
    EXPECT_FALSE(secondCompleted);
}

TEST_F(ResolutionGateTest, CancelledDeliveryIsDroppedAndTheNextStartAccepted) {
    ResolutionGate gate(dispatch);
    Latch latch;
    std::atomic<bool> workReturned = false;
    bool firstCompleted = false;
    Drain drain(latch, [&] { return !gate.isRunning(); });

    ASSERT_TRUE(gate.start<int>(
        [&] {
            latch.wait();
            workReturned = true;
            return 1;
        },
        [&](int) { firstCompleted = true; }));
    // Drops only the completion; the work keeps running until the latch opens.
    gate.cancelDelivery();
    // A cancelled job still holds the gate until its work returns.
    EXPECT_TRUE(gate.isRunning());
    EXPECT_FALSE(gate.start<int>([] { return 2; }, [](int) {}));

    latch.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gate.isRunning(); }, waitMs));
    settle();
    EXPECT_TRUE(workReturned);
    EXPECT_FALSE(firstCompleted);

    std::optional<int> delivered;
    // Once the cancelled job ends, the gate accepts a new start and delivers normally, so the
    // cancel does not carry over.
    ASSERT_TRUE(gate.start<int>([] { return 3; }, [&](int value) { delivered = value; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, waitMs));
    EXPECT_EQ(*delivered, 3);
    EXPECT_FALSE(firstCompleted);
}

TEST_F(ResolutionGateTest, CompletionRunsOnTheMainThreadAfterTheGateIsFree) {
    ResolutionGate gate(dispatch);
    std::optional<bool> runningInCompletion;
    std::thread::id completionThread;
    std::optional<bool> nextAccepted;
    std::optional<std::string> nextDelivered;

    ASSERT_TRUE(gate.start([] { return std::string("first"); },
                           [&](std::string) {
                               // Inside the completion the gate already reads as free, so a start
                               // from here is accepted rather than refused.
                               runningInCompletion = gate.isRunning();
                               completionThread = std::this_thread::get_id();
                               nextAccepted = gate.start([] { return std::string("second"); },
                                                         [&](std::string value) { nextDelivered = value; });
                           }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextDelivered.has_value(); }, waitMs));
    EXPECT_EQ(runningInCompletion, false);
    EXPECT_EQ(completionThread, mainThread);
    EXPECT_EQ(nextAccepted, true);
    EXPECT_EQ(*nextDelivered, "second");
    EXPECT_FALSE(gate.isRunning());
}

TEST_F(ResolutionGateTest, CancelDeliveryWhileIdleChangesNothing) {
    ResolutionGate gate(dispatch);
    gate.cancelDelivery();
    EXPECT_FALSE(gate.isRunning());

    std::optional<int> delivered;
    ASSERT_TRUE(gate.start<int>([] { return 5; }, [&](int value) { delivered = value; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, waitMs));
    EXPECT_EQ(*delivered, 5);

    // Also after a finished job: a late cancel must not reach the next one.
    gate.cancelDelivery();
    delivered.reset();
    ASSERT_TRUE(gate.start<int>([] { return 6; }, [&](int value) { delivered = value; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, waitMs));
    EXPECT_EQ(*delivered, 6);
}

TEST_F(ResolutionGateTest, OwnerDestroyedWhileWorkRunsGetsNoDelivery) {
    struct Owner {
        explicit Owner(QtDispatch& dispatch) : gate(dispatch) {}
        ResolutionGate gate;
        int deliveries = 0;
    };
    // Set on the thread that destroys the completion's captures.
    struct Probe {
        Probe(std::atomic<bool>* destroyed, std::thread::id* thread) : destroyed(destroyed), thread(thread) {}
        // With copying deleted, make_shared builds the only Probe, and only the last release runs
        // the destructor.
        Probe(const Probe&) = delete;
        std::atomic<bool>* destroyed;
        std::thread::id* thread;
        ~Probe() {
            *thread = std::this_thread::get_id();
            *destroyed = true;
        }
    };
    std::atomic<bool> probeDestroyed = false;
    std::thread::id probeThread;
    Latch latch;
    std::atomic<bool> workReturned = false;
    int lateDeliveries = 0;
    Drain drain(latch, [&] { return probeDestroyed.load(); });

    auto owner = std::make_unique<Owner>(dispatch);
    {
        // Made inside the block so that afterwards the completion holds the only reference; the
        // probe's destruction then marks when the gate has let go of the completion.
        auto probe = std::make_shared<Probe>(&probeDestroyed, &probeThread);
        Owner* raw = owner.get();
        ASSERT_TRUE(owner->gate.start<int>(
            [&] {
                latch.wait();
                workReturned = true;
                return 1;
            },
            // A raw owner pointer: calling this after the owner is gone would be a use after free.
            [raw, probe, &lateDeliveries](int) {
                ++lateDeliveries;
                ++raw->deliveries;
            }));
    }
    // The owner, and with it the gate, is destroyed while the work is still blocked on the latch.
    owner.reset();
    latch.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probeDestroyed.load(); }, waitMs));
    EXPECT_TRUE(workReturned);
    // The completion's captures must be released on the main thread without the completion ever
    // being called.
    EXPECT_EQ(probeThread, mainThread);
    EXPECT_EQ(lateDeliveries, 0);
}

TEST_F(ResolutionGateTest, WorkThatThrowsFreesTheGateWithoutDelivery) {
    ResolutionGate gate(dispatch);
    bool completed = false;
    // The exception from the work must not escape; the gate only becomes free and skips the
    // completion.
    ASSERT_TRUE(gate.start<int>([]() -> int { throw std::runtime_error("share went away"); },
                                [&](int) { completed = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gate.isRunning(); }, waitMs));
    settle();
    EXPECT_FALSE(completed);

    std::optional<int> delivered;
    // A later start still works, so the failed job left the gate ready for the next one.
    ASSERT_TRUE(gate.start<int>([] { return 9; }, [&](int value) { delivered = value; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, waitMs));
    EXPECT_EQ(*delivered, 9);
}

TEST_F(ResolutionGateTest, MoveOnlyResultsAreDelivered) {
    ResolutionGate gate(dispatch);
    std::unique_ptr<int> delivered;
    // The result goes from work to completion as a unique_ptr, so the gate must move it rather
    // than copy it.
    ASSERT_TRUE(
        gate.start<std::unique_ptr<int>>([] { return std::make_unique<int>(11); },
                                         [&](std::unique_ptr<int> value) { delivered = std::move(value); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered != nullptr; }, waitMs));
    EXPECT_EQ(*delivered, 11);
}

}  // namespace
