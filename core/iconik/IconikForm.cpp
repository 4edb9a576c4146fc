/*
 * Builds a form body: the pairs are stable-sorted by name, then each name and value is
 * percent-encoded byte by byte. unreserved() decides which bytes stay literal, and appendEncoded()
 * writes every other byte as %XX in upper-case hex.
 */
#include "core/iconik/IconikForm.h"

#include <algorithm>

namespace pelk {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEncoded(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            // Example: a space (0x20) becomes "%20", and "é" as UTF-8 bytes 0xC3 0xA9 becomes
            // "%C3%A9".
            out += hex[c & 0xF];
        }
    }
}

}  // namespace

std::string IconikForm::encode(std::vector<std::pair<std::string, std::string>> pairs) {
    // Stable, so pairs with equal names keep the order they were given in.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string body;
    for (const auto& [name, value] : pairs) {
        if (!body.empty()) body += '&';
        appendEncoded(body, name);
        body += '=';
        appendEncoded(body, value);
    }
    return body;
}

}  // namespace pelk
