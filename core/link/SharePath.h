#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::SharePath {

// An absolute path with "." and ".." removed and no trailing "/" (except for "/" itself).
std::string standardized(std::string_view path);

// The non-empty "/"-separated components of a path, viewing into it.
std::vector<std::string_view> components(std::string_view path);

// Length in characters, which orders mount points.
std::size_t length(std::string_view path);

// The path of `item` below `root` ("" when they are the same), or nothing when `item` is not inside
// `root`. Components compare byte for byte: Linux file systems keep a precomposed and a decomposed
// name apart as two folders, so a canonically equal sibling of the root is outside it.
std::optional<std::string> relativeTo(std::string_view item, std::string_view root);

// `root` with a relative path appended.
std::string join(std::string_view root, std::string_view relative);

}  // namespace pelk::SharePath
