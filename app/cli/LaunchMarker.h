#pragma once

#include <cstring>

namespace pelk::LaunchMarker {

// The environment variable through which the desktop's own entries (autostart entry, D-Bus service
// file, desktop entry) say how they started the program; a command line typed by a user has none.
inline constexpr const char* name = "PELK_LAUNCH";
// The desktop entry's value: the arguments are URLs the desktop opened with the application, passed
// on exactly as written, never options.
inline constexpr const char* openURLs = "open";

inline bool opensURLs(const char* value) {
    return value != nullptr && std::strcmp(value, openURLs) == 0;
}

}  // namespace pelk::LaunchMarker
