#include "core/link/LinkArtwork.h"

#include <array>
#include <utility>

namespace pelk {

const LinkArtworkColour& LinkArtwork::teal() {
    static const LinkArtworkColour colour{0.0, 1.0, 0.8};
    return colour;
}

const LinkArtworkColour& LinkArtwork::ink() {
    static const LinkArtworkColour colour{19 / 255.0, 32 / 255.0, 56 / 255.0};
    return colour;
}

const LinkArtworkColour& LinkArtwork::snow() {
    static const LinkArtworkColour colour{245 / 255.0, 247 / 255.0, 250 / 255.0};
    return colour;
}

std::optional<std::string_view> LinkArtwork::themeIconName(std::string_view symbol) {
    // Symbolic icons are one-colour glyphs, like the symbols they replace, so tinting keeps their
    // shape. Themes without a "-symbolic" variant still match: Qt drops the last "-" part.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> table{{
        {"link", "insert-link-symbolic"},
        {"power", "system-shutdown-symbolic"},
        {"info.circle", "dialog-information-symbolic"},
        {"exclamationmark.circle", "dialog-warning-symbolic"},
        {"exclamationmark.circle.fill", "dialog-warning-symbolic"},
        {"checkmark.circle.fill", "emblem-ok-symbolic"},
        {"person.crop.circle", "avatar-default-symbolic"},
        {"arrow.up.right.square", "document-open-symbolic"},
        {"doc.on.doc", "edit-copy-symbolic"},
        {"square.and.arrow.up", "document-send-symbolic"},
    }};
    for (const auto& [name, icon] : table) {
        if (name == symbol) return icon;
    }
    return std::nullopt;
}

}  // namespace pelk
