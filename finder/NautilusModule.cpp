// The entry points GNOME Files looks up in every module it loads; the only symbols the module
// exports (see exports.map). Declared here: the library header declares them without C linkage.
#include "finder/FinderExtension.h"
#include "finder/PelkMenuProvider.h"

#include <glib-object.h>

#define PELK_MODULE_ENTRY __attribute__((visibility("default")))

extern "C" {

PELK_MODULE_ENTRY void nautilus_module_initialize(GTypeModule* module) {
    pelk::PelkMenuProvider::registerType(module);
}

PELK_MODULE_ENTRY void nautilus_module_shutdown(void) {
    pelk::FinderExtension::stopAll();
}

PELK_MODULE_ENTRY void nautilus_module_list_types(const GType** types, int* count) {
    static GType list[1];
    list[0] = pelk::PelkMenuProvider::type();
    *types = list;
    *count = 1;
}
}
