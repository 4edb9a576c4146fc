#pragma once

#include <stdexcept>
#include <string>

namespace pelk {

// The one error of the link core; what() is the sentence the user sees.
class LinkError : public std::exception {
  public:
    enum class Code {
        unavailable,
        invalidLink,
        tooLong,
        unsupportedVersion,
        unapprovedShare,
        invalidPath,
        outsideShare,
        notMounted,
        missingItem,
        accessDenied,
    };

    explicit LinkError(Code code);
    // The file system's own description of what went wrong, appended to the fixed prefix.
    static LinkError unavailable(const std::string& message);

    Code code() const noexcept { return code_; }
    const std::string& payload() const noexcept { return payload_; }
    const std::string& errorDescription() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

  private:
    LinkError(Code code, std::string payload);

    Code code_;
    std::string payload_;
    std::string description_;
};

}  // namespace pelk
