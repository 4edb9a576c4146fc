/*
 * Decides whether to hand Qt the platform list "xcb;wayland". It does so only when neither the
 * environment nor Qt's arguments already name a platform, the session is Wayland, the desktop list
 * includes GNOME and DISPLAY is set. Every variable is read through the Environment function
 * passed in, so processEnvironment serves the real process and any other lookup can drive the same
 * decision.
 */
#include "app/shell/DisplayPlatform.h"

#include "app/shell/DesktopNames.h"

#include <cstdlib>
#include <string_view>

namespace pelk::DisplayPlatform {
namespace {

bool isSet(const Environment& environment, std::string_view name) {
    const std::optional<std::string> value = environment(name);
    // An empty value counts as unset.
    return value.has_value() && !value->empty();
}

bool isWaylandSession(const Environment& environment) {
    return environment("XDG_SESSION_TYPE").value_or(std::string()) == "wayland" ||
           isSet(environment, "WAYLAND_DISPLAY");
}

// Qt reads "-platform NAME" and "--platform NAME".
bool namesPlatform(std::span<char* const> arguments) {
    // The loop stops one short of the end, so a final -platform with no name after it does not
    // count as naming a platform.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == nullptr) continue;
        const std::string_view argument = arguments[i];
        if (argument == "-platform" || argument == "--platform") return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> choose(const Environment& environment, std::span<char* const> qtArguments) {
    // Qt itself treats an empty QT_QPA_PLATFORM as unset.
    if (isSet(environment, "QT_QPA_PLATFORM") || namesPlatform(qtArguments)) return std::nullopt;
    // Any missing condition leaves Qt its own choice; for example XDG_SESSION_TYPE "x11" with no
    // WAYLAND_DISPLAY returns nothing even on GNOME.
    if (!isWaylandSession(environment) ||
        !DesktopNames::includesGnome(environment("XDG_CURRENT_DESKTOP").value_or(std::string())) ||
        !isSet(environment, "DISPLAY"))
        return std::nullopt;
    return std::string("xcb;wayland");
}

std::optional<std::string> processEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // An unset variable gives nothing, while a set but empty one comes back as an empty string.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace pelk::DisplayPlatform
