#pragma once

#include "core/link/UrlComponents.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// An immutable, parsed URL: its text and its decoded components.
class Url {
  public:
    // nullopt when the text is over UrlComponents::maxParseBytes or does not parse.
    static std::optional<Url> parse(std::string_view text);
    static Url fromComponents(const UrlComponents& components);

    // "file://" URL of an absolute path; a directory URL ends in "/". A relative path is taken
    // relative to the current directory.
    static Url fromFilePath(const std::filesystem::path& path, bool isDirectory = false);

    const std::string& string() const { return text_; }
    const UrlComponents& components() const { return components_; }

    bool isFileUrl() const;
    // The decoded path of a file URL (any host); nullopt for other schemes.
    std::optional<std::string> filePath() const;

  private:
    Url(std::string text, UrlComponents components);

    std::string text_;
    UrlComponents components_;
};

}  // namespace pelk
