#pragma once

#include <algorithm>

namespace pelk::MountTable {

template <typename ListNames>
std::vector<ShareMount> smbMounts(const std::vector<Entry>& entries, ListNames&& gvfsNames) {
    std::vector<ShareMount> mounts;
    for (const auto& entry : entries) {
        if (entry.fsType == "cifs" || entry.fsType == "smb3") {
            mounts.emplace_back(Url::fromFilePath(entry.mountPoint, true), entry.source);
        } else if (entry.fsType == "fuse.gvfsd-fuse") {
            std::vector<std::string> names = gvfsNames(entry.mountPoint);
            std::sort(names.begin(), names.end());
            for (const auto& name : names) {
                if (auto mount = gvfsShare(entry.mountPoint, name)) mounts.push_back(std::move(*mount));
            }
        }
    }
    return mounts;
}

}  // namespace pelk::MountTable
