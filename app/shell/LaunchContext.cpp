/*
 * Turns the launch marker in the environment into a Launch value, reading it once per process, and
 * answers questions about that value.
 */
#include "app/shell/LaunchContext.h"

#include "app/cli/LaunchMarker.h"

#include <cstdlib>
#include <cstring>

namespace pelk::LaunchContext {

Launch fromMarker(const char* marker) {
    // An unset variable is a start by the user.
    if (marker == nullptr) return Launch::user;
    if (std::strcmp(marker, "login") == 0) return Launch::login;
    if (std::strcmp(marker, "dbus") == 0) return Launch::busActivation;
    if (LaunchMarker::opensURLs(marker)) return Launch::openURLs;
    return Launch::user;
}

Launch takeFromEnvironment() {
    Launch launch = fromMarker(std::getenv(LaunchMarker::name));
    // Removed right after reading, so child processes do not see it.
    unsetenv(LaunchMarker::name);
    return launch;
}

Launch capture() {
    // A function-local static is initialised only once, so the environment is read and cleared
    // only on the first call.
    static const Launch launch = takeFromEnvironment();
    return launch;
}

bool isLogin() {
    return capture() == Launch::login;
}

bool isBusActivation() {
    return capture() == Launch::busActivation;
}

bool opensURLs() {
    return capture() == Launch::openURLs;
}

}  // namespace pelk::LaunchContext
