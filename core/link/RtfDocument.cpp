#include "core/link/RtfDocument.h"

#include <utf8proc.h>

#include <cstdint>

namespace pelk {
namespace {

// \uN takes a signed 16-bit decimal number.
void appendUnit(std::string& out, std::uint16_t unit) {
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

void appendScalar(std::string& out, char32_t scalar) {
    if (scalar < 0x10000) {
        appendUnit(out, static_cast<std::uint16_t>(scalar));
        return;
    }
    // Scalars above the BMP become a surrogate pair: U+1F600 gives offset 0xF600, high unit 0xD83D
    // and low unit 0xDE00.
    char32_t offset = scalar - 0x10000;
    appendUnit(out, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
    appendUnit(out, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
}

}  // namespace

std::optional<std::string> RtfDocument::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    char32_t previous = 0;
    while (remaining > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(bytes, remaining, &cp);
        // A non-positive length means a malformed sequence, and the whole text is then refused.
        if (n <= 0 || cp < 0) return std::nullopt;
        bytes += n;
        remaining -= n;
        auto scalar = static_cast<char32_t>(cp);
        if (scalar == U'\\' || scalar == U'{' || scalar == U'}') {
            out += '\\';
            out += static_cast<char>(scalar);
        } else if (scalar == U'\t') {
            out += "\\tab ";
        } else if (scalar == U'\n') {
            // CR LF is one break.
            if (previous != U'\r') out += "\\line ";
        } else if (scalar == U'\r') {
            out += "\\line ";
        } else if (scalar >= 0x20 && scalar < 0x7F) {
            out += static_cast<char>(scalar);
        } else {
            appendScalar(out, scalar);
        }
        // Remembered so that the LF of a CR LF pair adds nothing, while a lone CR or a lone LF
        // each gives one \line.
        previous = scalar;
    }
    return out;
}

std::optional<std::string> RtfDocument::hyperlink(std::string_view text, std::string_view url) {
    // Checked on raw bytes; bytes from 0x80 up pass here and are escaped later.
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || byte < 0x20 || byte == 0x7F) return std::nullopt;
    }
    auto escapedURL = escape(url);
    auto escapedText = escape(text);
    if (!escapedURL || !escapedText) return std::nullopt;

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    out += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}}";
    out += "{\\colortbl;\\red0\\green0\\blue238;}";
    out += "\\pard\\plain\\f0 {\\field{\\*\\fldinst{HYPERLINK \"";
    out += *escapedURL;
    out += "\"}}{\\fldrslt{\\cf1\\ul ";
    out += *escapedText;
    out += "}}}}";
    return out;
}

}  // namespace pelk
