#pragma once

#include "core/link/ShareMount.h"

#include <filesystem>
#include <string>

namespace pelk::test {

// A mount of the share (or, with another source, of something else) at a folder of a temporary tree.
inline ShareMount shareAt(const std::filesystem::path& root,
                          const std::string& source = "//pelk-nas/PELK-NAS-1") {
    return ShareMount(Url::fromFilePath(root, true), source);
}

}  // namespace pelk::test
