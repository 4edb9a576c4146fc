#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelk::DisplayPlatform {

// The value of an environment variable, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// The platform list to hand Qt ("xcb;wayland"), or nothing to leave the choice to Qt.
//
// On GNOME's Wayland session Qt would be a native Wayland client. Mutter gives xdg-shell clients no
// server-side decorations, so Qt draws its own, which always offer maximize, and a Wayland client cannot
// place its window, so the window is not centred. Through XWayland mutter draws its own title bar,
// honours the window's position, and offers no maximize for a window of fixed size. So there, with an X
// display at hand, X11 comes first and Wayland is the fallback. A platform the user chose
// (QT_QPA_PLATFORM, or -platform among the arguments Qt reads) and every other desktop are left alone.
std::optional<std::string> choose(const Environment& environment, std::span<char* const> qtArguments);

// This process's environment.
std::optional<std::string> processEnvironment(std::string_view name);

}  // namespace pelk::DisplayPlatform
