#pragma once

#include <glib-object.h>

#include <string>

namespace pelk::test {

// A GNOME Files extension module, loaded as GNOME Files loads it: dlopen, a GTypeModule of its own
// that initializes it, and the one type it lists (the menu provider).
struct LoadedModule {
    void (*initialize)(GTypeModule*) = nullptr;
    void (*shutdown)() = nullptr;
    void (*listTypes)(const GType**, int*) = nullptr;
    GType provider = 0;
};

// Loads the module at `path` into `module`, which must live as long as the module is used. Returns an
// empty text, or why it could not.
std::string loadModule(const char* path, LoadedModule& module);

}  // namespace pelk::test
