#pragma once

#include <string>

namespace pelk::PathResolver {

// The absolute path with every symbolic link resolved as far as its leading components exist, and
// "." and ".." removed; components after the first missing one are taken as they stand. Dangling
// links are followed too, so the result names where the path really leads. Throws the LinkError of
// FileAttributes::errorFor when a component cannot be read or links loop.
std::string resolve(const std::string& absolutePath);

}  // namespace pelk::PathResolver
