#pragma once

namespace pelk {

// The menus a file manager may ask the extension for.
enum class FinderMenuKind {
    contextualMenuForItems,
    contextualMenuForContainer,
    contextualMenuForSidebar,
    toolbarItemMenu
};

}  // namespace pelk
