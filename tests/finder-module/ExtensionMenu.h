#pragma once

#include <nautilus-extension.h>

#include <string>

namespace pelk::test {

// A text property of a menu item ("name", "label", "icon"), or "(none)".
std::string property(GObject* object, const char* name);

// The command with this label in the first item's submenu (the Pelk Link submenu), or null. The items
// keep it alive.
NautilusMenuItem* submenuCommand(GList* items, const std::string& label);

}  // namespace pelk::test
