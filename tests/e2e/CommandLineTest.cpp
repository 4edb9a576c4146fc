// The built executable end to end. A qualifying mount comes from a private mount namespace in which a
// fixture is bound over the process's own /proc/PID/mountinfo, so the production binary reads it as
// its live table (needs root, as CI runs).
#include "core/link/LinkError.h"
#include "tests/support/Process.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <fstream>

using pelk::LinkError;
using pelk::test::ProcessResult;
using Code = LinkError::Code;

namespace {

// The executable under test, taken from the build folder.
const std::string binary = std::string(PELK_BINARY_DIR) + "/pelklink";
// The exact text expected on stderr, with status 2, for any argument list that matches no flow.
const std::string usage = "Usage: PelkLink [--link FILE | --resolve URL | --mounts]\n";

// The stderr text expected for a refusal: the error's description and a newline.
std::string describe(Code code) {
    return LinkError(code).errorDescription() + "\n";
}

// mountinfo writes a space in a path as the octal escape \040, so "/tmp/t/mnt/PELK NAS" becomes
// "/tmp/t/mnt/PELK\040NAS". Only spaces are escaped here.
std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) out += c == ' ' ? std::string("\\040") : std::string(1, c);
    return out;
}

// One mountinfo line with fixed IDs and device numbers, followed by the mount point, options, the
// "-" separator, the filesystem type and the source. For example, mountLine("/", "ext4",
// "/dev/vda1") gives "40 1 0:60 / / rw,relatime - ext4 /dev/vda1 rw\n".
std::string mountLine(const std::string& mountPoint, const std::string& type, const std::string& source) {
    return "40 1 0:60 / " + escaped(mountPoint) + " rw,relatime - " + type + " " + source + " rw\n";
}

// Quotes a word for sh. Each embedded ' becomes '\'' so it closes, escapes and reopens the quote,
// turning it's into 'it'\''s'. Paths here contain spaces, "&" and "#".
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class CommandLine : public ::testing::Test {
  protected:
    // Creates a share folder with a space in its name and a file whose name needs
    // percent-encoding. It also creates a GVFS folder named for the same server and share, and a
    // file outside any share.
    void SetUp() override {
        share = tree.folder("mnt/PELK NAS").string();
        tree.file("mnt/PELK NAS/Projects/Clip & Cut #1.mov");
        tree.folder("gvfs/smb-share:server=pelk-nas,share=pelk-nas-1/Media");
        tree.file("outside.txt");
    }

    // Runs the binary with `table` as its mount table, from `cwd` when given.
    ProcessResult runWithTable(const std::string& table, const std::vector<std::string>& args,
                               const std::string& cwd = "") {
        // The fixture is rewritten on each call, so one test can run several tables.
        std::ofstream(tree.path("mountinfo")) << table;
        // Only /proc is made private: making the whole tree private fails where "/" is no mount point.
        std::string command = "mount --make-rprivate /proc && mount --bind " +
                              quoted(tree.path("mountinfo").string()) + " /proc/$$/mountinfo && ";
        if (!cwd.empty()) command += "cd " + quoted(cwd) + " && ";
        command += "exec " + quoted(binary);
        for (const auto& a : args) command += " " + quoted(a);
        // unshare --mount gives the command its own mount namespace, so the bind is not seen
        // outside it. The propagation is left unchanged because the command makes /proc private
        // itself.
        return pelk::test::run({"unshare", "--mount", "--propagation", "unchanged", "sh", "-c", command});
    }

    // A root mount, a CIFS mount of //pelk-nas/PELK-NAS-1 at share, and a GVFS FUSE mount at the
    // tree's gvfs folder.
    std::string kernelTable() const {
        return mountLine("/", "ext4", "/dev/vda1") + mountLine(share, "cifs", "//pelk-nas/PELK-NAS-1") +
               mountLine(tree.path("gvfs").string(), "fuse.gvfsd-fuse", "gvfsd-fuse");
    }

    pelk::test::TempTree tree;
    std::string share;
};

// All three are compared, so any stray output or a wrong status fails.
void expectOutput(const ProcessResult& r, int status, const std::string& out, const std::string& err) {
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
}

}  // namespace

TEST(CommandLineUsage, ArgumentsThatMatchNoFlowPrintTheUsageText) {
    // Covers missing and extra operands, flags not in first place, flags in a different case, a
    // lone dash and an empty argument.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--link"},
        {"--link", "a", "b"},
        {"--resolve"},
        {"--resolve", "a", "b"},
        {"x", "--mounts"},
        {"--LINK", "a"},
        {"--iconik-check", "a"},
        {"--iconik-check", "a", "b", "c"},
        {"x", "--iconik-check", "a", "b"},
        {"--ICONIK-CHECK", "a", "b"},
        {"-"},
        {""},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), args.begin(), args.end());
        // Labels each case by its first argument and operand count, such as "--link +2" for
        // {"--link", "a", "b"}.
        SCOPED_TRACE(args[0] + " +" + std::to_string(args.size() - 1));
        expectOutput(pelk::test::run(argv), 2, "", usage);
    }
}

TEST(CommandLineUsage, ExecutableDoesNotLinkQt) {
    // ldd lists the shared libraries the executable needs; neither Qt nor GLib may appear.
    ProcessResult r = pelk::test::run({"ldd", binary});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libglib"), std::string::npos) << r.out;
}

TEST(CommandLineUsage, MissingOrBrokenApplicationModuleIsReported) {
    pelk::test::TempTree alone;
    // A copy of the binary alone in an empty folder, with no application module beside it.
    std::filesystem::copy_file(binary, alone.path("pelklink"));
    ProcessResult missing = pelk::test::run({alone.path("pelklink").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("could not find its application module"), std::string::npos) << missing.err;

    // A file with the module's name that is no ELF file makes loading fail, which is reported
    // differently from a missing module.
    alone.file("libpelklink-app.so", "not an ELF file");
    ProcessResult broken = pelk::test::run({alone.path("pelklink").string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("could not load its application module"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "");
}

TEST_F(CommandLine, MountsListsQualifyingMountPointsInTableOrder) {
    const std::string gvfsShare = tree.path("gvfs/smb-share:server=pelk-nas,share=pelk-nas-1").string();
    // Only mounts of the PELK-NAS-1 share from pelk-nas, with no port, qualify. The OTHER share
    // and the share at port 445 are left out.
    std::string table = kernelTable() + mountLine("/srv/other", "cifs", "//pelk-nas/OTHER") +
                        mountLine("/srv/port", "cifs", "//pelk-nas:445/PELK-NAS-1");
    expectOutput(runWithTable(table, {"--mounts"}), 0, share + "\n" + gvfsShare + "\n", "");
    // Operands after --mounts do not change the result.
    expectOutput(runWithTable(table, {"--mounts", "extra", "--link"}), 0, share + "\n" + gvfsShare + "\n",
                 "");
    // A table with no qualifying mount prints nothing and still exits with 0.
    expectOutput(runWithTable(mountLine("/", "ext4", "/dev/vda1"), {"--mounts"}), 0, "", "");
}

TEST_F(CommandLine, LinkPrintsTheLinkOrTheRefusal) {
    const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";
    expectOutput(runWithTable(kernelTable(), {"--link", share + "/Projects/Clip & Cut #1.mov"}), 0,
                 prefix + "Projects/Clip%20%26%20Cut%20%231.mov\n", "");
    // The share root itself gives an empty path.
    expectOutput(runWithTable(kernelTable(), {"--link", share}), 0, prefix + "\n", "");
    // A relative path is taken from the working directory, and "Projects/.." reduces back to the
    // share root.
    expectOutput(runWithTable(kernelTable(), {"--link", "Projects/../Projects"}, share), 0,
                 prefix + "Projects\n", "");
    expectOutput(runWithTable(kernelTable(), {"--link", tree.path("outside.txt").string()}), 1, "",
                 describe(Code::outsideShare));
    expectOutput(runWithTable(kernelTable(), {"--link", share + "/bad\\name"}), 1, "",
                 describe(Code::invalidPath));
    // With an empty mount table, any path lies outside a share.
    expectOutput(runWithTable("", {"--link", share + "/Projects"}), 1, "", describe(Code::outsideShare));
}

TEST_F(CommandLine, ResolvePrintsTheLocalPathOrTheRefusal) {
    const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";
    expectOutput(runWithTable(kernelTable(), {"--resolve", prefix + "Projects/Clip%20%26%20Cut%20%231.mov"}),
                 0, share + "/Projects/Clip & Cut #1.mov\n", "");
    // An empty path resolves to the share root.
    expectOutput(runWithTable(kernelTable(), {"--resolve", prefix}), 0, share + "\n", "");
    // Through the GVFS mount when it is the only one.
    std::string gvfsOnly = mountLine(tree.path("gvfs").string(), "fuse.gvfsd-fuse", "gvfsd-fuse");
    // The GVFS folder for pelk-nas and pelk-nas-1 serves as the share when no CIFS mount is
    // present.
    expectOutput(runWithTable(gvfsOnly, {"--resolve", prefix + "Media"}), 0,
                 tree.path("gvfs/smb-share:server=pelk-nas,share=pelk-nas-1/Media").string() + "\n", "");

    const std::pair<std::string, Code> refusals[] = {
        {"not a url", Code::invalidLink},
        {"", Code::invalidLink},
        {"https://example.com/", Code::invalidLink},
        {prefix + "Projects/gone.mov", Code::missingItem},
        {"pelklink://nas?v=2&server=pelk-nas&share=PELK-NAS-1&path=a", Code::unsupportedVersion},
        {"pelklink://nas?v=1&server=pelk-nas&share=OTHER&path=a", Code::unapprovedShare},
        {prefix + "a/../b", Code::invalidPath},
        {prefix + std::string(40000, 'a'), Code::tooLong},
    };
    for (const auto& [url, code] : refusals) {
        SCOPED_TRACE(url.substr(0, 80));
        expectOutput(runWithTable(kernelTable(), {"--resolve", url}), 1, "", describe(code));
    }
    // With an empty table, --resolve reports notMounted, whereas --link with the same table
    // reported outsideShare.
    expectOutput(runWithTable("", {"--resolve", prefix + "Projects"}), 1, "", describe(Code::notMounted));
}
