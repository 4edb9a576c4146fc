#pragma once

#include <string>

namespace pelk::PathResolver {

struct Resolution {
    // Every symbolic link resolved and "." and ".." removed, up to and including the first component
    // that does not exist (when `exists` is false). Nothing below a missing component is looked at:
    // a ".." there could lead anywhere once the component appears, so it is never trusted.
    std::string path;
    bool exists = true;
};

// Walks an absolute path one component at a time, as the kernel does: dangling links are followed
// too, so the result names where the path really leads; a "." or ".." after something that is not a
// folder, and a link target ending in "/" that names a file, count as missing. Throws the LinkError
// of FileAttributes::errorFor when a component cannot be read or links loop.
Resolution resolve(const std::string& absolutePath);

}  // namespace pelk::PathResolver
