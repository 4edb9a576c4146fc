/*
 * Checks NAS::link, which turns a local file URL into its path relative to the share mount holding
 * it, against ShareMount lists built with shareAt. Every case goes through linkFor, which folds
 * success and LinkError into one variant, so a relative path and an error code compare with a
 * single EXPECT_EQ. The cases cover dot segments, choosing the longest mount point, look-alike
 * siblings, refused characters, URLs that are not local files, and byte-exact names.
 */
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "tests/support/TempTree.h"
#include "tests/unit/share/ShareMounts.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

using pelk::LinkError;
using pelk::NAS;
using pelk::PelkLink;
using pelk::ShareMount;
using pelk::Url;
using pelk::test::shareAt;
using Code = LinkError::Code;

namespace {

// The relative path of the link, or the error's code.
std::variant<std::string, Code> linkFor(const Url& url, const std::vector<ShareMount>& mounts) {
    // Only LinkError is caught; any other exception escapes and fails the test instead of becoming
    // a code.
    try {
        return NAS::link(url, mounts).relativePath();
    } catch (const LinkError& error) {
        return error.code();
    }
}

std::variant<std::string, Code> linkFor(const std::string& path, const std::vector<ShareMount>& mounts) {
    return linkFor(Url::fromFilePath(path), mounts);
}

}  // namespace

TEST(NASLink, CutsTheItemPathAtTheMountPoint) {
    pelk::test::TempTree tree;
    const std::string share = tree.folder("PELK-NAS-1").string();
    const std::string inner = tree.folder("PELK-NAS-1/Projects/inner").string();
    std::vector<ShareMount> mounts = {shareAt(share), shareAt(inner)};
    std::vector<ShareMount> reversed = {shareAt(inner), shareAt(share)};

    using Result = std::variant<std::string, Code>;
    EXPECT_EQ(linkFor(share + "/Projects/a b.mov", mounts), Result("Projects/a b.mov"));
    // The mount point itself, with or without a trailing slash, maps to the empty relative path,
    // the share's root.
    EXPECT_EQ(linkFor(share, mounts), Result(""));
    EXPECT_EQ(linkFor(share + "/", mounts), Result(""));
    // Dot segments are resolved by text before the cut, with no need for y to exist: x/./y/../z
    // gives x/z.
    EXPECT_EQ(linkFor(share + "/x/./y/../z", mounts), Result("x/z"));
    // The longest mount point wins, whatever the order of the list.
    EXPECT_EQ(linkFor(inner + "/clip.mov", mounts), Result("clip.mov"));
    EXPECT_EQ(linkFor(inner + "/clip.mov", reversed), Result("clip.mov"));
    // A sibling whose name only begins with the mount point's name is outside.
    EXPECT_EQ(linkFor(share + "-old/clip.mov", mounts), Result(Code::outsideShare));
    EXPECT_EQ(linkFor(tree.root().string(), mounts), Result(Code::outsideShare));
    EXPECT_EQ(linkFor(share + "/bad\\name", mounts), Result(Code::invalidPath));
    EXPECT_EQ(linkFor(share + "/bad\tname", mounts), Result(Code::invalidPath));
    // With no mounts, or only a mount whose source names another share, the item is outside any
    // share.
    EXPECT_EQ(linkFor(share + "/x", {}), Result(Code::outsideShare));
    EXPECT_EQ(linkFor(share + "/x", {shareAt(share, "//pelk-nas/OTHER")}), Result(Code::outsideShare));
}

TEST(NASLink, RefusesUrlsThatAreNotLocalFiles) {
    using Result = std::variant<std::string, Code>;
    std::vector<ShareMount> mounts = {shareAt("/mnt/PELK-NAS-1")};
    // A file URL with host localhost or an empty host counts as local; another host, another
    // scheme or a relative URL all give outsideShare rather than an error of their own.
    EXPECT_EQ(linkFor(*Url::parse("file://localhost/mnt/PELK-NAS-1/a"), mounts), Result("a"));
    EXPECT_EQ(linkFor(*Url::parse("file:///mnt/PELK-NAS-1/a"), mounts), Result("a"));
    EXPECT_EQ(linkFor(*Url::parse("file://server/mnt/PELK-NAS-1/a"), mounts), Result(Code::outsideShare));
    EXPECT_EQ(linkFor(*Url::parse("smb://pelk-nas/PELK-NAS-1/a"), mounts), Result(Code::outsideShare));
    EXPECT_EQ(linkFor(*Url::parse("relative/a"), mounts), Result(Code::outsideShare));
}

TEST(NASLink, ComparesNamesByteForByte) {
    // Linux file systems keep "Café" precomposed and decomposed apart: two folders, one of them the share.
    using Result = std::variant<std::string, Code>;
    std::vector<ShareMount> mounts = {shareAt("/mnt/Caf\u00E9")};                           // precomposed é
    EXPECT_EQ(linkFor("/mnt/Cafe\u0301/Cre\u0300me", mounts), Result(Code::outsideShare));  // decomposed é
    EXPECT_EQ(linkFor("/mnt/Caf\u00E9/Cre\u0300me", mounts), Result("Cre\u0300me"));
    EXPECT_EQ(linkFor("/mnt/Cafe/x", mounts), Result(Code::outsideShare));
}
