#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// Writes small RTF documents. Text is escaped for RTF: "\", "{" and "}" get a backslash, everything
// outside printable ASCII becomes \uN? (UTF-16 code units as signed 16-bit numbers, "?" for readers
// without Unicode), so the document itself is plain ASCII.
class RtfDocument {
  public:
    RtfDocument() = delete;

    // A document whose whole text, `text`, is a link to `url` (a HYPERLINK field). nullopt when either
    // is not valid UTF-8, or when `url` holds a double quote or a control character, which cannot
    // stand inside the field's quoted argument.
    static std::optional<std::string> hyperlink(std::string_view text, std::string_view url);

    // `text` escaped for the body of an RTF group; nullopt for invalid UTF-8.
    static std::optional<std::string> escape(std::string_view text);
};

}  // namespace pelk
