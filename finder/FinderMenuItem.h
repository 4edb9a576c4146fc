#pragma once

#include <string>
#include <vector>

namespace pelk {

// A menu entry as plain data, for the toolkit glue to turn into its own menu. An item with children
// opens a submenu titled like the item; a separator has no title, icon or action.
struct FinderMenuItem {
    std::string title;
    std::string iconName;
    std::string action;
    std::vector<FinderMenuItem> children;
    bool separator = false;

    bool operator==(const FinderMenuItem&) const = default;
};

}  // namespace pelk
