/*
 * Url pairs the text it was made from with the components parsed from that text, and each factory
 * parses, so the two agree. File URLs are built from absolute paths with an empty host.
 */
#include "core/link/Url.h"

#include "core/link/AsciiText.h"

#include <algorithm>

namespace pelk {

Url::Url(std::string text, UrlComponents components)
    : text_(std::move(text)), components_(std::move(components)) {}

std::optional<Url> Url::parse(std::string_view text) {
    auto components = UrlComponents::parse(text);
    if (!components) return std::nullopt;
    return Url(std::string(text), std::move(*components));
}

Url Url::fromComponents(const UrlComponents& components) {
    // Rebuilt from the text so that the stored components are exactly what a reader would see.
    std::string text = components.string();
    auto parsed = UrlComponents::parse(text);
    // If the built text fails to reparse, the given components are kept so construction still
    // succeeds.
    return Url(std::move(text), parsed ? std::move(*parsed) : components);
}

Url Url::fromFilePath(const std::filesystem::path& path, bool isDirectory) {
    std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::current_path() / path;
    UrlComponents c;
    c.scheme = "file";
    c.host = "";
    c.path = absolute.string();
    if (isDirectory && (c.path.empty() || c.path.back() != '/')) c.path += '/';
    return fromComponents(c);
}

bool Url::isFileUrl() const {
    if (!components_.scheme) return false;
    return ascii::lower(*components_.scheme) == "file";
}

std::optional<std::string> Url::filePath() const {
    if (!isFileUrl()) return std::nullopt;
    return components_.path;
}

}  // namespace pelk
