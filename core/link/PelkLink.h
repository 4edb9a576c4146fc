#pragma once

#include "core/link/Url.h"

#include <string>
#include <string_view>

namespace pelk {

// A link to one item on the share, by its path below the share's root ("" is the root itself).
// Exists only validated; every constructor throws LinkError.
class PelkLink {
  public:
    static constexpr std::string_view scheme = "pelklink";
    static constexpr std::string_view host = "nas";
    static constexpr std::string_view version = "1";
    static constexpr std::size_t maxRelativePathBytes = 16 * 1024;
    static constexpr std::size_t maxLinkBytes = 32 * 1024;

    explicit PelkLink(std::string relativePath);
    explicit PelkLink(const Url& url);
    // A link from its text: the size limit first, then the URL grammar, then the link rules.
    static PelkLink fromString(std::string_view text);

    const std::string& relativePath() const { return relativePath_; }
    Url url() const;
    std::string displayName() const;

  private:
    std::string relativePath_;
};

}  // namespace pelk
