#pragma once

#include "core/link/PelkLink.h"
#include "core/link/ShareMount.h"
#include "core/link/Url.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelk {

// The share's identity and the operations that tie links to mounts of it.
class NAS {
  public:
    NAS() = delete;

    static constexpr std::string_view shareName = "PELK-NAS-1";

    // Lower-case hosts a qualifying mount may come from: the host name, its DNS-SD service name and
    // the office address.
    static const std::array<std::string, 3>& approvedHosts();
    // "smb://HOST/PELK-NAS-1": opened to ask the system to mount the share.
    static const Url& connectionURL();

    // The qualifying mounts in table order; never fails (an unreadable table is the empty list).
    static std::vector<ShareMount> mounts();
    // Whether a mount is the share on the NAS.
    static bool approved(const ShareMount& mount);
    // The qualifying mounts among `mounts`, in their order.
    static std::vector<ShareMount> approvedMounts(const std::vector<ShareMount>& mounts);

    // The link of a local file URL on the share. Throws LinkError.
    static PelkLink link(const Url& url, const std::vector<ShareMount>& mounts);
    // The local file URL of a linked item, symbolic links resolved and checked to stay on the share.
    // Throws LinkError.
    static Url target(const PelkLink& link, const std::vector<ShareMount>& mounts);
};

}  // namespace pelk
