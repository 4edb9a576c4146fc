#pragma once

#include "core/link/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// An iconik command for one item of the share, handed from the file-manager extension to the
// application as a "pelklink://iconik?..." URL. Exists only validated; constructors throw LinkError.
class IconikAction {
  public:
    enum class Kind { open, copy, share };

    static constexpr std::string_view scheme = "pelklink";
    static constexpr std::string_view host = "iconik";
    static constexpr std::string_view version = "1";
    static constexpr std::size_t maxUrlBytes = 32 * 1024;

    static std::string_view rawValue(Kind kind);
    // Exact, case-sensitive; anything else is no kind.
    static std::optional<Kind> kindFromRawValue(std::string_view raw);

    // The path must be a non-empty relative path of the share (the rules of a link's path).
    IconikAction(Kind kind, std::string path);
    explicit IconikAction(const Url& url);
    // Decodes the text of an action URL: the size limit first, then the grammar, then the path.
    static IconikAction fromString(std::string_view text);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    Url url() const;

    bool operator==(const IconikAction&) const = default;

  private:
    Kind kind_;
    std::string path_;
};

}  // namespace pelk
