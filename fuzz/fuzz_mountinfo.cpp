// The mount table reader takes any text and any GVFS folder names without failing, and agrees with
// the full parser on which lines it reads.
#include "core/link/NAS.h"
#include "core/platform/MountTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto names = [&](const std::string&) { return std::vector<std::string>{text, "smb-share:" + text}; };
    auto smb = pelk::MountTable::smbMounts(text, names);
    auto entries = pelk::MountTable::parse(text);
    std::size_t kernel = 0;
    for (const auto& entry : entries) kernel += entry.fsType == "cifs" || entry.fsType == "smb3";
    // Each kernel SMB line gives one mount, each GVFS line at most the two names. (The kernel never
    // escapes a letter of a type name; a fuzzed "cif\163" is no cifs line for the reader.)
    if (smb.size() > 2 * entries.size()) std::abort();
    if (text.find('\\') == std::string::npos && smb.size() < kernel) std::abort();
    for (const auto& mount : pelk::NAS::approvedMounts(smb)) {
        if (!mount.root.filePath() || mount.source.rfind("//", 0) != 0) std::abort();
    }
    if (auto source = pelk::MountTable::gvfsSource(text)) {
        if (source->rfind("//", 0) != 0) std::abort();
    }
    return 0;
}
