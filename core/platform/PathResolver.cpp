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
// Far beyond any real link target; a target that keeps growing while we read it is refused.
constexpr std::size_t maxTarget = std::size_t(1) << 20;

// A trailing "/" asks for a folder: kept as a final "." that checks it.
void pushComponentsFront(std::deque<std::string>& queue, std::string_view path) {
    const auto parts = SharePath::components(path);
    if (!parts.empty() && path.back() == '/') queue.emplace_front(".");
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

// The whole target of a link, read again with a larger buffer while it fills the buffer (the size
// lstat reported may be stale, and is 0 on some file systems).
std::string readLinkTarget(const std::string& path, off_t reportedSize) {
    std::size_t size = reportedSize > 0 ? static_cast<std::size_t>(reportedSize) + 1 : 256;
    for (;;) {
        std::string target(size, '\0');
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0) throw FileAttributes::errorFor(errno);
        if (static_cast<std::size_t>(n) < size) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        if (size >= maxTarget) throw FileAttributes::errorFor(ENAMETOOLONG);
        size *= 2;
    }
}

}  // namespace

Resolution resolve(const std::string& absolutePath) {
    std::deque<std::string> queue;
    pushComponentsFront(queue, absolutePath);
    Resolution result{std::string(1, '/'), true};
    std::string& resolved = result.path;
    bool isFolder = true;
    int links = 0;

    while (!queue.empty()) {
        std::string name = std::move(queue.front());
        queue.pop_front();
        if (name == "." || name == "..") {
            // "file/." and "file/.." fail with ENOTDIR in the kernel.
            if (!isFolder) {
                result.exists = false;
                return result;
            }
            if (name == "..") dropLast(resolved);
            continue;
        }
        std::string next = joined(resolved, name);
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) throw FileAttributes::errorFor(errno);
            resolved = std::move(next);
            result.exists = false;
            return result;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = std::move(next);
            isFolder = S_ISDIR(info.st_mode);
            continue;
        }
        if (++links > maxLinks) throw FileAttributes::errorFor(ELOOP);
        std::string target = readLinkTarget(next, info.st_size);
        // An empty target names nothing (ENOENT in the kernel).
        if (target.empty()) {
            resolved = std::move(next);
            result.exists = false;
            return result;
        }
        if (target.front() == '/') {
            resolved.assign(1, '/');
            isFolder = true;
        }
        pushComponentsFront(queue, target);
    }
    return result;
}

}  // namespace pelk::PathResolver
