/*
 * Decides which SMB mounts are the approved share and converts between local file URLs and
 * share-relative links. mounts() reads the kernel mount table under a process-wide lock, lists
 * GVFS folders against a deadline, and filters the result through approved(). link() and target()
 * take such a mount list, re-filter it, and convert in each direction, throwing LinkError for
 * anything off the share. approvedHosts() and connectionURL() are built once, on first use, from
 * NASIdentity.
 */
#include "core/link/NAS.h"

#include "core/link/AsciiText.h"
#include "core/link/LinkError.h"
#include "core/link/NASIdentity.h"
#include "core/link/SharePath.h"
#include "core/platform/FileAttributes.h"
#include "core/platform/FolderNames.h"
#include "core/platform/MountTable.h"
#include "core/platform/PathResolver.h"

#include <algorithm>
#include <mutex>

namespace pelk {
namespace {

using Code = LinkError::Code;

// GVFS answers a listing in well under a millisecond; a daemon that has not answered by then has
// stopped, and the kernel table is the answer.
constexpr auto gvfsListingTime = std::chrono::milliseconds(300);

std::mutex& mountTableLock() {
    // Serialises MountTable::readTable() across threads; only the table read itself is held under
    // it.
    static std::mutex lock;
    return lock;
}

}  // namespace

const std::array<std::string, 3>& NAS::approvedHosts() {
    static const std::array<std::string, 3> hosts = {
        std::string(NASIdentity::host),
        std::string(NASIdentity::host) + "._smb._tcp.local",
        std::string(NASIdentity::ipv4),
    };
    return hosts;
}

const Url& NAS::connectionURL() {
    static const Url url =
        *Url::parse("smb://" + std::string(NASIdentity::host) + "/" + std::string(shareName));
    return url;
}

std::vector<ShareMount> NAS::mounts() {
    std::string table;
    {
        std::lock_guard guard(mountTableLock());
        table = MountTable::readTable();
    }
    // GVFS folders are listed outside the lock and with a deadline: a stopped FUSE daemon must not
    // stall the caller, nor every other caller behind the lock.
    auto deadline = FolderNames::Clock::now() + gvfsListingTime;
    auto names = [deadline](const std::string& folder) {
        // A folder that cannot be listed before the deadline counts as empty instead of failing
        // the whole call. Every folder of one call shares the same deadline.
        return FolderNames::listBefore(folder, deadline).value_or(std::vector<std::string>{});
    };
    return approvedMounts(MountTable::smbMounts(table, names));
}

bool NAS::approved(const ShareMount& mount) {
    if (!mount.root.isFileUrl()) return false;
    // Only a source of the form "//HOST/..." qualifies. Prefixing "smb:" turns it into an smb URL
    // whose host and path can be checked.
    if (mount.source.rfind("//", 0) != 0) return false;
    auto c = UrlComponents::parse("smb:" + mount.source);
    if (!c || !c->host) return false;
    const auto& hosts = approvedHosts();
    // The host is lower-cased before the lookup, so a mount by an upper-case host name still
    // qualifies.
    if (std::find(hosts.begin(), hosts.end(), ascii::lower(*c->host)) == hosts.end()) return false;
    if (c->port || c->queryItems || c->fragment) return false;
    // The path must be exactly the share, so "/PELK-NAS-1/" or a subfolder mount does not qualify.
    return c->path == "/" + std::string(shareName);
}

std::vector<ShareMount> NAS::approvedMounts(const std::vector<ShareMount>& mounts) {
    std::vector<ShareMount> kept;
    std::copy_if(mounts.begin(), mounts.end(), std::back_inserter(kept), approved);
    return kept;
}

PelkLink NAS::link(const Url& url, const std::vector<ShareMount>& mounts) {
    auto filePath = url.filePath();
    if (!filePath) throw LinkError(Code::outsideShare);
    const auto& host = url.components().host;
    // Only an empty host or "localhost" denotes this machine; a file URL naming any other host is
    // refused.
    if (host && !host->empty() && *host != "localhost") throw LinkError(Code::outsideShare);
    if (filePath->empty() || filePath->front() != '/') throw LinkError(Code::outsideShare);

    std::vector<ShareMount> candidates = approvedMounts(mounts);
    std::vector<std::string> roots;
    // The root's filePath() is dereferenced directly because approved() has already required a
    // file URL root.
    for (const auto& mount : candidates) roots.push_back(SharePath::standardized(*mount.root.filePath()));
    // Longest root first, so that a mount inside another wins for its own items.
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // stable_sort keeps table order among roots of equal length, so the earlier mount wins a tie.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return SharePath::length(roots[a]) > SharePath::length(roots[b]);
    });

    std::string itemPath = SharePath::standardized(*filePath);
    for (std::size_t i : order) {
        // Example: with roots /mnt/nas and /mnt/nas/sub and item /mnt/nas/sub/a.txt, the longer
        // root is tried first and the link's path is "a.txt".
        if (auto relative = SharePath::relativeTo(itemPath, roots[i])) return PelkLink(*relative);
    }
    throw LinkError(Code::outsideShare);
}

Url NAS::target(const PelkLink& link, const std::vector<ShareMount>& mounts) {
    auto candidates = approvedMounts(mounts);
    // Unlike link(), only the first approved mount is used.
    if (candidates.empty()) throw LinkError(Code::notMounted);

    // The root is resolved first so that the containment test below compares two resolved paths.
    // An item whose symbolic links lead off the share therefore fails with outsideShare.
    auto root = PathResolver::resolve(SharePath::standardized(*candidates.front().root.filePath()));
    if (!root.exists) throw LinkError(Code::missingItem);
    std::string candidate =
        link.relativePath().empty() ? root.path : SharePath::join(root.path, link.relativePath());
    auto target = PathResolver::resolve(candidate);
    // Containment is checked before existence, so a path that escapes the share reports
    // outsideShare even when its target is missing.
    if (!SharePath::relativeTo(target.path, root.path)) throw LinkError(Code::outsideShare);
    if (!target.exists) throw LinkError(Code::missingItem);

    FileAttributes::check(target.path);
    return Url::fromFilePath(target.path);
}

}  // namespace pelk
