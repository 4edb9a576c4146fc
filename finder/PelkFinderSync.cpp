/*
 * Builds the Pelk Link menu and runs its actions from the file manager's selection and the current
 * share mounts. Each call reads the controller's selection and calls mounts_ afresh. An item
 * qualifies only when exactly one is selected and NAS::link accepts it with those mounts. Actions
 * are dispatched by the id strings that the menu items carry.
 */
#include "finder/PelkFinderSync.h"

#include "core/link/LinkArtwork.h"
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "core/link/RichClipboard.h"
#include "finder/FinderTexts.h"

#include <utility>

namespace pelk {
namespace {

// The theme icon for a symbol of the menus; like the drawn symbols, an unknown one falls back to
// the link icon.
std::string iconFor(std::string_view symbol) {
    // Falls back to the link icon, then to an empty name, which the toolkit glue passes on as no
    // icon.
    if (auto name = LinkArtwork::themeIconName(symbol)) return std::string(*name);
    if (auto link = LinkArtwork::themeIconName("link")) return std::string(*link);
    return {};
}

FinderMenuItem entry(std::string_view title, std::string_view symbol, std::string_view action) {
    return {std::string(title), iconFor(symbol), std::string(action), {}, false};
}

}  // namespace

PelkFinderSync::PelkFinderSync(FinderController& controller, UrlOpener& opener, Pasteboard& pasteboard,
                               FinderLogger& logger, MountSource mounts)
    : controller_(controller),
      opener_(opener),
      pasteboard_(pasteboard),
      logger_(logger),
      mounts_(mounts ? std::move(mounts) : MountSource(&NAS::mounts)) {
    refreshRoots();
}

void PelkFinderSync::refreshRoots() {
    std::vector<Url> roots;
    for (const auto& mount : mounts_()) roots.push_back(mount.root);
    controller_.setWatchedFolders(std::move(roots));
}

std::optional<Url> PelkFinderSync::selectedItem() const {
    auto urls = controller_.selectedItemURLs();
    // Zero or two or more selected items, or an item that cannot be named, give nothing.
    if (!urls || urls->size() != 1) return std::nullopt;
    return urls->front();
}

std::optional<std::vector<FinderMenuItem>> PelkFinderSync::menu(FinderMenuKind kind) const {
    if (kind != FinderMenuKind::contextualMenuForItems) return std::nullopt;
    auto item = selectedItem();
    if (!item) return std::nullopt;
    try {
        // The link is built only to decide whether the menu is shown; its value is dropped, and a
        // LinkError hides the whole menu.
        NAS::link(*item, mounts_());
    } catch (const LinkError&) {
        return std::nullopt;
    }

    // The root has no action, so it only opens the submenu; the glue names it "PelkLink::Menu".
    FinderMenuItem root{std::string(texts::menuTitle), iconFor("link"), "", {}, false};
    root.children = {
        entry(texts::copyLink, "link", copyLinkAction),
        FinderMenuItem{"", "", "", {}, true},
        entry(texts::openInIconik, "arrow.up.right.square", openIconikAction),
        entry(texts::copyIconikTeamLink, "doc.on.doc", copyIconikAction),
        entry(texts::createIconikShareLink, "square.and.arrow.up", shareIconikAction),
    };
    return std::vector<FinderMenuItem>{std::move(root)};
}

void PelkFinderSync::copyLink() {
    auto item = selectedItem();
    if (!item) return;
    std::optional<PelkLink> link;
    try {
        link = NAS::link(*item, mounts_());
    } catch (const LinkError&) {
        logger_.error(linkFailedMessage);
        return;
    }
    // Only the fixed text is logged, never the link or path.
    if (!RichClipboard::write(link->url(), link->displayName(), pasteboard_))
        logger_.error(pasteboardFailedMessage);
}

void PelkFinderSync::handoff(IconikAction::Kind kind) {
    auto item = selectedItem();
    if (!item) return;
    std::optional<IconikAction> action;
    try {
        // Only the link's relative path on the share goes into the iconik action.
        action.emplace(kind, NAS::link(*item, mounts_()).relativePath());
    } catch (const LinkError&) {
        logger_.error(invalidIconikMessage);
        return;
    }
    opener_.open(action->url());
}

bool PelkFinderSync::perform(std::string_view action) {
    if (action == copyLinkAction)
        copyLink();
    else if (action == openIconikAction)
        openIconik();
    else if (action == copyIconikAction)
        copyIconik();
    else if (action == shareIconikAction)
        shareIconik();
    else
        return false;
    return true;
}

}  // namespace pelk
