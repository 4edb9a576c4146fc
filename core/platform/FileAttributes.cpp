/*
 * Maps errno values to LinkError and checks that a path exists with lstat.
 */
#include "core/platform/FileAttributes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace pelk::FileAttributes {

LinkError errorFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return LinkError(LinkError::Code::missingItem);
        case EACCES:
        case EPERM:
            return LinkError(LinkError::Code::accessDenied);
        default:
            return LinkError::unavailable(std::strerror(error));
    }
}

void check(const std::string& path) {
    struct stat info {};
    // lstat does not follow a final link, so a dangling symbolic link still counts as present.
    // errno is read right after the failed call.
    if (lstat(path.c_str(), &info) != 0) throw errorFor(errno);
}

}  // namespace pelk::FileAttributes
