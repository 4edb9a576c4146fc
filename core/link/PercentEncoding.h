#pragma once

#include <string>
#include <string_view>

namespace pelk::percent {

// What a part of a URL may hold unescaped; every other byte is written as %XX.
enum class Part { user, host, path, queryItem, fragment };

std::string encode(std::string_view text, Part part);

// Removes percent-encoding and nothing else ("+" stays a plus sign). Malformed escapes are kept as
// they stand; the URL parser has already refused them.
std::string decode(std::string_view text);

}  // namespace pelk::percent
