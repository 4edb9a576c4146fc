#pragma once

#include "finder/FinderMenuItem.h"
#include "finder/GLibFinderLogger.h"
#include "finder/GdkClipboardPasteboard.h"
#include "finder/GioUrlOpener.h"
#include "finder/MountWatch.h"
#include "finder/NautilusController.h"
#include "finder/PelkFinderSync.h"

#include <glib-object.h>

#include <optional>
#include <vector>

namespace pelk {

// Everything one menu provider of the module owns: the logic with its GLib/GTK services, the mount
// watch, and the translation of its menu into GNOME Files' items.
class FinderExtension {
  public:
    // Sets the watched folders and starts following mounts.
    FinderExtension();
    ~FinderExtension();
    FinderExtension(const FinderExtension&) = delete;
    FinderExtension& operator=(const FinderExtension&) = delete;

    // GNOME Files' items for a context menu on `files` (a list of NautilusFileInfo); nullptr for none.
    // Each item keeps its files; choosing it calls `onActivate(item, owner)`.
    GList* fileItems(GList* files, GObject* owner, GCallback onActivate);
    GList* backgroundItems();
    // Runs the action a menu item carries on the files it was built for.
    void activate(GObject* item);

    const std::vector<Url>& watchedFolders() const { return controller_.watchedFolders(); }

    // Stops following mounts in every live extension: the module is going away.
    static void stopAll();

  private:
    GList* toItems(const std::vector<FinderMenuItem>& entries, GList* files, GObject* owner,
                   GCallback onActivate);

    NautilusController controller_;
    GioUrlOpener opener_;
    GdkClipboardPasteboard pasteboard_;
    GLibFinderLogger logger_;
    PelkFinderSync sync_;
    std::optional<MountWatch> watch_;
};

}  // namespace pelk
