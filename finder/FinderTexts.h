#pragma once

#include <string_view>

// Every text the file-manager extension shows or logs, in one place so that the wording can be
// reviewed at a glance.
namespace pelk::texts {

inline constexpr std::string_view menuTitle = "Pelk Link";
inline constexpr std::string_view copyLink = "Copy Pelk Link";
inline constexpr std::string_view openInIconik = "Open in iconik";
inline constexpr std::string_view copyIconikTeamLink = "Copy iconik team link";
inline constexpr std::string_view createIconikShareLink = "Create iconik share link…";

// Log entries.
inline constexpr std::string_view linkFailed = "Unable to create a link for the selection";
inline constexpr std::string_view pasteboardFailed = "Pasteboard write failed";
inline constexpr std::string_view invalidIconik = "Invalid iconik selection";

}  // namespace pelk::texts
