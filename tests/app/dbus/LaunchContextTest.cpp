/*
 * Checks how the PELK_LAUNCH marker maps to a launch kind. fromMarker accepts only the exact
 * lowercase words login, dbus and open; anything else means user, including a missing marker, an
 * empty value, other case or extra text. takeFromEnvironment unsets the variable whatever it held,
 * and capture keeps its first result for the rest of the process.
 */
#include "app/shell/LaunchContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelk {
namespace {

using LaunchContext::Launch;

TEST(LaunchContext, MarkerValues) {
    struct Case {
        const char* marker;
        Launch launch;
    };
    const Case cases[] = {
        {nullptr, Launch::user},      {"login", Launch::login},    {"dbus", Launch::busActivation},
        {"", Launch::user},           {"LOGIN", Launch::user},     {"login ", Launch::user},
        {"dbus-login", Launch::user}, {"autostart", Launch::user}, {"open", Launch::openURLs},
        {"OPEN", Launch::user},
    };
    // Each failure prints its marker, or (absent) for the null row, so the rows can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(LaunchContext::fromMarker(c.marker), c.launch) << (c.marker ? c.marker : "(absent)");
}

TEST(LaunchContext, ReadingTheMarkerRemovesItFromTheEnvironment) {
    struct Case {
        const char* marker;
        Launch launch;
    };
    const Case cases[] = {{nullptr, Launch::user},
                          {"login", Launch::login},
                          {"dbus", Launch::busActivation},
                          {"open", Launch::openURLs},
                          {"other", Launch::user}};
    for (const auto& c : cases) {
        if (c.marker)
            setenv("PELK_LAUNCH", c.marker, 1);
        else
            unsetenv("PELK_LAUNCH");
        EXPECT_EQ(LaunchContext::takeFromEnvironment(), c.launch) << (c.marker ? c.marker : "(absent)");
        EXPECT_EQ(std::getenv("PELK_LAUNCH"), nullptr) << (c.marker ? c.marker : "(absent)");
    }
}

TEST(LaunchContext, TheProcessKeepsItsFirstAnswer) {
    // Nothing else in this program captures the launch.
    setenv("PELK_LAUNCH", "login", 1);
    EXPECT_EQ(LaunchContext::capture(), Launch::login);
    EXPECT_EQ(std::getenv("PELK_LAUNCH"), nullptr);
    // A new marker after the first capture is ignored: capture still answers login, not bus
    // activation.
    setenv("PELK_LAUNCH", "dbus", 1);
    EXPECT_EQ(LaunchContext::capture(), Launch::login);
    EXPECT_TRUE(LaunchContext::isLogin());
    EXPECT_FALSE(LaunchContext::isBusActivation());
    unsetenv("PELK_LAUNCH");
}

}  // namespace
}  // namespace pelk
