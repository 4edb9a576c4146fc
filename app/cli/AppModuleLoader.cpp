/*
 * Finds the application's shared module by trying a fixed list of paths in order, then runs an
 * exported entry function from the first file that exists. The two public entry points differ only
 * in the symbol they look up. Paths beside the executable come first, then the build's installed
 * module folder. The first existing file decides the outcome: if it fails to load or lacks the
 * symbol, the result is status 1 and later candidates are not tried. No existing file at all is
 * reported as a missing module.
 */
#include "app/cli/AppModuleLoader.h"

#include "app/cli/WriteLine.h"
#include "app/module/AppModuleEntry.h"
#include "core/CoreTexts.h"
#include "pelk/BuildConfig.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pelk::AppModuleLoader {
namespace {

// Returns the directory part of the running executable's path. readlink writes no terminating NUL,
// so the string is cut to the returned length first; for "/opt/p/bin/pelk" the result is
// "/opt/p/bin".
std::string executableDirectory() {
    std::string path(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // A path that fills the buffer may be cut short: fall back to the installed module folder.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// The order is the search order: beside the executable, then two folders relative to it, then the
// absolute installed folder, which is tried even when the executable's own path is unknown.
std::vector<std::string> candidates() {
    std::vector<std::string> paths;
    std::string dir = executableDirectory();
    if (!dir.empty()) {
        paths.push_back(dir + "/" PELK_APP_MODULE_FILE);
        paths.push_back(dir + "/../" + build::appModuleRelativeDir + "/" PELK_APP_MODULE_FILE);
        paths.push_back(dir + "/../lib/pelklink/" PELK_APP_MODULE_FILE);
    }
    paths.push_back(std::string(build::appModuleDir) + "/" PELK_APP_MODULE_FILE);
    return paths;
}

int run(const char* symbol, int argc, char** argv) {
    std::string errors;
    for (const auto& path : candidates()) {
        // A candidate that does not exist is skipped silently; only an existing file can end the
        // search with an error.
        if (access(path.c_str(), F_OK) != 0) continue;
        // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here with
        // dlerror's reason rather than in the middle of a run.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = dlerror();
            writeLine(stderr, texts::moduleNotLoaded(reason ? reason : ""));
            return 1;
        }
        auto entry = reinterpret_cast<PelkApplicationMain>(dlsym(module, symbol));
        if (!entry) {
            writeLine(stderr, texts::moduleBroken(path));
            return 1;
        }
        // The module stays loaded until the process ends: Qt keeps static state in it.
        return entry(argc, argv);
    }
    writeLine(stderr, texts::moduleMissing(PELK_APP_MODULE_FILE));
    return 1;
}

}  // namespace

int runApplication(int argc, char** argv) {
    return run(PELK_APP_ENTRY_SYMBOL, argc, argv);
}

int runIconikCheck(int argc, char** argv) {
    return run(PELK_ICONIK_CHECK_SYMBOL, argc, argv);
}

}  // namespace pelk::AppModuleLoader
