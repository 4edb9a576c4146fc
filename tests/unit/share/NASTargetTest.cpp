/*
 * Checks NAS::target, the way back from NAS::link: it resolves a PelkLink's relative path under
 * the first mount whose source matches the share and returns the file path, or throws LinkError.
 * The NASTarget fixture builds a share folder beside an outside folder and fills the share with
 * symbolic links, and each test reads results through targetOf, which maps either outcome to one
 * variant. The cases show that links are followed component by component, that any route out of
 * the share is outsideShare, that a missing component is missingItem, and that loops and
 * unreadable folders give unavailable and accessDenied.
 */
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "tests/support/TempTree.h"
#include "tests/unit/share/ShareMounts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <variant>

using pelk::LinkError;
using pelk::NAS;
using pelk::PelkLink;
using pelk::ShareMount;
using pelk::Url;
using pelk::test::shareAt;
using Code = LinkError::Code;
using Result = std::variant<std::string, Code>;

namespace {

// On success the resolved path comes back as a string, so expectations read as share plus a
// suffix.
Result targetOf(const std::string& relativePath, const std::vector<ShareMount>& mounts) {
    try {
        return *NAS::target(PelkLink(relativePath), mounts).filePath();
    } catch (const LinkError& error) {
        return error.code();
    }
}

class NASTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.file("outside/secret.txt");
        tree.file("PELK-NAS-1/dir/sub/clip.mov");
        tree.file("PELK-NAS-1/dir/other.mov");
        tree.symlink("PELK-NAS-1/abs-out", tree.path("outside").string());
        // Relative link targets are read from the folder holding the link, so ../outside here
        // leaves the share.
        tree.symlink("PELK-NAS-1/rel-out", "../outside");
        tree.symlink("PELK-NAS-1/chain1", "chain2");
        tree.symlink("PELK-NAS-1/chain2", "dir/sub/deep-out");
        tree.symlink("PELK-NAS-1/dir/sub/deep-out", "../../../outside/secret.txt");
        // dotdot passes through the real folders dir/sub, then climbs three levels to the share's
        // parent and into outside.
        tree.symlink("PELK-NAS-1/dotdot", "dir/sub/../../../outside");
        tree.symlink("PELK-NAS-1/dangling-out", tree.path("outside/none").string());
        tree.symlink("PELK-NAS-1/inside", "dir/sub/clip.mov");
        tree.symlink("PELK-NAS-1/round-trip", "../PELK-NAS-1/dir");
        // loop-a and loop-b point at each other, self at itself and loop-dir through itself;
        // SymbolicLinkLoopsAreRefused uses them.
        tree.symlink("PELK-NAS-1/loop-a", "loop-b");
        tree.symlink("PELK-NAS-1/loop-b", "loop-a");
        tree.symlink("PELK-NAS-1/self", "self");
        tree.symlink("PELK-NAS-1/loop-dir", "loop-dir/x");
        // Attacks through a missing folder: ".." below it must never lead back into existing ones.
        tree.symlink("PELK-NAS-1/escape", tree.path("outside").string());
        // Resolution stops at nonexistent instead of letting the following .. cancel it, so evil
        // is expected to be missingItem, not the escape link beside it.
        tree.symlink("PELK-NAS-1/evil", "nonexistent/../escape");
        tree.symlink("PELK-NAS-1/dir/evil2", "nonexistent/../../escape");
        tree.symlink("PELK-NAS-1/abs-missing", "/nonexistent/.." + tree.path("outside").string());
        // ".." after a symbolic link goes up from where the link leads, not from the link.
        tree.symlink("PELK-NAS-1/deep", "dir/sub");
        // deep leads to dir/sub, so deep/.. is dir: physical reaches dir/other.mov, while lexical
        // asks for dir/dir/other.mov and is missingItem.
        tree.symlink("PELK-NAS-1/physical", "deep/../other.mov");
        tree.symlink("PELK-NAS-1/lexical", "deep/../dir/other.mov");
        // deep/.. is dir, and two more levels up is the share's parent, so up-out lands outside.
        tree.symlink("PELK-NAS-1/up-out", "deep/../../../outside/secret.txt");
        tree.symlink("PELK-NAS-1/abs-in", tree.path("PELK-NAS-1/dir/other.mov").string());
        // A trailing "/" asks for a folder.
        tree.symlink("PELK-NAS-1/slash-dir", "dir/sub/");
        tree.symlink("PELK-NAS-1/slash-file", "dir/other.mov/");
        tree.symlink("PELK-NAS-1/slash-out", tree.path("outside").string() + "/");
        // A . or .. after a regular file is not simplified away: file-dot and file-up are
        // missingItem.
        tree.symlink("PELK-NAS-1/file-dot", "dir/other.mov/.");
        tree.symlink("PELK-NAS-1/file-up", "dir/other.mov/../sub/clip.mov");
        share = tree.path("PELK-NAS-1").string();
    }

    pelk::test::TempTree tree;
    std::string share;
};

}  // namespace

TEST_F(NASTarget, ResolvesInsideAndRefusesEveryWayOut) {
    std::vector<ShareMount> mounts = {shareAt(share)};
    struct Case {
        std::string relative;
        Result expected;
    };
    const Case cases[] = {
        {"", share},
        {"dir/sub/clip.mov", share + "/dir/sub/clip.mov"},
        {"inside", share + "/dir/sub/clip.mov"},
        {"round-trip/other.mov", share + "/dir/other.mov"},
        {"dir/sub/gone.mov", Code::missingItem},
        {"dir/other.mov/child", Code::missingItem},
        {"abs-out", Code::outsideShare},
        {"abs-out/secret.txt", Code::outsideShare},
        {"rel-out/secret.txt", Code::outsideShare},
        {"chain1", Code::outsideShare},
        {"dir/sub/deep-out", Code::outsideShare},
        {"dotdot/secret.txt", Code::outsideShare},
        {"dangling-out", Code::outsideShare},
        {"abs-out/missing", Code::outsideShare},
        {"escape/secret.txt", Code::outsideShare},
        {"evil", Code::missingItem},
        {"evil/secret.txt", Code::missingItem},
        {"dir/evil2", Code::missingItem},
        {"dir/evil2/secret.txt", Code::missingItem},
        {"abs-missing/secret.txt", Code::outsideShare},
        {"physical", share + "/dir/other.mov"},
        {"lexical", Code::missingItem},
        {"up-out", Code::outsideShare},
        {"abs-in", share + "/dir/other.mov"},
        {"slash-dir/clip.mov", share + "/dir/sub/clip.mov"},
        {"slash-dir", share + "/dir/sub"},
        {"slash-file", Code::missingItem},
        {"slash-out/secret.txt", Code::outsideShare},
        {"file-dot", Code::missingItem},
        {"file-up", Code::missingItem},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT_EQ, so the trace names the failing relative path.
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(targetOf(c.relative, mounts), c.expected);
    }
}

TEST_F(NASTarget, SymbolicLinkLoopsAreRefused) {
    for (const char* loop : {"loop-a", "self", "loop-dir", "loop-a/x"}) {
        SCOPED_TRACE(loop);
        try {
            NAS::target(PelkLink(loop), {shareAt(share)});
            FAIL() << "a loop resolved";
        } catch (const LinkError& error) {
            // A loop has no code of its own: it comes out as unavailable, with the system's ELOOP
            // text as payload.
            EXPECT_EQ(error.code(), Code::unavailable);
            EXPECT_EQ(error.payload(), std::strerror(ELOOP));
        }
    }
}

TEST_F(NASTarget, CanonicallyEqualSiblingOfTheShareIsOutside) {
    // Two folders on Linux: the share with a precomposed name, a sibling with the decomposed one.
    tree.file("Caf\u00E9/clip.mov");
    // The sibling's name differs from the share's only in bytes, so going there through .. is
    // outside, while .. back into the share stays inside.
    tree.file("Cafe\u0301/clip.mov");
    tree.symlink("Caf\u00E9/sibling", "../Cafe\u0301");
    tree.symlink("Caf\u00E9/self", "../Caf\u00E9");
    std::vector<ShareMount> mounts = {shareAt(tree.path("Caf\u00E9"))};
    EXPECT_EQ(targetOf("sibling/clip.mov", mounts), Result(Code::outsideShare));
    EXPECT_EQ(targetOf("self/clip.mov", mounts), Result(tree.path("Caf\u00E9/clip.mov").string()));
}

TEST_F(NASTarget, LinkTargetLongerThanItsReportedSizeIsReadWhole) {
    // /proc/self/fd links report 64 bytes whatever their target: the mount point is reached through
    // one whose target is longer.
    const std::string longShare = tree.folder(std::string(100, 'L') + "/PELK-NAS-1").string();
    tree.file(std::string(100, 'L') + "/PELK-NAS-1/clip.mov");
    // The descriptor stays open during the lookup, so /proc/self/fd/N keeps pointing at longShare,
    // a target over 100 bytes long.
    int fd = open(longShare.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_EQ(targetOf("clip.mov", {shareAt(viaFd)}), Result(longShare + "/clip.mov"));
    close(fd);
}

TEST_F(NASTarget, TakesTheFirstApprovedMountWithoutSorting) {
    tree.file("PELK-NAS-1/dir/sub/dir/sub/clip.mov");
    const std::string inner = share + "/dir/sub";
    // inner comes first but with another source, so the share mount wins; with inner approved
    // first, the same path resolves under inner, which is why the nested dir/sub file exists.
    EXPECT_EQ(targetOf("dir/sub/clip.mov", {shareAt(inner, "//x/y"), shareAt(share), shareAt(inner)}),
              Result(share + "/dir/sub/clip.mov"));
    EXPECT_EQ(targetOf("dir/sub/clip.mov", {shareAt(inner), shareAt(share)}),
              Result(inner + "/dir/sub/clip.mov"));
    EXPECT_EQ(targetOf("dir", {}), Result(Code::notMounted));
    // A source that differs only by an explicit port is not accepted either.
    EXPECT_EQ(
        targetOf("dir", {shareAt(share, "//pelk-nas/OTHER"), shareAt(share, "//pelk-nas:445/PELK-NAS-1")}),
        Result(Code::notMounted));
}

TEST_F(NASTarget, MountPointBehindASymbolicLinkIsResolvedFirst) {
    tree.symlink("mnt-alias", share);
    // The result is reported under the resolved share path, not under the alias.
    EXPECT_EQ(targetOf("dir/other.mov", {shareAt(tree.path("mnt-alias"))}), Result(share + "/dir/other.mov"));
}

TEST_F(NASTarget, ItemTheUserMayNotReadIsAccessDenied) {
    tree.file("PELK-NAS-1/private/inner/clip.mov");
    // owner_all leaves the folder closed to other users, so only an unprivileged process sees the
    // denial.
    std::filesystem::permissions(tree.path("PELK-NAS-1/private"), std::filesystem::perms::owner_all);
    std::vector<ShareMount> mounts = {shareAt(share)};

    // Root reads everything: check as an unprivileged user in a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code; _exit skips gtest's and static destructors in the
    // forked copy.
    if (child == 0) {
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
            _exit(90);
        Result result = targetOf("private/inner/clip.mov", mounts);
        Result readable = targetOf("dir/other.mov", mounts);
        // The readable file shows the dropped user can still reach the share, so the denial comes
        // from private alone.
        _exit(result == Result(Code::accessDenied) && readable == Result(share + "/dir/other.mov") ? 0 : 91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "90: could not drop privileges, 91: wrong result";
}
