#pragma once

#include "core/link/LinkArtworkColour.h"
#include "core/link/LinkIconGeometry.h"

#include <optional>
#include <string_view>

namespace pelk {

// The brand colours, the link icon's geometry and the names of the symbols the menus and windows
// show. Toolkits draw from these; nothing here draws.
class LinkArtwork {
  public:
    LinkArtwork() = delete;

    static const LinkArtworkColour& teal();
    static const LinkArtworkColour& ink();
    static const LinkArtworkColour& snow();

    static LinkIconGeometry icon(double size = 20, bool background = false) {
        return LinkIconGeometry::make(size, background);
    }

    // The freedesktop icon name that stands for a symbol name of the menus and windows
    // ("doc.on.doc" → "edit-copy-symbolic"); none for an unknown symbol.
    static std::optional<std::string_view> themeIconName(std::string_view symbol);
};

}  // namespace pelk
