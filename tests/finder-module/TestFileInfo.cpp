/*
 * Defines a private GObject type that implements the NautilusFileInfo interface over a GFile and
 * an optional activation URI, and the factory that builds one. The type is registered lazily, on
 * the first call to testFileType. classInit chains finalize to the parent class, and fileInfoInit
 * fills only five interface slots, leaving the others unset. Each instance owns one reference to
 * its GFile and its own copy of the activation URI, and finalize releases both.
 */
#include "tests/finder-module/TestFileInfo.h"

namespace pelk::test {
namespace {

struct TestFile {
    GObject parent;
    GFile* location;
    char* activationUri;
};

struct TestFileClass {
    GObjectClass parent;
};

GType testFileType();

TestFile* self(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, testFileType(), TestFile);
}

GFile* getLocation(NautilusFileInfo* info) {
    // Returns a new reference that the caller owns, while the object keeps its own.
    return G_FILE(g_object_ref(self(info)->location));
}

char* getUri(NautilusFileInfo* info) {
    return g_file_get_uri(self(info)->location);
}

char* getActivationUri(NautilusFileInfo* info) {
    TestFile* file = self(info);
    // Falls back to the location's URI when no activation URI was given, so a plain file activates
    // itself. Both branches return a fresh string that the caller frees.
    return file->activationUri ? g_strdup(file->activationUri) : g_file_get_uri(file->location);
}

char* getName(NautilusFileInfo* info) {
    return g_file_get_basename(self(info)->location);
}

gboolean isGone(NautilusFileInfo*) {
    return FALSE;
}

GObjectClass* parentClass = nullptr;

void finalize(GObject* object) {
    g_clear_object(&self(object)->location);
    g_clear_pointer(&self(object)->activationUri, g_free);
    // Chains up only after the members are released, so GObject's own finalize runs last.
    parentClass->finalize(object);
}

void classInit(gpointer klass, gpointer) {
    // Saved for the chain-up in finalize.
    parentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = finalize;
}

void fileInfoInit(gpointer iface, gpointer) {
    auto* info = static_cast<NautilusFileInfoInterface*>(iface);
    info->get_location = getLocation;
    info->get_uri = getUri;
    info->get_activation_uri = getActivationUri;
    info->get_name = getName;
    info->is_gone = isGone;
}

GType testFileType() {
    // The static local is initialised only once, so registration and interface attachment happen
    // on the first call alone and later calls return the same GType.
    static GType type = [] {
        GType t = g_type_register_static_simple(G_TYPE_OBJECT, "PelkTestFileInfo", sizeof(TestFileClass),
                                                classInit, sizeof(TestFile), nullptr, GTypeFlags(0));
        static const GInterfaceInfo info = {fileInfoInit, nullptr, nullptr};
        g_type_add_interface_static(t, NAUTILUS_TYPE_FILE_INFO, &info);
        return t;
    }();
    return type;
}

}  // namespace

NautilusFileInfo* testFileInfo(const char* pathOrUri, const char* activationUri) {
    auto* file = static_cast<TestFile*>(g_object_new(testFileType(), nullptr));
    // Copies the caller's string, and nullptr makes getActivationUri fall back to the location.
    file->activationUri = activationUri ? g_strdup(activationUri) : nullptr;
    file->location = pathOrUri[0] == '/' ? g_file_new_for_path(pathOrUri) : g_file_new_for_uri(pathOrUri);
    return NAUTILUS_FILE_INFO(file);
}

}  // namespace pelk::test
