/*
 * Reads the menu items built by the extension's menu provider. property fetches a string property
 * as an owned copy, and submenuCommand finds a command by its label inside the first item's
 * submenu.
 */
#include "tests/finder-module/ExtensionMenu.h"

namespace pelk::test {

std::string property(GObject* object, const char* name) {
    gchar* value = nullptr;
    g_object_get(object, name, &value, nullptr);
    // A null value, such as an unset icon, becomes the marker text, so comparisons never see a
    // null pointer.
    std::string out = value ? value : "(none)";
    g_free(value);
    return out;
}

NautilusMenuItem* submenuCommand(GList* items, const std::string& label) {
    if (!items) return nullptr;
    NautilusMenu* submenu = nullptr;
    g_object_get(items->data, "menu", &submenu, nullptr);
    if (!submenu) return nullptr;
    NautilusMenuItem* found = nullptr;
    GList* children = nautilus_menu_get_items(submenu);
    // Every child is compared. If several children share the label, the last one is returned.
    for (GList* l = children; l; l = l->next)
        if (property(G_OBJECT(l->data), "label") == label) found = NAUTILUS_MENU_ITEM(l->data);
    nautilus_menu_item_list_free(children);  // the submenu keeps its own reference
    g_object_unref(submenu);
    return found;
}

}  // namespace pelk::test
