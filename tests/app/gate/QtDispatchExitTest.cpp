// Quitting must not wait for a background job stuck on an unresponsive share. The test runs its own
// program again as the quitting application.
#include "app/platform/QtDispatch.h"
#include "tests/support/Process.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr const char* childVariable = "PELK_DISPATCH_EXIT_CHILD";

// Posts a job that blocks for a minute, runs the event loop until a main-thread task quits it, and
// returns from main the way the application does.
int quitWhileWorkHangs() {
    int argc = 1;
    char name[] = "dispatch-exit";
    char* argv[] = {name, nullptr};
    {
        QCoreApplication app(argc, argv);
        pelk::QtDispatch dispatch;
        dispatch.postToBackground([] { std::this_thread::sleep_for(std::chrono::seconds(60)); });
        dispatch.postToMain([] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
    return 0;
}

}  // namespace

TEST(QtDispatch, QuittingDoesNotWaitForAHungJob) {
    if (std::getenv(childVariable)) std::exit(quitWhileWorkHangs());

    auto started = std::chrono::steady_clock::now();
    pelk::test::ProcessResult child =
        pelk::test::run({"/proc/self/exe", "--gtest_filter=QtDispatch.QuittingDoesNotWaitForAHungJob"}, {},
                        {{childVariable, "1"}}, 30);
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(child.status, 0) << child.err;
    EXPECT_LT(seconds.count(), 10);
}
