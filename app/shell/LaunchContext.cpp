#include "app/shell/LaunchContext.h"

#include <cstdlib>
#include <cstring>

namespace pelk::LaunchContext {

namespace {
constexpr const char* markerName = "PELK_LAUNCH";
}

Launch fromMarker(const char* marker) {
    if (marker == nullptr) return Launch::user;
    if (std::strcmp(marker, "login") == 0) return Launch::login;
    if (std::strcmp(marker, "dbus") == 0) return Launch::busActivation;
    return Launch::user;
}

Launch takeFromEnvironment() {
    Launch launch = fromMarker(std::getenv(markerName));
    unsetenv(markerName);
    return launch;
}

Launch capture() {
    static const Launch launch = takeFromEnvironment();
    return launch;
}

bool isLogin() {
    return capture() == Launch::login;
}

bool isBusActivation() {
    return capture() == Launch::busActivation;
}

}  // namespace pelk::LaunchContext
