// The extension's context menu as GNOME Files asks for it on a right click: the selection, the live
// mount table (read through NAS::mounts()) and the link check, first through the toolkit-free logic
// alone, then through the built module as GNOME Files loads it (the item's location, the menu items
// and their submenu on top). Nothing else on disk is touched: the selected item does not exist.
//
// It runs twice: on this machine's own table (the kernel writing the table costs more than reading a
// regular file; the item is not on the share here, so the logic answers "no menu"), then, as root, in
// a private mount namespace with a 20-entry fixture table bound over /proc/self/mountinfo, where the
// item is on the share.
#include "core/link/NAS.h"
#include "core/platform/MountTable.h"
#include "finder/PelkFinderSync.h"
#include "tests/finder-module/TestFileInfo.h"

#include <benchmark/benchmark.h>
#include <nautilus-extension.h>

#include <dlfcn.h>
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
constexpr const char* selectedItem = "/media/ana/PELK-NAS-1/Projects/Spring 2026/clip 0042.mov";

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
        return std::vector{pelk::Url::fromFilePath(selectedItem)};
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
        benchmark::DoNotOptimize(menu);
        if (!menu) state.SetLabel("no menu: the item is not on a mounted share");
    }
}
BENCHMARK(BM_FinderMenuForOneItem)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The built module, loaded through a GTypeModule of our own as GNOME Files loads it.
struct BenchModule {
    GTypeModule parent;
};
struct BenchModuleClass {
    GTypeModuleClass parent;
};
void (*moduleInitialize)(GTypeModule*) = nullptr;

void benchModuleClassInit(gpointer klass, gpointer) {
    G_TYPE_MODULE_CLASS(klass)->load = [](GTypeModule* module) -> gboolean {
        moduleInitialize(module);
        return TRUE;
    };
    G_TYPE_MODULE_CLASS(klass)->unload = [](GTypeModule*) {};
}

// The module's menu provider, or nothing when the module cannot be loaded.
GObject* moduleProvider() {
    static GObject* provider = []() -> GObject* {
        void* handle = dlopen(PELK_FINDER_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        moduleInitialize =
            reinterpret_cast<void (*)(GTypeModule*)>(dlsym(handle, "nautilus_module_initialize"));
        auto listTypes =
            reinterpret_cast<void (*)(const GType**, int*)>(dlsym(handle, "nautilus_module_list_types"));
        if (!moduleInitialize || !listTypes) return nullptr;
        GType moduleType =
            g_type_register_static_simple(G_TYPE_TYPE_MODULE, "PelkBenchModule", sizeof(BenchModuleClass),
                                          benchModuleClassInit, sizeof(BenchModule), nullptr, GTypeFlags(0));
        auto* module = G_TYPE_MODULE(g_object_new(moduleType, nullptr));
        g_type_module_use(module);
        const GType* types = nullptr;
        int count = 0;
        listTypes(&types, &count);
        return count == 1 ? G_OBJECT(g_object_new(types[0], nullptr)) : nullptr;
    }();
    return provider;
}

void BM_ModuleMenuForOneItem(benchmark::State& state) {
    GObject* provider = moduleProvider();
    if (!provider) {
        state.SkipWithError("the module " PELK_FINDER_MODULE " could not be loaded");
        return;
    }
    GList* files = g_list_append(nullptr, pelk::test::testFileInfo(selectedItem));
    for (auto _ : state) {
        GList* items = nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(provider), files);
        if (items)
            nautilus_menu_item_list_free(items);
        else
            state.SetLabel("no menu: the item is not on a mounted share");
    }
    g_list_free_full(files, g_object_unref);
}
BENCHMARK(BM_ModuleMenuForOneItem)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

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
    // The module's GIO services stay local: no session bus, no GVFS daemons.
    setenv("GIO_USE_VFS", "local", 1);
    setenv("GIO_USE_VOLUME_MONITOR", "unix", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    const bool fixture = std::getenv(inNamespace) != nullptr;
    // The bind mount keeps the table's inode; the file's name is no longer needed.
    if (fixture) unlink(std::getenv(inNamespace));

    std::ifstream live("/proc/self/mountinfo");
    std::stringstream text;
    text << live.rdbuf();
    std::size_t entries = pelk::MountTable::parse(text.str()).size();
    std::fprintf(stderr, "mount table: %zu entries (%s)\n", entries,
                 fixture ? "fixture in a private namespace" : "this machine's own table");

    std::vector<char*> args(argv, argv + argc);
    int count = argc;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(nullptr);
    // Then the same with the fixture, where the item is on the share.
    if (!fixture) reexecInNamespace(argv);
    return 0;
}
