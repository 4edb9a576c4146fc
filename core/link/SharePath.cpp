/*
 * Lexical helpers for share paths that never touch the file system. components splits on "/", and
 * relativeTo works on those pieces, so repeated slashes never affect a match.
 */
#include "core/link/SharePath.h"

#include "core/link/Unicode.h"

#include <filesystem>
#include <vector>

namespace pelk::SharePath {
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        // Empty pieces are skipped, so "//a//b/" gives "a" and "b".
        if (end > i) parts.push_back(path.substr(i, end - i));
        i = end + 1;
    }
    return parts;
}

std::string standardized(std::string_view path) {
    // lexically_normal keeps a trailing slash ("/a/./b/../c/" becomes "/a/c/"), which the loop
    // strips while leaving "/" alone.
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::size_t length(std::string_view path) {
    return unicode::scalarCount(path);
}

std::optional<std::string> relativeTo(std::string_view item, std::string_view root) {
    auto itemParts = components(item);
    auto rootParts = components(root);
    // Whole components keep "/mnt/s2/x" out of "/mnt/s". "/mnt/s/a/b" against "/mnt/s" gives
    // "a/b".
    if (itemParts.size() < rootParts.size()) return std::nullopt;
    for (std::size_t i = 0; i < rootParts.size(); ++i) {
        if (itemParts[i] != rootParts[i]) return std::nullopt;
    }
    std::string relative;
    for (std::size_t i = rootParts.size(); i < itemParts.size(); ++i) {
        if (!relative.empty()) relative += '/';
        relative += itemParts[i];
    }
    return relative;
}

std::string join(std::string_view root, std::string_view relative) {
    std::string joined(root);
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += relative;
    return joined;
}

}  // namespace pelk::SharePath
