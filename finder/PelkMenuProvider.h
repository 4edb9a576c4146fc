#pragma once

#include <glib-object.h>

namespace pelk {

// The GObject that GNOME Files instantiates: a NautilusMenuProvider around one FinderExtension.
// Its read-only property "watched-folders" (strv of file URLs) shows the folders the extension
// currently follows.
class PelkMenuProvider {
  public:
    PelkMenuProvider() = delete;

    static void registerType(GTypeModule* module);
    static GType type();
};

}  // namespace pelk
