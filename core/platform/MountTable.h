#pragma once

#include "core/link/ShareMount.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::MountTable {

// One line of /proc/self/mountinfo, escapes undone.
struct Entry {
    std::string root;  // the folder of the file system that the mount shows ("/" for all of it)
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

// The names in a GVFS FUSE folder; empty when they cannot be read in time.
using ListNames = std::function<std::vector<std::string>(const std::string& folder)>;

// Parses the text of /proc/self/mountinfo; malformed lines are skipped.
std::vector<Entry> parse(std::string_view mountinfo);

// The SMB mounts of the table text, before approval, in table order: kernel mounts of type cifs or
// smb3 as the table reports them, and for each GVFS root (in its table position) the entries of
// `gvfsNames(root)` whose share folds to the share name, sorted by name, with a rebuilt source.
// A mount that shows only a folder of its file system (root field not "/", as a bind mount of a
// folder on the share) gets that folder appended to its source, which approval refuses. Only SMB
// lines are unescaped, and only those whose source can name the share are turned into values.
std::vector<ShareMount> smbMounts(std::string_view mountinfo, const ListNames& gvfsNames);

// The source "//[user@]server[:port]/PELK-NAS-1" of a GVFS folder name
// "smb-share:server=…,share=…[,user=…][,domain=…][,port=…]", or nothing when it is not an SMB share
// named like the share.
std::optional<std::string> gvfsSource(std::string_view name);

// The text of /proc/self/mountinfo, read in one pass into one buffer; empty when unreadable.
std::string readTable();

}  // namespace pelk::MountTable
