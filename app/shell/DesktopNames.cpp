/*
 * Splits the desktop list at each colon and compares every entry, lowercased, with "gnome".
 */
#include "app/shell/DesktopNames.h"

#include "core/link/AsciiText.h"

namespace pelk::DesktopNames {

bool includesGnome(std::string_view currentDesktop) {
    std::string_view rest = currentDesktop;
    while (true) {
        const std::size_t colon = rest.find(':');
        // For "ubuntu:GNOME" the first pass checks "ubuntu" and the second "gnome"; the last entry
        // has no colon, so substr takes all that is left.
        if (ascii::lower(rest.substr(0, colon)) == "gnome") return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace pelk::DesktopNames
