// Figures for the hot paths of the link core: building a link, parsing one, reading the mount table.
#include "core/link/NAS.h"
#include "core/link/PelkLink.h"
#include "core/platform/MountTable.h"

#include <benchmark/benchmark.h>

namespace {

// The path holds spaces, an ampersand, a hash and a non-ASCII letter, characters that URLs reserve
// or cannot carry raw.
const std::string path = "Projects/Spring 2026/Interviews & B-roll/Café #3/clip 0042.mov";

void BM_BuildLink(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pelk::PelkLink(path).url().string());
}
BENCHMARK(BM_BuildLink);

void BM_ParseLink(benchmark::State& state) {
    // Built once outside the loop, so only fromString and relativePath are timed.
    const std::string text = pelk::PelkLink(path).url().string();
    for (auto _ : state) benchmark::DoNotOptimize(pelk::PelkLink::fromString(text).relativePath());
}
BENCHMARK(BM_ParseLink);

// Lines are in the /proc/self/mountinfo layout, with \040 standing for a space in the mount point.
// Every third line (i = 0, 3, 6, …) is a cifs mount of //pelk-nas/PELK-NAS-1, so 20 mounts give 7
// such lines and 200 give 67.
std::string table(int mounts) {
    std::string text;
    for (int i = 0; i < mounts; ++i) {
        std::string n = std::to_string(i);
        text += "4" + n + " 1 0:6" + n + " / /mnt/share\\040" + n + " rw,relatime shared:" + n + " - " +
                (i % 3 == 0 ? "cifs //pelk-nas/PELK-NAS-1" : "ext4 /dev/vd" + n) + " rw\n";
    }
    return text;
}

void BM_MountTableParse(benchmark::State& state) {
    const std::string text = table(static_cast<int>(state.range(0)));
    // Gives smbMounts an empty list for every query, so only the table's lines feed the result.
    auto noGvfs = [](const std::string&) { return std::vector<std::string>{}; };
    for (auto _ : state) {
        auto mounts = pelk::NAS::approvedMounts(pelk::MountTable::smbMounts(text, noGvfs));
        benchmark::DoNotOptimize(mounts.size());
    }
}
BENCHMARK(BM_MountTableParse)->Arg(20)->Arg(200);

// Reads the host's actual mounts on each iteration, so this figure depends on the machine it runs
// on.
void BM_LiveMounts(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pelk::NAS::mounts().size());
}
BENCHMARK(BM_LiveMounts);

void BM_LinkForFile(benchmark::State& state) {
    // A single mount whose path is a prefix of the file below.
    std::vector<pelk::ShareMount> mounts = {
        pelk::ShareMount(pelk::Url::fromFilePath("/mnt/PELK-NAS-1", true), "//pelk-nas/PELK-NAS-1")};
    const pelk::Url file = pelk::Url::fromFilePath("/mnt/PELK-NAS-1/" + path);
    for (auto _ : state) benchmark::DoNotOptimize(pelk::NAS::link(file, mounts).relativePath());
}
BENCHMARK(BM_LinkForFile);

}  // namespace
