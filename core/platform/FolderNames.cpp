/*
 * Lists folder names either directly or on a detached helper thread with a deadline. A
 * process-wide map holds at most one unanswered listing per folder. Each Listing is shared between
 * the waiting caller and its thread, so an answer that arrives late still has somewhere to go.
 */
#include "core/platform/FolderNames.h"

#include <dirent.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace pelk::FolderNames {
namespace {

struct Listing {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::vector<std::string> names;
};

// Listings that have not answered yet, by folder. Its lock is never held while listing.
std::mutex pendingLock;
std::map<std::string, std::shared_ptr<Listing>>& pending() {
    static std::map<std::string, std::shared_ptr<Listing>> listings;
    return listings;
}

}  // namespace

std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> names;
    // The deleter closes the directory on every return; a folder that cannot be opened gives an
    // empty list.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return names;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

std::optional<std::vector<std::string>> listBefore(const std::string& folder, Clock::time_point deadline,
                                                   const Lister& lister) {
    auto listing = std::make_shared<Listing>();
    {
        std::lock_guard guard(pendingLock);
        auto& slot = pending()[folder];
        if (slot) {
            // Locks are taken pendingLock first, then the listing's mutex. The helper takes only
            // its own listing's mutex, so there is no cycle.
            std::lock_guard done(slot->mutex);
            if (!slot->done) return std::nullopt;
        }
        slot = listing;
    }
    try {
        // folder and lister are copied because the thread may outlive this call.
        std::thread([listing, folder, lister] {
            std::vector<std::string> names;
            try {
                names = lister(folder);
            } catch (...) {
                // Nothing read is the same as an unreadable folder.
            }
            std::lock_guard guard(listing->mutex);
            listing->names = std::move(names);
            listing->done = true;
            listing->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard guard(listing->mutex);
        listing->done = true;
        return std::nullopt;
    }
    std::unique_lock guard(listing->mutex);
    // The predicate covers an answer that came before the wait, as well as spurious wakeups.
    if (!listing->finished.wait_until(guard, deadline, [&] { return listing->done; })) return std::nullopt;
    return std::move(listing->names);
}

}  // namespace pelk::FolderNames
