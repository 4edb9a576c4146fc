#pragma once

#include "core/iconik/IconikAction.h"
#include "core/link/ShareMount.h"
#include "core/platform/Pasteboard.h"
#include "finder/FinderController.h"
#include "finder/FinderLogger.h"
#include "finder/FinderMenuItem.h"
#include "finder/FinderMenuKind.h"
#include "finder/FinderTexts.h"
#include "finder/UrlOpener.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace pelk {

// The file-manager extension without its toolkit: the "Pelk Link" menu for single items on the share,
// copying an item's link, and handing iconik commands to the application. Keeps no state between
// calls: every menu and action reads the selection and the mount table afresh.
class PelkFinderSync {
  public:
    using MountSource = std::function<std::vector<ShareMount>()>;

    static constexpr std::string_view copyLinkAction = "copyLink";
    static constexpr std::string_view openIconikAction = "openIconik";
    static constexpr std::string_view copyIconikAction = "copyIconik";
    static constexpr std::string_view shareIconikAction = "shareIconik";

    static constexpr std::string_view linkFailedMessage = texts::linkFailed;
    static constexpr std::string_view pasteboardFailedMessage = texts::pasteboardFailed;
    static constexpr std::string_view invalidIconikMessage = texts::invalidIconik;

    // Sets the watched folders once. `mounts` defaults to the live table (NAS::mounts()).
    PelkFinderSync(FinderController& controller, UrlOpener& opener, Pasteboard& pasteboard,
                   FinderLogger& logger, MountSource mounts = {});

    // Watched folders := the roots of the current mounts. Called at start and on every mount change.
    void refreshRoots();

    // The context menu for a single selected item on the share: one "Pelk Link" item with its
    // submenu; nothing for every other menu kind or selection.
    std::optional<std::vector<FinderMenuItem>> menu(FinderMenuKind kind) const;

    void copyLink();
    void openIconik() { handoff(IconikAction::Kind::open); }
    void copyIconik() { handoff(IconikAction::Kind::copy); }
    void shareIconik() { handoff(IconikAction::Kind::share); }
    // Runs the action a menu item names; answers false for an unknown action id.
    bool perform(std::string_view action);

  private:
    void handoff(IconikAction::Kind kind);
    std::optional<Url> selectedItem() const;

    FinderController& controller_;
    UrlOpener& opener_;
    Pasteboard& pasteboard_;
    FinderLogger& logger_;
    MountSource mounts_;
};

}  // namespace pelk
