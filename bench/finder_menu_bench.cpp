// The extension's context menu as GNOME Files asks for it on a right click: the selection, the live
// mount table (20 entries, read through NAS::mounts()) and the link check. Nothing else on disk is
// touched: the selected item does not exist.
//
// The program re-runs itself in a private mount namespace with a fixture table bound over
// /proc/self/mountinfo (needs root, like the command-line end-to-end tests); otherwise it measures
// the machine's own table and says so.
#include "core/link/NAS.h"
#include "core/platform/MountTable.h"
#include "finder/PelkFinderSync.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int tableSize = 20;
constexpr const char* inNamespace = "PELK_BENCH_MOUNTINFO";

std::string fixtureTable() {
    std::string text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n";
    for (int i = 1; i < tableSize; ++i) {
        std::string n = std::to_string(i);
        std::string line = std::to_string(30 + i) + " 22 0:" + n + " / ";
        if (i == 12)
            line += "/media/ana/PELK-NAS-1 rw,relatime shared:9 - cifs //pelk-nas/PELK-NAS-1 rw,vers=3.1.1";
        else if (i % 4 == 0)
            line += "/mnt/other\\040" + n + " rw,relatime shared:" + n + " - cifs //files/share" + n + " rw";
        else if (i % 3 == 0)
            line += "/run/user/1000/doc" + n + " rw,relatime shared:" + n + " - tmpfs tmpfs rw";
        else
            line += "/srv/volume" + n + " rw,relatime shared:" + n + " - ext4 /dev/vdb" + n + " rw";
        text += line + "\n";
    }
    return text;
}

class OneItem final : public pelk::FinderController {
  public:
    std::optional<std::vector<pelk::Url>> selectedItemURLs() const override {
        return std::vector{
            pelk::Url::fromFilePath("/media/ana/PELK-NAS-1/Projects/Spring 2026/clip 0042.mov")};
    }
    void setWatchedFolders(std::vector<pelk::Url>) override {}
};

class Nothing final : public pelk::UrlOpener, public pelk::Pasteboard, public pelk::FinderLogger {
  public:
    void open(const pelk::Url&) override {}
    void clear() override {}
    bool write(const std::vector<pelk::PasteboardRepresentation>&) override { return true; }
    void error(std::string_view) override {}
};

void BM_FinderMenuForOneItem(benchmark::State& state) {
    OneItem controller;
    Nothing services;
    pelk::PelkFinderSync sync(controller, services, services, services);
    for (auto _ : state) {
        auto menu = sync.menu(pelk::FinderMenuKind::contextualMenuForItems);
        if (!menu) {
            state.SkipWithError("no menu: the share is not in the mount table");
            break;
        }
        benchmark::DoNotOptimize(menu->size());
    }
}
BENCHMARK(BM_FinderMenuForOneItem)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_MountsAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pelk::NAS::mounts().size());
}
BENCHMARK(BM_MountsAlone)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Re-runs this program in a private mount namespace whose table is the fixture; returns only when
// that could not be started.
void reexecInNamespace(char** argv) {
    if (geteuid() != 0) return;
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return;
    self[length] = '\0';
    char path[] = "/tmp/pelk-bench-mountinfo-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return;
    std::string table = fixtureTable();
    bool written = write(fd, table.data(), table.size()) == static_cast<ssize_t>(table.size());
    close(fd);
    if (!written) return;
    setenv(inNamespace, path, 1);

    std::vector<std::string> args = {
        "unshare",
        "--mount",
        "--propagation",
        "unchanged",
        "sh",
        "-c",
        "mount --make-rprivate /proc && mount --bind \"$0\" /proc/$$/mountinfo && exec \"$@\"",
        path,
        self};
    for (char** a = argv + 1; *a; ++a) args.emplace_back(*a);
    std::vector<char*> raw;
    for (auto& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execvp("unshare", raw.data());
    unsetenv(inNamespace);
    unlink(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* fixture = std::getenv(inNamespace)) {
        // The bind mount keeps the table's inode; the file's name is no longer needed.
        unlink(fixture);
    } else {
        reexecInNamespace(argv);
    }

    std::ifstream live("/proc/self/mountinfo");
    std::stringstream text;
    text << live.rdbuf();
    std::size_t entries = pelk::MountTable::parse(text.str()).size();
    std::fprintf(stderr, "mount table: %zu entries (%s)\n", entries,
                 std::getenv(inNamespace) ? "fixture in a private namespace" : "this machine's own table");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
