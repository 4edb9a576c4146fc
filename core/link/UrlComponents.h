#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk {

// One item of a URL query. An item written without "=" has no value, which is not the same as an
// empty value after "=".
struct QueryItem {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const QueryItem&) const = default;
};

// A URL split into its parts, all percent-decoded. Parsing never resolves against a base and never
// turns "+" into a space; building escapes what each part may not hold ("&", "=", "+", "#" and "%"
// included in query names and values, "/" kept).
struct UrlComponents {
    std::optional<std::string> scheme;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> host;
    std::optional<std::string> port;
    std::string path;
    std::optional<std::vector<QueryItem>> queryItems;
    std::optional<std::string> fragment;

    // Texts longer than this are refused before any parsing is attempted.
    static constexpr std::size_t maxParseBytes = 32 * 1024;

    // nullopt when the text is over the cap or is not a URI reference.
    static std::optional<UrlComponents> parse(std::string_view text);

    // The encoded URL text of the components.
    std::string string() const;

    bool operator==(const UrlComponents&) const = default;
};

}  // namespace pelk
