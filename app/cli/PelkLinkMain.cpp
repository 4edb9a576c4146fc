#include "app/cli/PelkLinkMain.h"

#include "app/cli/AppModuleLoader.h"
#include "app/cli/LaunchMarker.h"
#include "app/cli/WriteLine.h"
#include "core/CoreTexts.h"
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "core/link/SharePath.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace pelk::PelkLinkMain {
namespace {

int fail(const LinkError& error) {
    writeLine(stderr, error.errorDescription());
    return 1;
}

int createLink(const char* file) {
    try {
        PelkLink link = NAS::link(Url::fromFilePath(file), NAS::mounts());
        writeLine(stdout, link.url().string());
        return 0;
    } catch (const LinkError& error) {
        return fail(error);
    } catch (const std::filesystem::filesystem_error& error) {
        // Only a relative path reads the current folder, which may have been deleted under us.
        writeLine(stderr, texts::currentFolderUnreadable(error.code().message()));
        return 1;
    }
}

int resolveLink(const char* text) {
    try {
        PelkLink link = PelkLink::fromString(text);
        Url target = NAS::target(link, NAS::mounts());
        writeLine(stdout, *target.filePath());
        return 0;
    } catch (const LinkError& error) {
        return fail(error);
    }
}

int listMounts() {
    for (const auto& mount : NAS::mounts())
        writeLine(stdout, SharePath::standardized(*mount.root.filePath()));
    return 0;
}

int commandLine(int argc, char** argv) {
    std::string_view option = argv[1];
    if (option == "--iconik-check" && argc == 4) return AppModuleLoader::runIconikCheck(argc, argv);
    if (option == "--link" && argc == 3) return createLink(argv[2]);
    if (option == "--resolve" && argc == 3) return resolveLink(argv[2]);
    if (option == "--mounts") return listMounts();
    std::fwrite(texts::usage.data(), 1, texts::usage.size(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The desktop entry starts us with URLs to open; they are never read as options.
    if (argc < 2 || LaunchMarker::opensURLs(std::getenv(LaunchMarker::name)))
        return AppModuleLoader::runApplication(argc, argv);
    // No flow ends in an uncaught exception: anything unforeseen is a failure with its description.
    try {
        return commandLine(argc, argv);
    } catch (const std::exception& error) {
        writeLine(stderr, texts::couldNotFinish(error.what()));
        return 1;
    }
}

}  // namespace pelk::PelkLinkMain
