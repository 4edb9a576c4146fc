#include "app/cli/PelkLinkMain.h"

#include "app/cli/AppModuleLoader.h"
#include "core/link/LinkError.h"
#include "core/link/NAS.h"
#include "core/link/SharePath.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace pelk::PelkLinkMain {
namespace {

constexpr std::string_view usage = "Usage: PelkLink [--link FILE | --resolve URL | --mounts]\n";

void writeLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return AppModuleLoader::runApplication(argc, argv);
    std::string_view option = argv[1];
    if (option == "--iconik-check" && argc == 4) return AppModuleLoader::runIconikCheck(argc, argv);
    if (option == "--link" && argc == 3) return createLink(argv[2]);
    if (option == "--resolve" && argc == 3) return resolveLink(argv[2]);
    if (option == "--mounts") return listMounts();
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
}

}  // namespace pelk::PelkLinkMain
