#include "core/link/NAS.h"
#include "core/link/SharePath.h"
#include "core/platform/MountTable.h"

#include <gtest/gtest.h>

#include <map>

using pelk::NAS;
using pelk::ShareMount;
namespace MountTable = pelk::MountTable;

namespace {

std::string line(const std::string& mountPoint, const std::string& type, const std::string& source,
                 const std::string& root = "/") {
    return "36 25 0:50 " + root + " " + mountPoint + " rw,relatime shared:1 - " + type + " " + source +
           " rw\n";
}

struct Listed {
    std::string root;
    std::string source;
};

std::vector<Listed> qualifying(const std::string& table,
                               const std::map<std::string, std::vector<std::string>>& gvfs = {}) {
    auto list = [&](const std::string& root) {
        auto it = gvfs.find(root);
        return it == gvfs.end() ? std::vector<std::string>{} : it->second;
    };
    std::vector<Listed> out;
    for (const auto& m : NAS::approvedMounts(MountTable::smbMounts(table, list))) {
        out.push_back({pelk::SharePath::standardized(*m.root.filePath()), m.source});
    }
    return out;
}

}  // namespace

TEST(MountTable, ParsesFieldsAndUndoesOctalEscapes) {
    auto entries = MountTable::parse(
        "36 35 98:0 /mnt1 /mnt/PELK\\040NAS\\011x\\012y\\134z rw,noatime master:1 shared:2 - cifs "
        "//pelk-nas/PELK\\040X rw\n"
        "garbage line\n"
        "\n"
        "40 1 0:5 / /proc rw - proc proc rw");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].root, "/mnt1");
    EXPECT_EQ(entries[0].mountPoint, "/mnt/PELK NAS\tx\ny\\z");
    EXPECT_EQ(entries[0].fsType, "cifs");
    EXPECT_EQ(entries[0].source, "//pelk-nas/PELK X");
    EXPECT_EQ(entries[1].fsType, "proc");
}

TEST(MountTable, KeepsOnlyApprovedKernelMountsInTableOrder) {
    std::string table = line("/", "ext4", "/dev/vda1") +                         // not SMB
                        line("/mnt/a", "cifs", "//pelk-nas/PELK-NAS-1") +        // kept
                        line("/mnt/b", "smb3", "//alice@PELK-NAS/PELK-NAS-1") +  // kept: user, capitals
                        line("/mnt/c", "cifs", "//pelk-nas._smb._tcp.local/PELK-NAS-1") +  // kept
                        line("/mnt/d", "cifs", "//192.0.2.10/PELK-NAS-1") +                // kept
                        line("/mnt/e", "cifs", "//pelk-nas:445/PELK-NAS-1") +              // port
                        line("/mnt/f", "cifs", "//other/PELK-NAS-1") +                     // other server
                        line("/mnt/g", "cifs", "//pelk-nas/OTHER") +                       // other share
                        line("/mnt/h", "cifs", "//pelk-nas/pelk-nas-1") +                  // other case
                        line("/mnt/i", "cifs", "//pelk-nas/PELK-NAS-1/sub") +              // folder in share
                        line("/mnt/j", "nfs", "//pelk-nas/PELK-NAS-1") +                   // other type
                        line("/mnt/k", "smbfs", "//pelk-nas/PELK-NAS-1") +                 // macOS type name
                        line("/mnt/l", "cifs", "pelk-nas/PELK-NAS-1") +                    // no "//"
                        line("/mnt/m", "cifs", "//pelk-nas/PELK-NAS-1?x") +                // query
                        line("/mnt/n", "cifs", "//pelk-nas/PELK-NAS-1#x") +                // fragment
                        line("mnt/rel", "cifs", "//pelk-nas/PELK-NAS-1") +                 // not absolute
                        line("/mnt/o", "cifs", "//pelk-nas/PELK%2DNAS-1") +         // decoded path matches
                        line("/mnt/a\\040twice", "cifs", "//pelk-nas/PELK-NAS-1");  // mounted twice
    auto mounts = qualifying(table);
    std::vector<std::string> roots;
    for (const auto& m : mounts) roots.push_back(m.root);
    EXPECT_EQ(roots,
              (std::vector<std::string>{"/mnt/a", "/mnt/b", "/mnt/c", "/mnt/d", "/mnt/o", "/mnt/a twice"}));
    EXPECT_EQ(mounts[1].source, "//alice@PELK-NAS/PELK-NAS-1");
}

TEST(MountTable, GvfsSharesQualifyByFoldedShareName) {
    const std::string gvfs = "/run/user/1000/gvfs";
    std::string table = line("/mnt/k", "cifs", "//pelk-nas/PELK-NAS-1") +
                        line(gvfs, "fuse.gvfsd-fuse", "gvfsd-fuse") +
                        line("/mnt/z", "cifs", "//pelk-nas/PELK-NAS-1");
    std::map<std::string, std::vector<std::string>> names = {
        {gvfs,
         {
             "smb-share:server=pelk-nas,share=pelk-nas-1",
             "smb-share:domain=OFFICE,server=192.0.2.10,share=pelk-nas-1,user=bob%40home",
             "smb-share:port=445,server=pelk-nas,share=pelk-nas-1",
             "smb-share:server=other,share=pelk-nas-1",
             "smb-share:server=pelk-nas,share=media",
             "smb-share:server=pelk-nas%2elocal,share=pelk-nas-1",
             "sftp:host=pelk-nas",
             "smb-share:server=pelk-nas,share=pelk%2Dnas%2D1",
             "smb-share:server=pelk-nas",
         }}};
    auto mounts = qualifying(table, names);
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[0].root, "/mnt/k");
    // GVFS entries take the table position of their FUSE mount, sorted by name.
    EXPECT_EQ(mounts[1].root,
              gvfs + "/smb-share:domain=OFFICE,server=192.0.2.10,share=pelk-nas-1,user=bob%40home");
    EXPECT_EQ(mounts[1].source, "//bob%40home@192.0.2.10/PELK-NAS-1");
    EXPECT_EQ(mounts[2].root, gvfs + "/smb-share:server=pelk-nas,share=pelk%2Dnas%2D1");
    EXPECT_EQ(mounts[3].root, gvfs + "/smb-share:server=pelk-nas,share=pelk-nas-1");
    EXPECT_EQ(mounts[3].source, "//pelk-nas/PELK-NAS-1");
    EXPECT_EQ(mounts[4].root, "/mnt/z");
}

TEST(MountTable, MountsShowingOnlyAFolderOfTheShareAreRefused) {
    // A bind mount of a folder on the share shows that folder, not the share's root: cutting item
    // paths at its mount point would give links to other items.
    const std::string gvfs = "/run/user/1000/gvfs";
    const std::string share = "smb-share:server=pelk-nas,share=pelk-nas-1";
    std::string table = line("/mnt/proj", "cifs", "//pelk-nas/PELK-NAS-1", "/Projects") +
                        line("/mnt/proj\\040b", "smb3", "//pelk-nas/PELK-NAS-1", "/A\\040B") +
                        line("/mnt/gproj", "fuse.gvfsd-fuse", "gvfsd-fuse", "/" + share + "/Projects") +
                        line("/mnt/gshare", "fuse.gvfsd-fuse", "gvfsd-fuse", "/" + share) +
                        line("/mnt/gother", "fuse.gvfsd-fuse", "gvfsd-fuse", "/smb-share:server=x,share=y") +
                        line("/mnt/whole", "cifs", "//pelk-nas/PELK-NAS-1");
    bool listed = false;
    auto list = [&](const std::string&) {
        listed = true;
        return std::vector<std::string>{};
    };
    auto smb = MountTable::smbMounts(table, list);
    EXPECT_FALSE(listed) << "a bind mount of a GVFS share is known from the table alone";
    ASSERT_EQ(smb.size(), 5u);
    EXPECT_EQ(smb[0].source, "//pelk-nas/PELK-NAS-1/Projects");
    EXPECT_EQ(smb[1].source, "//pelk-nas/PELK-NAS-1/A B");
    EXPECT_EQ(smb[2].source, "//pelk-nas/PELK-NAS-1/Projects");
    EXPECT_EQ(smb[3].source, "//pelk-nas/PELK-NAS-1");
    EXPECT_EQ(smb[4].source, "//pelk-nas/PELK-NAS-1");
    auto kept = qualifying(table);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].root, "/mnt/gshare");
    EXPECT_EQ(kept[1].root, "/mnt/whole");
}

TEST(MountTable, UnreadableOrEmptyTableGivesNoMounts) {
    EXPECT_TRUE(qualifying("").empty());
    EXPECT_TRUE(qualifying("\x01\x02 garbage\n- - -\n").empty());
}

TEST(NAS, ConnectionUrlAndApprovedHosts) {
    EXPECT_EQ(NAS::connectionURL().string(), "smb://pelk-nas/PELK-NAS-1");
    EXPECT_EQ(NAS::approvedHosts()[0], "pelk-nas");
    EXPECT_EQ(NAS::approvedHosts()[1], "pelk-nas._smb._tcp.local");
    EXPECT_EQ(NAS::approvedHosts()[2], "192.0.2.10");
    EXPECT_FALSE(NAS::approved(ShareMount(*pelk::Url::parse("https://x/"), "//pelk-nas/PELK-NAS-1")));
}
