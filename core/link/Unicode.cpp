/*
 * Provides UTF-8 helpers over utf8proc. One decoding loop drives validation, control-character
 * search and scalar counting, and NFC composition backs the canonical form and comparison.
 */
#include "core/link/Unicode.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace pelk::unicode {
namespace {

// Calls f(codepoint) for every scalar; false on invalid UTF-8.
template <typename F>
bool forEachScalar(std::string_view text, F&& f) {
    auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    while (remaining > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(bytes, remaining, &cp);
        if (n <= 0) return false;
        // A false from f ends the walk and still reports valid; bytes after that point are left
        // unchecked.
        if (!f(cp)) return true;
        bytes += n;
        remaining -= n;
    }
    return true;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    return forEachScalar(text, [](utf8proc_int32_t) { return true; });
}

bool hasControlCharacter(std::string_view text) {
    bool found = false;
    bool valid = forEachScalar(text, [&](utf8proc_int32_t cp) {
        auto category = utf8proc_category(cp);
        found = category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_CF;
        return !found;
    });
    // A stop always comes with found set. Invalid input without an earlier control character also
    // yields true.
    return found || !valid;
}

std::optional<std::string> nfc(std::string_view text) {
    utf8proc_uint8_t* out = nullptr;
    // STABLE with COMPOSE gives NFC. utf8proc_map allocates the result with malloc, so it is
    // released with std::free after the copy.
    auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
    utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                      static_cast<utf8proc_ssize_t>(text.size()), &out, options);
    if (n < 0) return std::nullopt;
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

std::string canonical(std::string_view text) {
    auto normalized = nfc(text);
    return normalized ? std::move(*normalized) : std::string(text);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Identical bytes are equal without normalizing. Past here, an invalid side means the bytes
    // differ, so the answer is false.
    if (a == b) return true;
    auto na = nfc(a);
    auto nb = nfc(b);
    if (!na || !nb) return false;
    return *na == *nb;
}

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    bool valid = forEachScalar(text, [&](utf8proc_int32_t) {
        ++count;
        return true;
    });
    // Invalid UTF-8 falls back to its byte count.
    return valid ? count : text.size();
}

}  // namespace pelk::unicode
