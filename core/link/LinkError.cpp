/*
 * Builds each LinkError's sentence once, at construction, from its code and payload and the fixed
 * texts of core/CoreTexts.h. what() and errorDescription() then return that stored string without
 * further work.
 */
#include "core/link/LinkError.h"

#include "core/CoreTexts.h"

namespace pelk {
namespace {

std::string describe(LinkError::Code code, const std::string& payload) {
    using Code = LinkError::Code;
    switch (code) {
        case Code::unavailable:
            // Only this code uses the payload, appended after the fixed prefix. Every other code
            // ignores it.
            return texts::unavailable + payload;
        case Code::invalidLink:
            return texts::invalidLink;
        case Code::tooLong:
            return texts::tooLong;
        case Code::unsupportedVersion:
            return texts::unsupportedVersion;
        case Code::unapprovedShare:
            return texts::unapprovedShare;
        case Code::invalidPath:
            return texts::invalidPath;
        case Code::outsideShare:
            return texts::outsideShare;
        case Code::notMounted:
            return texts::shareNotMounted;
        case Code::missingItem:
            return texts::missingItem;
        case Code::accessDenied:
            return texts::accessDenied;
    }
    // Reached only for a value outside the enumerators, such as a cast integer, which gets an
    // empty description.
    return {};
}

}  // namespace

LinkError::LinkError(Code code) : LinkError(code, {}) {}

// description_ is declared after code_ and payload_, so both are already set when describe reads
// them.
LinkError::LinkError(Code code, std::string payload)
    : code_(code), payload_(std::move(payload)), description_(describe(code_, payload_)) {}

LinkError LinkError::unavailable(const std::string& message) {
    return LinkError(Code::unavailable, message);
}

}  // namespace pelk
