#include "core/platform/FolderNames.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace FolderNames = pelk::FolderNames;
using namespace std::chrono_literals;

namespace {

// A lister that blocks, as readdir does on a FUSE mount whose daemon has stopped, until released.
struct Wedge {
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    std::atomic<int> calls = 0;

    FolderNames::Lister lister() {
        return [this](const std::string&) {
            ++calls;
            std::unique_lock guard(mutex);
            released.wait(guard, [this] { return open; });
            return std::vector<std::string>{"late"};
        };
    }
    void release() {
        std::lock_guard guard(mutex);
        open = true;
        released.notify_all();
    }
};

}  // namespace

TEST(FolderNames, ListsNamesWithoutDotEntries) {
    pelk::test::TempTree tree;
    tree.file("d/b");
    tree.folder("d/a");
    auto names = FolderNames::listBefore(tree.path("d").string(), FolderNames::Clock::now() + 5s);
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FolderNames::list(tree.path("missing").string()), std::vector<std::string>{});
}

TEST(FolderNames, StoppedListingAnswersNothingByItsDeadlineAndIsNotJoined) {
    Wedge wedge;
    const std::string folder = "/wedged-for-test";
    auto start = FolderNames::Clock::now();
    EXPECT_FALSE(FolderNames::listBefore(folder, start + 100ms, wedge.lister()));
    EXPECT_GE(FolderNames::Clock::now() - start, 100ms);
    EXPECT_LT(FolderNames::Clock::now() - start, 1s);

    // While the first listing still waits, later callers do not wait at all, nor start another.
    start = FolderNames::Clock::now();
    EXPECT_FALSE(FolderNames::listBefore(folder, start + 5s, wedge.lister()));
    EXPECT_LT(FolderNames::Clock::now() - start, 100ms);
    EXPECT_EQ(wedge.calls, 1);
    // Other folders are not held up.
    EXPECT_TRUE(FolderNames::listBefore("/", FolderNames::Clock::now() + 5s));

    // Once the daemon answers again, listings come back.
    wedge.release();
    std::optional<std::vector<std::string>> names;
    for (int i = 0; i < 100 && !names; ++i, std::this_thread::sleep_for(10ms))
        names = FolderNames::listBefore(folder, FolderNames::Clock::now() + 1s,
                                        [](const std::string&) { return std::vector<std::string>{"again"}; });
    EXPECT_EQ(names, std::vector<std::string>{"again"});
}
