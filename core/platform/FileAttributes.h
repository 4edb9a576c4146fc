#pragma once

#include "core/link/LinkError.h"

#include <string>

namespace pelk::FileAttributes {

// The link error for a failed file-system call: ENOENT/ENOTDIR → missingItem, EACCES/EPERM →
// accessDenied, anything else → unavailable with the system's text.
LinkError errorFor(int error);

// Reads the item's attributes without following a final symbolic link; throws errorFor(errno).
void check(const std::string& path);

}  // namespace pelk::FileAttributes
