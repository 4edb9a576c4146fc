// The built executable end to end. A qualifying mount comes from a private mount namespace in which a
// fixture is bound over the process's own /proc/PID/mountinfo, so the production binary reads it as
// its live table (needs root, as CI runs).
#include "core/link/LinkError.h"
#include "tests/support/Process.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using pelk::LinkError;
using pelk::test::ProcessResult;
using Code = LinkError::Code;

namespace {

const std::string binary = std::string(PELK_BINARY_DIR) + "/pelklink";
const std::string usage = "Usage: PelkLink [--link FILE | --resolve URL | --mounts]\n";

std::string describe(Code code) {
    return LinkError(code).errorDescription() + "\n";
}

std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) out += c == ' ' ? std::string("\\040") : std::string(1, c);
    return out;
}

std::string mountLine(const std::string& mountPoint, const std::string& type, const std::string& source,
                      const std::string& root = "/") {
    return "40 1 0:60 " + escaped(root) + " " + escaped(mountPoint) + " rw,relatime - " + type + " " +
           source + " rw\n";
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        share = tree.folder("mnt/PELK NAS").string();
        tree.file("mnt/PELK NAS/Projects/Clip & Cut #1.mov");
        tree.folder("gvfs/smb-share:server=pelk-nas,share=pelk-nas-1/Media");
        tree.file("outside.txt");
    }

    // Runs the binary with `table` as its mount table, from `cwd` when given, after the shell
    // commands `setup` (run in the private namespace, after changing to `cwd`).
    ProcessResult runWithTable(const std::string& table, const std::vector<std::string>& args,
                               const std::string& cwd = "", const std::string& setup = "") {
        std::ofstream(tree.path("mountinfo")) << table;
        // Only /proc is made private: making the whole tree private fails where "/" is no mount point.
        std::string command = "mount --make-rprivate /proc && mount --bind " +
                              quoted(tree.path("mountinfo").string()) + " /proc/$$/mountinfo && ";
        if (!cwd.empty()) command += "cd " + quoted(cwd) + " && ";
        if (!setup.empty()) command += setup + " && ";
        command += "exec " + quoted(binary);
        for (const auto& a : args) command += " " + quoted(a);
        return pelk::test::run({"unshare", "--mount", "--propagation", "unchanged", "sh", "-c", command});
    }

    std::string kernelTable() const {
        return mountLine("/", "ext4", "/dev/vda1") + mountLine(share, "cifs", "//pelk-nas/PELK-NAS-1") +
               mountLine(tree.path("gvfs").string(), "fuse.gvfsd-fuse", "gvfsd-fuse");
    }

    pelk::test::TempTree tree;
    std::string share;
};

void expectOutput(const ProcessResult& r, int status, const std::string& out, const std::string& err) {
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
}

}  // namespace

TEST(CommandLineUsage, ArgumentsThatMatchNoFlowPrintTheUsageText) {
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
        SCOPED_TRACE(args[0] + " +" + std::to_string(args.size() - 1));
        expectOutput(pelk::test::run(argv), 2, "", usage);
    }
}

TEST(CommandLineUsage, ExecutableLoadsNoQtAndCarriesItsOwnRuntime) {
    // The libraries the executable itself asks the dynamic loader for: glibc, never Qt, and not the
    // C++ runtime, Boost.URL or utf8proc, which are linked in to keep start-up cheap.
    ProcessResult r = pelk::test::run({"readelf", "-d", binary});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[libc.so.6]"), std::string::npos) << r.out;
    for (const char* library : {"libQt", "libglib", "libstdc++", "libgcc_s", "libboost", "libutf8proc"})
        EXPECT_EQ(r.out.find(std::string("[") + library), std::string::npos) << library << "\n" << r.out;
}

TEST(CommandLineUsage, MissingOrBrokenApplicationModuleIsReported) {
    pelk::test::TempTree alone;
    std::filesystem::copy_file(binary, alone.path("pelklink"));
    ProcessResult missing = pelk::test::run({alone.path("pelklink").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("could not find its application module"), std::string::npos) << missing.err;

    alone.file("libpelklink-app.so", "not an ELF file");
    ProcessResult broken = pelk::test::run({alone.path("pelklink").string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("could not load its application module"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "");
}

TEST_F(CommandLine, MountsListsQualifyingMountPointsInTableOrder) {
    const std::string gvfsShare = tree.path("gvfs/smb-share:server=pelk-nas,share=pelk-nas-1").string();
    std::string table = kernelTable() + mountLine("/srv/other", "cifs", "//pelk-nas/OTHER") +
                        mountLine("/srv/port", "cifs", "//pelk-nas:445/PELK-NAS-1");
    expectOutput(runWithTable(table, {"--mounts"}), 0, share + "\n" + gvfsShare + "\n", "");
    expectOutput(runWithTable(table, {"--mounts", "extra", "--link"}), 0, share + "\n" + gvfsShare + "\n",
                 "");
    expectOutput(runWithTable(mountLine("/", "ext4", "/dev/vda1"), {"--mounts"}), 0, "", "");
}

TEST_F(CommandLine, LinkPrintsTheLinkOrTheRefusal) {
    const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";
    expectOutput(runWithTable(kernelTable(), {"--link", share + "/Projects/Clip & Cut #1.mov"}), 0,
                 prefix + "Projects/Clip%20%26%20Cut%20%231.mov\n", "");
    expectOutput(runWithTable(kernelTable(), {"--link", share}), 0, prefix + "\n", "");
    expectOutput(runWithTable(kernelTable(), {"--link", "Projects/../Projects"}, share), 0,
                 prefix + "Projects\n", "");
    expectOutput(runWithTable(kernelTable(), {"--link", tree.path("outside.txt").string()}), 1, "",
                 describe(Code::outsideShare));
    expectOutput(runWithTable(kernelTable(), {"--link", share + "/bad\\name"}), 1, "",
                 describe(Code::invalidPath));
    expectOutput(runWithTable("", {"--link", share + "/Projects"}), 1, "", describe(Code::outsideShare));
}

TEST_F(CommandLine, ResolvePrintsTheLocalPathOrTheRefusal) {
    const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";
    expectOutput(runWithTable(kernelTable(), {"--resolve", prefix + "Projects/Clip%20%26%20Cut%20%231.mov"}),
                 0, share + "/Projects/Clip & Cut #1.mov\n", "");
    expectOutput(runWithTable(kernelTable(), {"--resolve", prefix}), 0, share + "\n", "");
    // Through the GVFS mount when it is the only one.
    std::string gvfsOnly = mountLine(tree.path("gvfs").string(), "fuse.gvfsd-fuse", "gvfsd-fuse");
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
    expectOutput(runWithTable("", {"--resolve", prefix + "Projects"}), 1, "", describe(Code::notMounted));
}

TEST_F(CommandLine, ResolutionThroughAMissingFolderNeverLeavesTheShare) {
    tree.file("secrets/secret.txt");
    tree.symlink("mnt/PELK NAS/escape", tree.path("secrets").string());
    tree.symlink("mnt/PELK NAS/evil", "nonexistent/../escape");
    tree.symlink("mnt/PELK NAS/Projects/evil2", "nonexistent/../../escape");
    const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";
    const std::pair<std::string, Code> refusals[] = {
        {"evil/secret.txt", Code::missingItem},
        {"Projects/evil2/secret.txt", Code::missingItem},
        {"escape/secret.txt", Code::outsideShare},
    };
    for (const auto& [path, code] : refusals) {
        SCOPED_TRACE(path);
        expectOutput(runWithTable(kernelTable(), {"--resolve", prefix + path}), 1, "", describe(code));
    }
}

TEST_F(CommandLine, BindMountOfAFolderOnTheShareIsNotTheShare) {
    // mount --bind "PELK NAS/Projects" proj: the table shows the share's source with root /Projects.
    const std::string proj = tree.folder("proj").string();
    tree.file("mnt/PELK NAS/Clip & Cut #1.mov");  // the item a cut at "proj" would wrongly name
    std::string table = kernelTable() + mountLine(proj, "cifs", "//pelk-nas/PELK-NAS-1", "/Projects");
    std::string bind = "mount --bind " + quoted(share + "/Projects") + " " + quoted(proj);
    expectOutput(runWithTable(table, {"--link", proj + "/Clip & Cut #1.mov"}, "", bind), 1, "",
                 describe(Code::outsideShare));
    expectOutput(runWithTable(table, {"--mounts"}, "", bind), 0,
                 share + "\n" + tree.path("gvfs/smb-share:server=pelk-nas,share=pelk-nas-1").string() + "\n",
                 "");
}

TEST_F(CommandLine, CanonicallyEqualSiblingOfTheShareIsOutsideIt) {
    const std::string nfc = tree.folder("Caf\u00E9").string();
    tree.file("Cafe\u0301/clip.mov");
    tree.symlink("Caf\u00E9/sibling", "../Cafe\u0301");
    std::string table = mountLine(nfc, "cifs", "//pelk-nas/PELK-NAS-1");
    const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";
    expectOutput(runWithTable(table, {"--resolve", prefix + "sibling/clip.mov"}), 1, "",
                 describe(Code::outsideShare));
    expectOutput(runWithTable(table, {"--link", tree.path("Cafe\u0301/clip.mov").string()}), 1, "",
                 describe(Code::outsideShare));
}

TEST_F(CommandLine, DeletedWorkingFolderIsAFailureWithADescription) {
    const std::string gone = tree.folder("mnt/PELK NAS/gone").string();
    const std::string removeIt = "rmdir " + quoted(gone);
    expectOutput(runWithTable(kernelTable(), {"--link", "x"}, gone, removeIt), 1, "",
                 "The current folder could not be read (No such file or directory). Give the item’s full "
                 "path instead.\n");
    // Flows that need no current folder still work from it.
    tree.folder("mnt/PELK NAS/gone");
    expectOutput(runWithTable(kernelTable(), {"--link", share}, gone, removeIt), 0,
                 "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=\n", "");
}

TEST_F(CommandLine, StoppedGvfsDaemonDoesNotHoldUpTheKernelTable) {
    // A FUSE mount whose daemon never answers, as a stopped gvfsd-fuse: every listing of it blocks.
    const std::string wedged = tree.folder("wedged").string();
    // Under the sanitizer build the leak check at exit must stop every thread, and the one listing
    // the wedged folder never stops: the check is left to the other tests.
    const std::string mountWedged =
        "exec 3<>/dev/fuse && mount -i -t fuse -o fd=3,rootmode=40000,user_id=0,group_id=0 wedged " +
        quoted(wedged) + " && export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";
    std::string table = mountLine(wedged, "fuse.gvfsd-fuse", "gvfsd-fuse") +
                        mountLine(share, "cifs", "//pelk-nas/PELK-NAS-1");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--mounts"}, {"--link", share + "/Projects"}, {"--mounts"}}) {
        SCOPED_TRACE(args[0]);
        auto start = std::chrono::steady_clock::now();
        ProcessResult r = runWithTable(table, args, "", mountWedged);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, args[0] == "--mounts"
                             ? share + "\n"
                             : "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=Projects\n");
    }
}
