/*
 * Checks DisplayPlatform::choose against a table of session environments and command lines. The
 * expected result is "xcb;wayland" for a GNOME Wayland session with a usable DISPLAY and no
 * explicit platform choice, and nullopt otherwise. Each Case starts from the gnomeWayland
 * baseline, with some variables changed or one removed. The parameterized test turns the Case into
 * a lookup function and a char* argument list before calling choose, and each instance is named
 * after its Case.
 */
#include "app/shell/DisplayPlatform.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelk {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// One table row. platform is the expected return of choose, where nullopt means choose leaves the
// platform to Qt.
struct Case {
    const char* name;
    Variables environment;
    std::vector<std::string> arguments;  // what Qt would read after the program name
    std::optional<std::string> platform;
};

// gtest calls this to print a parameter in failure messages. Printing only the name keeps the
// environment maps out of the output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A GNOME Wayland session with XWayland, as GNOME Shell starts applications.
Variables gnomeWayland(Variables changes = {}) {
    Variables variables{{"XDG_SESSION_TYPE", "wayland"},
                        {"XDG_CURRENT_DESKTOP", "GNOME"},
                        {"WAYLAND_DISPLAY", "wayland-0"},
                        {"DISPLAY", ":0"}};
    // Each change overwrites or adds a variable. {"XDG_CURRENT_DESKTOP", "KDE"} replaces "GNOME",
    // while {"QT_QPA_PLATFORM", "xcb"} adds a fifth entry. A change with an empty value keeps the
    // name present, which is how EmptyDisplay differs from NoXWayland.
    for (auto& [name, value] : changes) variables[name] = value;
    return variables;
}

// Takes the map by value, so each case gets its own copy of the baseline. Erasing a name that is
// absent leaves the map as it was.
Variables without(Variables variables, const std::string& name) {
    variables.erase(name);
    return variables;
}

// The value every case expects when X11 should be tried first, with Wayland as the fallback.
const std::optional<std::string> x11First = "xcb;wayland";

// The x11First rows vary only what must not matter: desktop spelling or case, one of the two
// Wayland signs, and unrelated arguments. Each nullopt row removes one condition. GNOME-Flashback
// alone is refused while "GNOME-Classic:GNOME" passes, so a colon-separated entry equal to GNOME
// is what counts.
const Case cases[] = {
    {"GnomeWayland", gnomeWayland(), {}, x11First},
    {"UbuntuSession", gnomeWayland({{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}), {}, x11First},
    {"GnomeClassic", gnomeWayland({{"XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"}}), {}, x11First},
    {"DesktopInLowerCase", gnomeWayland({{"XDG_CURRENT_DESKTOP", "gnome"}}), {}, x11First},
    {"OnlyTheSessionTypeSaysWayland", without(gnomeWayland(), "WAYLAND_DISPLAY"), {}, x11First},
    {"OnlyTheWaylandDisplaySaysWayland", without(gnomeWayland(), "XDG_SESSION_TYPE"), {}, x11First},
    {"OtherArgumentsLeaveTheChoice", gnomeWayland(), {"-style", "Fusion"}, x11First},
    {"PlasmaKeepsWayland", gnomeWayland({{"XDG_CURRENT_DESKTOP", "KDE"}}), {}, std::nullopt},
    {"SwayKeepsWayland", gnomeWayland({{"XDG_CURRENT_DESKTOP", "sway"}}), {}, std::nullopt},
    {"ADesktopMerelyNamedLikeGnome",
     gnomeWayland({{"XDG_CURRENT_DESKTOP", "GNOME-Flashback"}}),
     {},
     std::nullopt},
    {"NoDesktopNamed", without(gnomeWayland(), "XDG_CURRENT_DESKTOP"), {}, std::nullopt},
    {"GnomeOnX11", without(gnomeWayland({{"XDG_SESSION_TYPE", "x11"}}), "WAYLAND_DISPLAY"), {}, std::nullopt},
    {"NoXWayland", without(gnomeWayland(), "DISPLAY"), {}, std::nullopt},
    {"EmptyDisplay", gnomeWayland({{"DISPLAY", ""}}), {}, std::nullopt},
    {"UserChoseWayland", gnomeWayland({{"QT_QPA_PLATFORM", "wayland"}}), {}, std::nullopt},
    {"UserChoseX11", gnomeWayland({{"QT_QPA_PLATFORM", "xcb"}}), {}, std::nullopt},
    {"EmptyChoiceIsNoChoice", gnomeWayland({{"QT_QPA_PLATFORM", ""}}), {}, x11First},
    {"PlatformArgument", gnomeWayland(), {"-platform", "wayland"}, std::nullopt},
    {"PlatformArgumentWithTwoDashes", gnomeWayland(), {"--platform", "wayland"}, std::nullopt},
    // Qt ignores "-platform" without a value.
    {"PlatformArgumentWithoutValue", gnomeWayland(), {"-platform"}, x11First},
};

class DisplayPlatformChoice : public testing::TestWithParam<Case> {};

TEST_P(DisplayPlatformChoice, ChoosesX11FirstOnlyOnGnomeWaylandWithXWayland) {
    const Case& c = GetParam();
    // storage owns the strings, so the char* pointers taken from data() stay valid while choose
    // runs. Nothing may be added to storage after the pointers are taken.
    std::vector<std::string> storage = c.arguments;
    std::vector<char*> arguments;
    for (std::string& argument : storage) arguments.push_back(argument.data());
    // A missing name yields nullopt and a present one yields its value even when that value is
    // empty. This lets choose tell an unset variable from an empty one.
    const DisplayPlatform::Environment environment =
        [&](std::string_view name) -> std::optional<std::string> {
        const auto found = c.environment.find(name);
        if (found == c.environment.end()) return std::nullopt;
        return found->second;
    };
    // Comparing optionals fails both on a different string and on a value where nullopt is
    // expected, or the reverse.
    EXPECT_EQ(DisplayPlatform::choose(environment, arguments), c.platform);
}

// The name generator gives each instance its Case name, such as
// Sessions/DisplayPlatformChoice.ChoosesX11FirstOnlyOnGnomeWaylandWithXWayland/GnomeWayland. gtest
// requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sessions, DisplayPlatformChoice, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelk
