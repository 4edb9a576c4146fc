#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelk::unicode {

bool isValidUtf8(std::string_view text);

// True when any scalar is a control or format character (general categories Cc and Cf).
// Invalid UTF-8 counts as holding one.
bool hasControlCharacter(std::string_view text);

// NFC form of valid UTF-8; nullopt for invalid UTF-8.
std::optional<std::string> nfc(std::string_view text);

// NFC form of valid UTF-8; invalid UTF-8 is returned unchanged, so it only ever equals itself.
std::string canonical(std::string_view text);

// Canonical equivalence: equal after NFC; invalid UTF-8 compares byte for byte.
bool canonicallyEqual(std::string_view a, std::string_view b);

// Number of Unicode scalars (bytes for invalid UTF-8).
std::size_t scalarCount(std::string_view text);

}  // namespace pelk::unicode
