// Chooses one command of the Pelk Link submenu on one file, with the extension loaded as GNOME Files
// loads it: what a right-click in Files and a click on the command do. The extension hands its
// iconik actions to the session through GIO; this program keeps serving its main context until its
// standard input closes (or its parent goes), so that a launch through D-Bus activation completes.
// Usage: files_menu_click MODULE FILE LABEL (under run-in-namespace.sh, for the share's mount table).
// Exit status 2: the module or the command is missing; 3: the extension logged an error.
#include "pelk/BuildConfig.h"
#include "tests/finder-module/ExtensionMenu.h"
#include "tests/finder-module/LoadedModule.h"
#include "tests/finder-module/ModuleLog.h"
#include "tests/finder-module/TestFileInfo.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <nautilus-extension.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string logDomain = std::string(pelk::build::appId) + ".finder";

// The extension reports a refused command in the log; that ends the program.
GLogWriterOutput failOnModuleLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    const pelk::test::LogEntryFields entry = pelk::test::logEntryFields(fields, count);
    if (entry.domain != logDomain) return g_log_writer_default(level, fields, count, data);
    std::fprintf(stderr, "the extension logged: %s\n", entry.message.c_str());
    std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: files_menu_click MODULE FILE LABEL\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    g_log_set_writer_func(failOnModuleLog, nullptr, nullptr);
    if (!gtk_init_check()) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    static pelk::test::LoadedModule module;
    const std::string loadError = pelk::test::loadModule(argv[1], module);
    if (!loadError.empty()) {
        std::fprintf(stderr, "%s\n", loadError.c_str());
        return 2;
    }
    GObject* provider = G_OBJECT(g_object_new(module.provider, nullptr));
    GList* files = g_list_append(nullptr, pelk::test::testFileInfo(argv[2]));
    GList* items = nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(provider), files);
    NautilusMenuItem* chosen = pelk::test::submenuCommand(items, argv[3]);
    if (!chosen) {
        std::fprintf(stderr, "no command \"%s\" for %s\n", argv[3], argv[2]);
        return 2;
    }
    nautilus_menu_item_activate(chosen);
    std::printf("chosen\n");
    std::fflush(stdout);
    // Ends without tearing GTK down: what it keeps for the process's life is no leak of the module's.
    g_unix_fd_add(
        STDIN_FILENO, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](int fd, GIOCondition, gpointer) -> gboolean {
            char buffer[64];
            if (read(fd, buffer, sizeof buffer) <= 0) _exit(0);
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    for (;;) g_main_context_iteration(nullptr, TRUE);
}
