#include "core/platform/PathResolver.h"

#include "core/link/SharePath.h"
#include "core/platform/FileAttributes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>
#include <vector>

namespace pelk::PathResolver {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int maxLinks = 40;

void pushComponentsFront(std::deque<std::string>& queue, std::string_view path) {
    const auto parts = SharePath::components(path);
    queue.insert(queue.begin(), parts.begin(), parts.end());
}

void dropLast(std::string& path) {
    auto slash = path.rfind('/');
    path.erase(slash == 0 ? 1 : slash);
}

std::string joined(const std::string& base, const std::string& name) {
    std::string path;
    path.reserve(base.size() + name.size() + 1);
    path.append(base);
    if (path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

}  // namespace

std::string resolve(const std::string& absolutePath) {
    std::deque<std::string> queue;
    pushComponentsFront(queue, absolutePath);
    std::string resolved(1, '/');
    bool missing = false;
    int links = 0;

    while (!queue.empty()) {
        std::string name = std::move(queue.front());
        queue.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            dropLast(resolved);
            continue;
        }
        std::string next = joined(resolved, name);
        if (missing) {
            resolved = std::move(next);
            continue;
        }
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) throw FileAttributes::errorFor(errno);
            missing = true;
            resolved = std::move(next);
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = std::move(next);
            continue;
        }
        if (++links > maxLinks) throw FileAttributes::errorFor(ELOOP);
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(next.c_str(), target.data(), target.size());
        if (n < 0) throw FileAttributes::errorFor(errno);
        target.resize(static_cast<std::size_t>(n));
        if (!target.empty() && target.front() == '/') resolved.assign(1, '/');
        pushComponentsFront(queue, target);
    }
    return resolved;
}

}  // namespace pelk::PathResolver
