#pragma once

namespace pelk::LaunchContext {

// How this process was started. The desktop starts the program with a marker in the environment
// (PELK_LAUNCH=login from the autostart entry, PELK_LAUNCH=dbus from the D-Bus service file,
// PELK_LAUNCH=open from the desktop entry's Exec line), so the command line itself stays as users
// type it.
enum class Launch { user, login, busActivation, openURLs };

// The launch a marker value stands for; an absent or unknown marker is a start by the user.
Launch fromMarker(const char* marker);

// Reads the marker and removes it from the environment, so that programs this process starts don't
// inherit it. Call before any thread starts: the environment is not thread-safe.
Launch takeFromEnvironment();

// Records the process's launch once (later calls keep the first answer) and returns it.
Launch capture();

// Started as a login item: show nothing but the status item.
bool isLogin();
// Started by the session bus for an Activate or Open call: the call that follows decides what to show.
bool isBusActivation();
// Started by the desktop entry: the arguments are the URLs to open, byte for byte as the desktop
// wrote them (GIO's own launcher would rewrite them).
bool opensURLs();

}  // namespace pelk::LaunchContext
