/*
 * Turns the logic's plain menu into GNOME Files menu items and runs the action of a chosen item.
 * Each request sets the controller's selection through ScopedSelection, asks PelkFinderSync for a
 * menu or an action, and clears the selection on return. An item stores a copy of its file list
 * and its action id as object data, so activating it later sets that same selection again. A
 * static set of live extensions lets module shutdown stop every mount watch.
 */
#include "finder/FinderExtension.h"

#include <nautilus-extension.h>

#include <set>
#include <string>

namespace pelk {
namespace {

constexpr const char* filesKey = "pelk-files";
constexpr const char* actionKey = "pelk-action";

// Holds every constructed extension until it is destroyed; stopAll walks this set.
std::set<FinderExtension*>& live() {
    static std::set<FinderExtension*> extensions;
    return extensions;
}

void freeFiles(gpointer files) {
    nautilus_file_info_list_free(static_cast<GList*>(files));
}

}  // namespace

FinderExtension::FinderExtension() : sync_(controller_, opener_, pasteboard_, logger_) {
    // Built after sync_, so each mount change refreshes the watched folders through a logic object
    // that already exists.
    watch_.emplace([this] { sync_.refreshRoots(); });
    live().insert(this);
}

FinderExtension::~FinderExtension() {
    live().erase(this);
}

void FinderExtension::stopAll() {
    // Resetting the optional destroys the MountWatch and disconnects its handlers; the extensions
    // themselves stay alive.
    for (FinderExtension* extension : live()) extension->watch_.reset();
}

GList* FinderExtension::fileItems(GList* files, GObject* owner, GCallback onActivate) {
    std::optional<std::vector<FinderMenuItem>> menu;
    {
        // The selection is cleared at the closing brace, before toItems runs, since toItems uses
        // `files` directly and not the controller.
        ScopedSelection selection(controller_, files);
        menu = sync_.menu(FinderMenuKind::contextualMenuForItems);
    }
    return menu ? toItems(*menu, files, owner, onActivate) : nullptr;
}

GList* FinderExtension::backgroundItems() {
    // The folder's background gets nothing; the logic answers that for the container menu.
    ScopedSelection selection(controller_, nullptr);
    auto menu = sync_.menu(FinderMenuKind::contextualMenuForContainer);
    return menu ? toItems(*menu, nullptr, nullptr, nullptr) : nullptr;
}

GList* FinderExtension::toItems(const std::vector<FinderMenuItem>& entries, GList* files, GObject* owner,
                                GCallback onActivate) {
    GList* items = nullptr;
    for (const auto& entry : entries) {
        // GNOME Files 43 draws neither icons nor separators in extension menus. The icon names go
        // along for versions that draw them; the separator is left out, since an empty item would
        // show as a blank, clickable row.
        if (entry.separator) continue;
        // For example "PelkLink::copyLink"; a parent with no action, such as the root entry,
        // becomes "PelkLink::Menu".
        std::string name = "PelkLink::" + (entry.action.empty() ? std::string("Menu") : entry.action);
        NautilusMenuItem* item =
            nautilus_menu_item_new(name.c_str(), entry.title.c_str(), nullptr,
                                   entry.iconName.empty() ? nullptr : entry.iconName.c_str());
        if (!entry.children.empty()) {
            NautilusMenu* submenu = nautilus_menu_new();
            // Children get the same files and callback, so the leaves of a submenu can be
            // activated too.
            GList* children = toItems(entry.children, files, owner, onActivate);
            for (GList* l = children; l; l = l->next)
                nautilus_menu_append_item(submenu, NAUTILUS_MENU_ITEM(l->data));
            nautilus_menu_item_list_free(children);
            nautilus_menu_item_set_submenu(item, submenu);
            g_object_unref(submenu);
        }
        // Background items pass a null owner, so they get no files, no action and no handler.
        if (!entry.action.empty() && owner) {
            g_object_set_data_full(G_OBJECT(item), filesKey, nautilus_file_info_list_copy(files), freeFiles);
            g_object_set_data_full(G_OBJECT(item), actionKey, g_strdup(entry.action.c_str()), g_free);
            g_signal_connect_object(item, "activate", onActivate, owner, GConnectFlags(0));
        }
        items = g_list_append(items, item);
    }
    return items;
}

void FinderExtension::activate(GObject* item) {
    auto* action = static_cast<const char*>(g_object_get_data(item, actionKey));
    // A parent item, or one built without an owner, carries no action and does nothing.
    if (!action) return;
    ScopedSelection selection(controller_, static_cast<GList*>(g_object_get_data(item, filesKey)));
    sync_.perform(action);
}

}  // namespace pelk
