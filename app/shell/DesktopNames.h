#pragma once

#include <string_view>

namespace pelk::DesktopNames {

// Whether XDG_CURRENT_DESKTOP, a colon-separated list such as "ubuntu:GNOME", names GNOME, in any case.
bool includesGnome(std::string_view currentDesktop);

}  // namespace pelk::DesktopNames
