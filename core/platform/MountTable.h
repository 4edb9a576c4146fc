#pragma once

#include "core/link/ShareMount.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::MountTable {

// One line of /proc/self/mountinfo, escapes undone.
struct Entry {
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

// Parses the text of /proc/self/mountinfo; malformed lines are skipped.
std::vector<Entry> parse(std::string_view mountinfo);

// The SMB mounts of the table, before approval, in table order: kernel mounts of type cifs or smb3 as
// the table reports them, and for each GVFS root (in its table position) the entries of
// `gvfsNames(root)` whose share folds to the share name, sorted by name, with a rebuilt source.
template <typename ListNames>
std::vector<ShareMount> smbMounts(const std::vector<Entry>& entries, ListNames&& gvfsNames);

// A GVFS folder name "smb-share:server=…,share=…[,user=…][,domain=…][,port=…]" as a ShareMount below
// `gvfsRoot`, or nothing when it is not an SMB share named like the share.
std::optional<ShareMount> gvfsShare(const std::string& gvfsRoot, std::string_view name);

// The live table: /proc/self/mountinfo and the names in each GVFS root, never stat'ing an entry.
// An unreadable table gives the empty list.
std::vector<ShareMount> readLive();

}  // namespace pelk::MountTable

#include "core/platform/MountTable.inl"
