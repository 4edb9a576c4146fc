/*
 * Loads a file-manager extension module with dlopen and drives it through a GTypeModule subclass
 * registered here. The file-wide pointer loaded connects the two: loadModule sets it before
 * g_type_module_use, which calls load and so the module's initialize with the type module. unload
 * calls the module's shutdown. After initialization, listTypes must report exactly one type, which
 * becomes the provider.
 */
#include "tests/finder-module/LoadedModule.h"

#include <dlfcn.h>

namespace pelk::test {
namespace {

LoadedModule* loaded = nullptr;

struct TypeModule {
    GTypeModule parent;
};
struct TypeModuleClass {
    GTypeModuleClass parent;
};

gboolean load(GTypeModule* typeModule) {
    loaded->initialize(typeModule);
    return TRUE;
}

void unload(GTypeModule*) {
    loaded->shutdown();
}

void classInit(gpointer klass, gpointer) {
    G_TYPE_MODULE_CLASS(klass)->load = load;
    G_TYPE_MODULE_CLASS(klass)->unload = unload;
}

// Registered on the first call. Later calls return the same type.
GType typeModuleType() {
    static GType type =
        g_type_register_static_simple(G_TYPE_TYPE_MODULE, "PelkTestModule", sizeof(TypeModuleClass),
                                      classInit, sizeof(TypeModule), nullptr, GTypeFlags(0));
    return type;
}

}  // namespace

std::string loadModule(const char* path, LoadedModule& module) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string("dlopen: ") + dlerror();
    module.initialize = reinterpret_cast<void (*)(GTypeModule*)>(dlsym(handle, "nautilus_module_initialize"));
    module.shutdown = reinterpret_cast<void (*)()>(dlsym(handle, "nautilus_module_shutdown"));
    module.listTypes =
        reinterpret_cast<void (*)(const GType**, int*)>(dlsym(handle, "nautilus_module_list_types"));
    if (!module.initialize || !module.shutdown || !module.listTypes) return "missing module entry points";
    loaded = &module;
    GTypeModule* typeModule = G_TYPE_MODULE(g_object_new(typeModuleType(), nullptr));
    g_type_module_use(typeModule);
    const GType* types = nullptr;
    int count = 0;
    module.listTypes(&types, &count);
    // Any count other than one is rejected, and provider keeps its previous value.
    if (count != 1) return "expected one type, got " + std::to_string(count);
    module.provider = types[0];
    return {};
}

}  // namespace pelk::test
