// Loads libpelkfinder.so as GNOME Files does and drives its menu provider. Run through
// run-in-namespace.sh: the mount table is the fixture in PELK_TEST_MOUNTINFO, whose qualifying
// mount is /srv/pelk-test/PELK-NAS-1.
#include "core/iconik/IconikAction.h"
#include "core/link/PelkLink.h"
#include "core/link/RichClipboard.h"
#include "pelk/BuildConfig.h"
#include "tests/finder-module/ExtensionMenu.h"
#include "tests/finder-module/LoadedModule.h"
#include "tests/finder-module/ModuleLog.h"
#include "tests/finder-module/TestFileInfo.h"

#include <gio/gunixmounts.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nautilus-extension.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using pelk::test::property;

// The qualifying mount in the fixture mount table; inShare builds test paths under it.
constexpr const char* shareRoot = "/srv/pelk-test/PELK-NAS-1";
// "com.pelk.PelkLink.finder" with the default application id.
const std::string logDomain = std::string(pelk::build::appId) + ".finder";

// Filled once by main before RUN_ALL_TESTS; every Provider instantiates its provider type.
pelk::test::LoadedModule module;

fs::path workDir;
fs::path recordFile;  // where the pelklink handler writes the URL it was given
fs::path launchFile;  // and the startup id and activation token it was started with
// Pid of the Xvfb child, -1 until forked. main sends it SIGTERM and reaps it after the tests.
pid_t xvfb = -1;

struct LogEntry {
    GLogLevelFlags level;
    std::string message;
    std::string category;
};
// Holds only records in the extension's domain. Tests that expect a record clear it before and
// after, so the emptiness checks in other tests start from nothing.
std::vector<LogEntry> moduleLog;

// Installed by main as the process's structured log writer. Records from the extension's domain
// are stored and swallowed. All others go to GLib's default writer.
GLogWriterOutput captureLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    const pelk::test::LogEntryFields entry = pelk::test::logEntryFields(fields, count);
    if (entry.domain == logDomain) {
        moduleLog.push_back({level, entry.message, entry.category});
        return G_LOG_WRITER_HANDLED;
    }
    return g_log_writer_default(level, fields, count, data);
}

// Iterates the main context (which serves the X selection and runs GIO's launches) until `done` or
// the deadline.
bool spinUntil(const std::function<bool()>& done, int seconds = 10) {
    // The deadline is checked before each iteration, and a done that is already true returns at
    // once without iterating. A non-blocking iteration that dispatched nothing returns false, so
    // the loop sleeps 2 ms instead of spinning.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
    }
    return true;
}

bool startXvfb(std::string& display) {
    int fds[2];
    // The pipe carries the display number from the child to this process.
    if (pipe(fds) != 0) return false;
    xvfb = fork();
    if (xvfb < 0) return false;
    if (xvfb == 0) {
        close(fds[0]);
        // Xvfb is told to write to descriptor 3, so the pipe's write end is placed there before
        // the exec.
        dup2(fds[1], 3);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // -displayfd: Xvfb takes a free display and writes its number once it accepts clients.
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "640x480x24",
               static_cast<char*>(nullptr));
        // Reached only if the exec failed. The pipe then closes with nothing written, and
        // startXvfb returns false.
        _exit(127);
    }
    // Closing the parent's copy of the write end lets the read below see end of file if the child
    // exits without writing.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
}

void writeFile(const fs::path& path, const std::string& text) {
    // Missing parent directories are created first, so handler files can go into data/ and config/
    // before those exist.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// For a missing file the stream yields nothing, so the result is empty text. The polls for '\n'
// rely on this after a test removes the record file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A default handler of x-scheme-handler/pelklink that records the URL it is started with.
void installHandler() {
    // The script appends one line of both launch variables to launchFile, then its first argument
    // to recordFile, so repeated launches accumulate lines.
    fs::path script = workDir / "record-url.sh";
    writeFile(script,
              "#!/bin/sh\nprintf 'DESKTOP_STARTUP_ID=%s XDG_ACTIVATION_TOKEN=%s\\n' "
              "\"$DESKTOP_STARTUP_ID\" \"$XDG_ACTIVATION_TOKEN\" >> '" +
                  launchFile.string() + "'\nprintf '%s\\n' \"$1\" >> '" + recordFile.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    // Found because main points XDG_DATA_HOME at workDir/data. %u passes the URL as $1, and
    // StartupNotify=true makes the launch context supply a startup id.
    writeFile(workDir / "data/applications/pelk-test-handler.desktop",
              "[Desktop Entry]\nType=Application\nName=Pelk test handler\nExec=" + script.string() +
                  " %u\nMimeType=x-scheme-handler/pelklink;\nNoDisplay=true\nStartupNotify=true\n");
    // Makes the script the default handler for the scheme, read through XDG_CONFIG_HOME.
    writeFile(workDir / "config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/pelklink=pelk-test-handler.desktop\n");
}

// --- the provider and its items ---

struct Provider {
    // Each Provider is a fresh instance of the loaded type and owns the one reference that the
    // destructor drops.
    Provider() : object(G_OBJECT(g_object_new(module.provider, nullptr))) {}
    ~Provider() { g_object_unref(object); }
    NautilusMenuProvider* menu() const { return NAUTILUS_MENU_PROVIDER(object); }

    std::vector<std::string> watchedFolders() const {
        gchar** folders = nullptr;
        // The property is a string array. g_object_get hands back a copy, freed below. A null
        // array yields an empty vector.
        g_object_get(object, "watched-folders", &folders, nullptr);
        std::vector<std::string> out;
        for (gchar** f = folders; f && *f; ++f) out.emplace_back(*f);
        g_strfreev(folders);
        return out;
    }

    GObject* object;
};

struct Files {
    // Owns the file infos from testFileInfo. Tests that append to list directly hand those
    // references to the destructor as well.
    explicit Files(std::initializer_list<const char*> locations) {
        for (const char* l : locations) list = g_list_append(list, pelk::test::testFileInfo(l));
    }
    ~Files() { g_list_free_full(list, g_object_unref); }
    GList* list = nullptr;
};

// One line per item: depth, name, label, icon.
void describe(GList* items, int depth, std::vector<std::string>& out) {
    for (GList* l = items; l; l = l->next) {
        GObject* item = G_OBJECT(l->data);
        // Indents two spaces per level: a depth of 1 gives "  PelkLink::copyLink | Copy Pelk Link
        // | insert-link-symbolic".
        out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + property(item, "name") + " | " +
                      property(item, "label") + " | " + property(item, "icon"));
        NautilusMenu* submenu = nullptr;
        // g_object_get returns a new reference to the submenu, dropped after the recursion.
        g_object_get(item, "menu", &submenu, nullptr);
        if (submenu) {
            GList* children = nautilus_menu_get_items(submenu);
            describe(children, depth + 1, out);
            nautilus_menu_item_list_free(children);
            g_object_unref(submenu);
        }
    }
}

// The items for `files`, kept for activation.
struct Menu {
    // Keeps the provider's list for the Menu's lifetime, so item pointers taken from it stay valid
    // while activated. A null list means no menu.
    Menu(const Provider& provider, const Files& files)
        : items(nautilus_menu_provider_get_file_items(provider.menu(), files.list)) {}
    ~Menu() {
        if (items) nautilus_menu_item_list_free(items);
    }

    std::vector<std::string> tree() const {
        std::vector<std::string> out;
        describe(items, 0, out);
        return out;
    }

    // The submenu item with this label.
    NautilusMenuItem* item(const std::string& label) const {
        return pelk::test::submenuCommand(items, label);
    }

    GList* items;
};

// inShare("a.mov") gives "/srv/pelk-test/PELK-NAS-1/a.mov".
std::string inShare(const std::string& relative) {
    return std::string(shareRoot) + "/" + relative;
}

// Reads the clipboard from another process, as a pasting application would, while this one serves it.
std::optional<std::string> clipboard(const char* type) {
    GError* error = nullptr;
    // This process owns the selection, so it must keep iterating its main context to answer xclip.
    // The result is therefore awaited with spinUntil rather than a blocking wait.
    GSubprocess* process = g_subprocess_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE), &error, "xclip",
                                            "-o", "-selection", "clipboard", "-t", type, nullptr);
    if (!process) {
        ADD_FAILURE() << "xclip: " << error->message;
        g_error_free(error);
        return std::nullopt;
    }
    // Lives on this stack frame. The function always waits for done before returning, so the
    // callbacks never write to a dead Result.
    struct Result {
        bool done = false;
        GBytes* out = nullptr;
    } result;
    // Done once the output is read and the process is reaped.
    g_subprocess_communicate_async(
        process, nullptr, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* r = static_cast<Result*>(data);
            g_subprocess_communicate_finish(G_SUBPROCESS(source), async, &r->out, nullptr, nullptr);
            // done is set only after the process is also reaped, so the exit status read below is
            // available.
            g_subprocess_wait_async(
                G_SUBPROCESS(source), nullptr,
                [](GObject* waited, GAsyncResult* end, gpointer done) {
                    g_subprocess_wait_finish(G_SUBPROCESS(waited), end, nullptr);
                    static_cast<Result*>(done)->done = true;
                },
                r);
        },
        &result);
    bool finished = spinUntil([&] { return result.done; });
    std::optional<std::string> text;
    // Stays empty unless xclip finished within the deadline, produced output and exited with
    // status 0.
    if (finished && result.out && g_subprocess_get_if_exited(process) &&
        g_subprocess_get_exit_status(process) == 0) {
        gsize size = 0;
        auto* data = static_cast<const char*>(g_bytes_get_data(result.out, &size));
        text = std::string(data, size);
    }
    // On timeout, xclip is killed and the callbacks are awaited, for the reason given at Result.
    if (!finished) {
        g_subprocess_force_exit(process);
        spinUntil([&] { return result.done; });
    }
    if (result.out) g_bytes_unref(result.out);
    g_object_unref(process);
    return text;
}

// Tests read the fixture text first and write it back afterwards, so later tests see the original
// table.
void rewriteMountTable(const std::string& text) {
    // In place: the bind mount shows this file's inode.
    std::ofstream(std::getenv("PELK_TEST_MOUNTINFO"), std::ios::trunc) << text;
}

// Builds one mountinfo line with fixed leading fields. For example mountLine("/", "ext4",
// "/dev/vda1") gives "90 22 0:70 / / rw,relatime shared:50 - ext4 /dev/vda1 rw".
std::string mountLine(const std::string& point, const std::string& type, const std::string& source) {
    return "90 22 0:70 / " + point + " rw,relatime shared:50 - " + type + " " + source + " rw\n";
}

// --- tests ---

TEST(FinderModule, ExportsOnlyTheThreeEntryPoints) {
    // Lists the dynamic symbols the module defines, one per line, with the name as the last field.
    FILE* nm = popen("nm -D --defined-only '" PELK_FINDER_MODULE "'", "r");
    ASSERT_NE(nm, nullptr);
    std::vector<std::string> symbols;
    char line[512];
    while (fgets(line, sizeof line, nm)) {
        std::string text(line);
        auto space = text.find_last_of(' ');
        // Keeps the text after the last space and drops the trailing newline: "0000000000001234 T
        // nautilus_module_shutdown\n" gives "nautilus_module_shutdown".
        symbols.push_back(text.substr(space + 1, text.size() - space - 2));
    }
    ASSERT_EQ(pclose(nm), 0);
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, (std::vector<std::string>{"nautilus_module_initialize", "nautilus_module_list_types",
                                                 "nautilus_module_shutdown"}));
    // The one listed type must implement the menu provider interface.
    EXPECT_TRUE(g_type_is_a(module.provider, NAUTILUS_TYPE_MENU_PROVIDER));
}

TEST(FinderModule, MenuTreeForSingleItemsOnTheShare) {
    const std::vector<std::string> full = {
        "PelkLink::Menu | Pelk Link | insert-link-symbolic",
        "  PelkLink::copyLink | Copy Pelk Link | insert-link-symbolic",
        "  PelkLink::openIconik | Open in iconik | document-open-symbolic",
        "  PelkLink::copyIconik | Copy iconik team link | edit-copy-symbolic",
        "  PelkLink::shareIconik | Create iconik share link\u2026 | document-send-symbolic",
    };
    struct Case {
        const char* name;
        std::vector<const char*> files;
        bool menu;
    };
    const std::string file = inShare("Projects/Cut 1/scene.mov");
    // Only a single item on the share gets the menu, whether a file or the mount point itself. Two
    // items, a path outside the share, a path with a backslash and a non-local URI all get none.
    const std::vector<Case> cases = {
        {"file", {file.c_str()}, true},
        {"mount point", {shareRoot}, true},
        {"two items", {file.c_str(), shareRoot}, false},
        {"outside the share", {"/srv/pelk-test/Archive/a.mov"}, false},
        {"invalid path", {"/srv/pelk-test/PELK-NAS-1/back\\slash.mov"}, false},
        {"no local path", {"smb://pelk-nas/PELK-NAS-1/a.mov"}, false},
    };
    Provider provider;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built empty and then filled, because each case holds its paths in a vector rather than
        // an initializer list.
        Files files({});
        for (const char* f : c.files) files.list = g_list_append(files.list, pelk::test::testFileInfo(f));
        Menu menu(provider, files);
        EXPECT_EQ(menu.tree(), c.menu ? full : std::vector<std::string>{});
    }
    Files folder({shareRoot});
    // The share folder's background offers no items.
    EXPECT_EQ(
        nautilus_menu_provider_get_background_items(provider.menu(), NAUTILUS_FILE_INFO(folder.list->data)),
        nullptr);
    // Nothing is cleared first, so this also covers every record logged since the start of the
    // run.
    EXPECT_TRUE(moduleLog.empty());
}

TEST(FinderModule, CopyPelkLinkServesHtmlAndPlainTextOnTheClipboard) {
    // The ampersand and angle brackets exercise markup escaping. The HTML is compared with
    // RichClipboard::html on the same inputs, while the plain-text targets carry the URL
    // unchanged.
    const std::string relative = "Projects/Cut 1/Tom & Jerry <final>.mov";
    const pelk::PelkLink link(relative);
    Provider provider;
    Files files({inShare(relative).c_str()});
    Menu menu(provider, files);
    NautilusMenuItem* copy = menu.item("Copy Pelk Link");
    ASSERT_NE(copy, nullptr);
    // Activation takes ownership of the clipboard. Each clipboard() call below reads one target
    // from another process while this one serves it.
    nautilus_menu_item_activate(copy);

    EXPECT_EQ(clipboard("text/html"),
              pelk::RichClipboard::html(link.url().string(), "Tom & Jerry <final>.mov"));
    EXPECT_EQ(clipboard("text/plain"), link.url().string());
    EXPECT_EQ(clipboard("text/plain;charset=utf-8"), link.url().string());
    // The uri-list target ends each URI with CRLF.
    EXPECT_EQ(clipboard("text/uri-list"), link.url().string() + "\r\n");
    auto rtf = clipboard("text/rtf");
    ASSERT_TRUE(rtf.has_value());
    // RTF is only checked to contain a HYPERLINK field.
    EXPECT_NE(rtf->find("HYPERLINK"), std::string::npos);
    EXPECT_TRUE(moduleLog.empty());
}

TEST(FinderModule, OpenInIconikStartsThePelklinkHandlerWithTheAction) {
    // Removed first, so the poll below sees only this launch's line.
    fs::remove(recordFile);
    const std::string relative = "Projects/Cut 1/scene.mov";
    Provider provider;
    Files files({inShare(relative).c_str()});
    Menu menu(provider, files);
    NautilusMenuItem* open = menu.item("Open in iconik");
    ASSERT_NE(open, nullptr);
    nautilus_menu_item_activate(open);

    // The handler starts asynchronously through GIO. The test spins for up to ten seconds until a
    // complete line is written.
    ASSERT_TRUE(spinUntil([] { return readFile(recordFile).find('\n') != std::string::npos; }))
        << "the pelklink handler was not started";
    EXPECT_EQ(readFile(recordFile),
              pelk::IconikAction(pelk::IconikAction::Kind::open, relative).url().string() + "\n");
    EXPECT_TRUE(moduleLog.empty());
}

TEST(FinderModule, HandOffCarriesAStartupIdSoTheApplicationMayComeForward) {
    fs::remove(recordFile);
    fs::remove(launchFile);
    Provider provider;
    Files files({inShare("Projects/Cut 1/scene.mov").c_str()});
    Menu menu(provider, files);
    NautilusMenuItem* share = menu.item("Create iconik share link\u2026");
    ASSERT_NE(share, nullptr);
    nautilus_menu_item_activate(share);
    ASSERT_TRUE(spinUntil([] { return readFile(launchFile).find('\n') != std::string::npos; }))
        << "the pelklink handler was not started";
    const std::string launch = readFile(launchFile);
    // Under the test's X server the display's launch context gives an X11 startup id.
    EXPECT_EQ(launch.rfind("DESKTOP_STARTUP_ID= ", 0), std::string::npos) << launch;
    // X11 startup ids carry a _TIME part.
    EXPECT_NE(launch.find("_TIME"), std::string::npos) << launch;
}

TEST(FinderModule, ItemsInRecentAndStarredAreNamedByTheirTarget) {
    fs::remove(recordFile);
    const std::string relative = "Projects/Cut 1/scene.mov";
    // The share file's URI is given below as the target of a recent: item.
    gchar* uri = g_filename_to_uri(inShare(relative).c_str(), nullptr, nullptr);
    const std::string target = uri;
    g_free(uri);
    Provider provider;
    {
        Files files({});
        // The item's own URI is not on the share. The submenu and the handed-off action both
        // follow the target and carry the share-relative path.
        files.list = g_list_append(files.list, pelk::test::testFileInfo("recent:///6b3a9f", target.c_str()));
        Menu menu(provider, files);
        NautilusMenuItem* open = menu.item("Open in iconik");
        ASSERT_NE(open, nullptr) << "a share item shown in Recent gets the submenu";
        nautilus_menu_item_activate(open);
        ASSERT_TRUE(spinUntil([] { return readFile(recordFile).find('\n') != std::string::npos; }));
        EXPECT_EQ(readFile(recordFile),
                  pelk::IconikAction(pelk::IconikAction::Kind::open, relative).url().string() + "\n");
    }
    {
        Files files({});
        files.list = g_list_append(
            files.list, pelk::test::testFileInfo("starred:///1", "file:///srv/pelk-test/Archive/a.mov"));
        Menu menu(provider, files);
        EXPECT_EQ(menu.item("Open in iconik"), nullptr) << "a starred item outside the share gets none";
    }
    EXPECT_TRUE(moduleLog.empty());
}

TEST(FinderModule, IconikCommandOnTheMountPointIsLoggedNotHandedOff) {
    fs::remove(recordFile);
    moduleLog.clear();
    Provider provider;
    Files files({shareRoot});
    Menu menu(provider, files);
    NautilusMenuItem* share = menu.item("Create iconik share link\u2026");
    ASSERT_NE(share, nullptr);
    // The mount point gets the submenu, but activating this command logs a critical instead of
    // starting the handler.
    nautilus_menu_item_activate(share);

    ASSERT_EQ(moduleLog.size(), 1u);
    // The mask keeps only the level bits and drops flags such as fatal.
    EXPECT_EQ(moduleLog[0].level & G_LOG_LEVEL_MASK, G_LOG_LEVEL_CRITICAL);
    EXPECT_EQ(moduleLog[0].message, "Invalid iconik selection");
    EXPECT_EQ(moduleLog[0].category, "Menu");
    // Waits one second so a handler started by mistake would have time to write its record.
    spinUntil([] { return false; }, 1);
    EXPECT_FALSE(fs::exists(recordFile));
    moduleLog.clear();
}

TEST(FinderModule, CopyAfterTheShareWentAwayIsLogged) {
    // Saved to restore the fixture afterwards.
    const std::string table = readFile(std::getenv("PELK_TEST_MOUNTINFO"));
    moduleLog.clear();
    Provider provider;
    Files files({inShare("a.mov").c_str()});
    Menu menu(provider, files);
    NautilusMenuItem* copy = menu.item("Copy Pelk Link");
    ASSERT_NE(copy, nullptr);

    // The share disappears between building the menu and activating it, so the copy must recheck
    // the mount table. The table is restored right after.
    rewriteMountTable(mountLine("/", "ext4", "/dev/vda1"));
    nautilus_menu_item_activate(copy);
    rewriteMountTable(table);

    ASSERT_EQ(moduleLog.size(), 1u);
    EXPECT_EQ(moduleLog[0].message, "Unable to create a link for the selection");
    moduleLog.clear();
}

TEST(FinderModule, WatchedFoldersFollowTheMountTable) {
    const std::string table = readFile(std::getenv("PELK_TEST_MOUNTINFO"));
    // Both monitors are shared instances. The references taken here are dropped at the end.
    GUnixMountMonitor* monitor = g_unix_mount_monitor_get();
    GVolumeMonitor* volumes = g_volume_monitor_get();
    {
        Provider provider;
        EXPECT_EQ(provider.watchedFolders(), (std::vector<std::string>{"file:///srv/pelk-test/PELK-NAS-1/"}));

        rewriteMountTable(mountLine("/", "ext4", "/dev/vda1"));
        // The signal is emitted by hand rather than waiting for the monitor to notice the
        // rewritten file.
        g_signal_emit_by_name(monitor, "mounts-changed");
        EXPECT_EQ(provider.watchedFolders(), std::vector<std::string>{});

        // Mounted again under another name.
        rewriteMountTable(mountLine("/srv/pelk-test/PELK-NAS-1-1", "cifs", "//pelk-nas/PELK-NAS-1"));
        g_signal_emit_by_name(monitor, "mounts-changed");
        EXPECT_EQ(provider.watchedFolders(),
                  (std::vector<std::string>{"file:///srv/pelk-test/PELK-NAS-1-1/"}));

        // GVFS mounts leave the kernel table alone and are announced by the volume monitor.
        rewriteMountTable(table);
        // A null mount is enough: the provider rereads the kernel table on volume-monitor signals
        // too.
        g_signal_emit_by_name(volumes, "mount-added", nullptr);
        EXPECT_EQ(provider.watchedFolders(), (std::vector<std::string>{"file:///srv/pelk-test/PELK-NAS-1/"}));
        rewriteMountTable(mountLine("/", "ext4", "/dev/vda1"));
        g_signal_emit_by_name(volumes, "mount-removed", nullptr);
        EXPECT_EQ(provider.watchedFolders(), std::vector<std::string>{});
    }
    // The provider is gone: its handlers went with it (a stale one would touch freed memory).
    g_signal_emit_by_name(monitor, "mounts-changed");
    g_signal_emit_by_name(volumes, "mount-added", nullptr);
    // Restored only after the signals, so any stale handler would still see a changed table.
    rewriteMountTable(table);
    g_object_unref(volumes);
    g_object_unref(monitor);
}

TEST(FinderModule, ShutdownStopsFollowingMounts) {
    Provider provider;
    const auto before = provider.watchedFolders();
    // After the module's shutdown, mount signals no longer update existing providers, so the list
    // stays as before. Later tests in the file would run with the module shut down.
    module.shutdown();
    const std::string table = readFile(std::getenv("PELK_TEST_MOUNTINFO"));
    rewriteMountTable(mountLine("/", "ext4", "/dev/vda1"));
    GUnixMountMonitor* monitor = g_unix_mount_monitor_get();
    g_signal_emit_by_name(monitor, "mounts-changed");
    g_object_unref(monitor);
    EXPECT_EQ(provider.watchedFolders(), before);
    rewriteMountTable(table);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own flags. Without the fixture path nothing runs and
    // the status is 2.
    if (!std::getenv("PELK_TEST_MOUNTINFO")) {
        std::fprintf(stderr, "run through run-in-namespace.sh: the test needs a fixture mount table\n");
        return 2;
    }

    char dirTemplate[] = "/tmp/pelk-finder-module-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique name.
    workDir = mkdtemp(dirTemplate);
    recordFile = workDir / "opened-urls";
    launchFile = workDir / "launch-environment";
    // Only writes files, so it may come before the environment below is set.
    installHandler();
    // Before GLib reads any of it: a private handler database, no GVFS, no accessibility bus.
    setenv("XDG_DATA_HOME", (workDir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (workDir / "config").c_str(), 1);
    setenv("GIO_USE_VFS", "local", 1);
    setenv("GIO_USE_VOLUME_MONITOR", "unix", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GTK_A11Y", "none", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // Installed before GTK and the module start, so their records are captured from the first.
    g_log_set_writer_func(captureLog, nullptr, nullptr);

    std::string display;
    // The tests need their own X server for the clipboard and the startup ids.
    if (!startXvfb(display)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    setenv("DISPLAY", display.c_str(), 1);
    // Runs after DISPLAY is set, so GTK connects to this Xvfb.
    gtk_init();

    const std::string loadError = pelk::test::loadModule(PELK_FINDER_MODULE, module);
    if (!loadError.empty()) {
        std::fprintf(stderr, "%s\n", loadError.c_str());
        return 2;
    }

    // Afterwards Xvfb is stopped and reaped and the work directory is removed, whatever the
    // status.
    int status = RUN_ALL_TESTS();

    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    fs::remove_all(workDir);
    return status;
}
