/*
 * Percent-encodes and decodes URL parts. encode() looks each byte up in that part's table of 256
 * flags, built once from the unreserved characters plus the part's extra characters, and writes
 * every other byte as upper-case %XX. decode() turns each well-formed %XX back into its byte and
 * copies everything else as it stands.
 */
#include "core/link/PercentEncoding.h"

#include <array>

namespace pelk::percent {
namespace {

constexpr std::string_view unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

std::string_view extraAllowed(Part part) {
    switch (part) {
        case Part::user:
            return "!$'()*,;";
        case Part::host:
            return "!$'()*,;";
        case Part::path:
            return "!$'()*,;:@/&=+";
        // "&", "=", "+", "#" and "%" are escaped so that names and values survive any query parser.
        case Part::queryItem:
            return "!$'()*,;:@/?";
        case Part::fragment:
            return "!$'()*,;:@/?&=+";
    }
    return "";
}

std::array<bool, 256> allowedTable(Part part) {
    std::array<bool, 256> table{};
    for (char c : unreserved) table[static_cast<unsigned char>(c)] = true;
    for (char c : extraAllowed(part)) table[static_cast<unsigned char>(c)] = true;
    return table;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string encode(std::string_view text, Part part) {
    // The table order must follow the enum order, because encode indexes this array by the Part
    // value.
    static const std::array<std::array<bool, 256>, 5> tables = {
        allowedTable(Part::user), allowedTable(Part::host), allowedTable(Part::path),
        allowedTable(Part::queryItem), allowedTable(Part::fragment)};
    const auto& allowed = tables[static_cast<std::size_t>(part)];
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (allowed[byte]) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // Example: a space (0x20) becomes "%20", and "é" in UTF-8 becomes "%C3%A9".
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    return out;
}

std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size ensures both digits exist, so a trailing "%4" is copied unchanged. Example:
        // "a%41" decodes to "aA", and i then skips the two digits.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace pelk::percent
