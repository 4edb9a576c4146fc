#pragma once

#include "core/link/Url.h"

#include <string>

namespace pelk {

// A mounted file system that may be the share: its mount point as a directory file URL and the
// mounted-from name the mount table reports ("//[user@]server/share").
struct ShareMount {
    Url root;
    std::string source;

    ShareMount(Url root, std::string source) : root(std::move(root)), source(std::move(source)) {}
};

}  // namespace pelk
