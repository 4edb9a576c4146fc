#include "core/link/LinkError.h"

namespace pelk {
namespace {

std::string describe(LinkError::Code code, const std::string& payload) {
    using Code = LinkError::Code;
    switch (code) {
        case Code::unavailable:
            return "The NAS item could not be accessed. Check connectivity and your NAS permissions. " +
                   payload;
        case Code::invalidLink:
            return "This Pelk Link is malformed or contains unsupported options. Copy a new link from the "
                   "original item.";
        case Code::tooLong:
            return "This Pelk Link is too long. Relative paths must be at most 16 KiB and encoded links at "
                   "most 32 KiB.";
        case Code::unsupportedVersion:
            return "This link uses an unsupported Pelk Link version.";
        case Code::unapprovedShare:
            return "This link does not point to the configured PELK-NAS-1 share.";
        case Code::invalidPath:
            return "The link contains an invalid relative path.";
        case Code::outsideShare:
            return "This item is outside the configured NAS share, or its symbolic link leads outside it.";
        case Code::notMounted:
            return "The PELK-NAS-1 share is not mounted. Connect to the NAS, then try again. Check office "
                   "connectivity or Tailscale when away.";
        case Code::missingItem:
            return "The linked item could not be found. It may have been moved or renamed.";
        case Code::accessDenied:
            return "Your NAS account does not have permission to access this item.";
    }
    return {};
}

}  // namespace

LinkError::LinkError(Code code) : LinkError(code, {}) {}

LinkError::LinkError(Code code, std::string payload)
    : code_(code), payload_(std::move(payload)), description_(describe(code_, payload_)) {}

LinkError LinkError::unavailable(const std::string& message) {
    return LinkError(Code::unavailable, message);
}

}  // namespace pelk
