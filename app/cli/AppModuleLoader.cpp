#include "app/cli/AppModuleLoader.h"

#include "app/module/AppModuleEntry.h"
#include "pelk/BuildConfig.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pelk::AppModuleLoader {
namespace {

std::string executableDirectory() {
    std::string path(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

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
        if (access(path.c_str(), F_OK) != 0) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "Pelk Link could not load its application module: %s\n", dlerror());
            return 1;
        }
        auto entry = reinterpret_cast<PelkApplicationMain>(dlsym(module, symbol));
        if (!entry) {
            std::fprintf(stderr, "Pelk Link’s application module %s is broken: it has no entry point.\n",
                         path.c_str());
            return 1;
        }
        // The module stays loaded until the process ends: Qt keeps static state in it.
        return entry(argc, argv);
    }
    std::fprintf(stderr, "Pelk Link could not find its application module (%s). Reinstall Pelk Link.\n",
                 PELK_APP_MODULE_FILE);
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
