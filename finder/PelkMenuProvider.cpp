/*
 * Registers a dynamic GObject type that implements the GNOME Files menu-provider interface and
 * forwards every menu request to a FinderExtension owned by each instance. registerType must run
 * first: it stores the type id that instanceOf checks against, so casts fail before registration.
 * instanceInit creates the extension and finalize deletes it before chaining to the parent class
 * captured in classInit. The read-only "watched-folders" property copies the extension's current
 * folder list into a fresh string vector on each read.
 */
#include "finder/PelkMenuProvider.h"

#include "finder/FinderExtension.h"

#include <nautilus-extension.h>

namespace pelk {
namespace {

// Instance layout; the GObject header must come first so GObject can treat the struct as an object
// and the checked cast can find it.
struct Instance {
    GObject parent;
    FinderExtension* extension;
};

struct Class {
    GObjectClass parent;
};

// Property ids start at 1 because GObject reserves 0.
enum { propWatchedFolders = 1 };

// Set once by registerType; until then it is 0 and instanceOf's checked cast cannot succeed.
GType providerType = 0;
GObjectClass* parentClass = nullptr;

Instance* instanceOf(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, providerType, Instance);
}

// Menu item activation handler; expects the provider as its user data, which getFileItems hands to
// fileItems together with this callback.
void onActivate(NautilusMenuItem* item, gpointer provider) {
    instanceOf(provider)->extension->activate(G_OBJECT(item));
}

GList* getFileItems(NautilusMenuProvider* provider, GList* files) {
    return instanceOf(provider)->extension->fileItems(files, G_OBJECT(provider), G_CALLBACK(onActivate));
}

// The folder the background menu is opened on is ignored; the extension builds these items on its
// own.
GList* getBackgroundItems(NautilusMenuProvider* provider, NautilusFileInfo*) {
    return instanceOf(provider)->extension->backgroundItems();
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* paramSpec) {
    if (id != propWatchedFolders) {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, paramSpec);
        return;
    }
    // Builds a NULL-terminated string array; g_value_take_boxed takes ownership of it, so only the
    // builder is released afterwards.
    const auto& folders = instanceOf(object)->extension->watchedFolders();
    GStrvBuilder* builder = g_strv_builder_new();
    for (const auto& folder : folders) g_strv_builder_add(builder, folder.string().c_str());
    g_value_take_boxed(value, g_strv_builder_end(builder));
    g_strv_builder_unref(builder);
}

void finalize(GObject* object) {
    // The extension goes first, then the parent's finalize frees the object itself; parentClass is
    // filled in by classInit.
    delete instanceOf(object)->extension;
    parentClass->finalize(object);
}

void classInit(gpointer klass, gpointer) {
    // Kept so finalize can chain up to GObject's own finalize.
    parentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    GObjectClass* objectClass = G_OBJECT_CLASS(klass);
    objectClass->finalize = finalize;
    objectClass->get_property = getProperty;
    // Static strings are allowed because the name is a literal; nick and blurb are left null.
    g_object_class_install_property(
        objectClass, propWatchedFolders,
        g_param_spec_boxed("watched-folders", nullptr, nullptr, G_TYPE_STRV,
                           GParamFlags(G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

void instanceInit(GTypeInstance* instance, gpointer) {
    // Runs for each new instance; the extension lives exactly as long as the object, ending in
    // finalize.
    reinterpret_cast<Instance*>(instance)->extension = new FinderExtension();
}

void menuProviderInit(gpointer iface, gpointer) {
    auto* provider = static_cast<NautilusMenuProviderInterface*>(iface);
    provider->get_file_items = getFileItems;
    provider->get_background_items = getBackgroundItems;
}

}  // namespace

void PelkMenuProvider::registerType(GTypeModule* module) {
    // Fields in order: class size, no base init or finalize, classInit, no class finalize or data,
    // instance size, no preallocation, instanceInit, no value table.
    static const GTypeInfo info = {
        sizeof(Class), nullptr,          nullptr, classInit,    nullptr,
        nullptr,       sizeof(Instance), 0,       instanceInit, nullptr,
    };
    providerType =
        g_type_module_register_type(module, G_TYPE_OBJECT, "PelkMenuProvider", &info, GTypeFlags(0));
    static const GInterfaceInfo menuProvider = {menuProviderInit, nullptr, nullptr};
    // Adds the menu-provider interface to the dynamic type, with menuProviderInit filling its
    // function table.
    g_type_module_add_interface(module, providerType, NAUTILUS_TYPE_MENU_PROVIDER, &menuProvider);
}

// Returns 0 if registerType has not run yet.
GType PelkMenuProvider::type() {
    return providerType;
}

}  // namespace pelk
