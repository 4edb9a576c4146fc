// The mount table reader takes any text and any GVFS folder names without failing.
#include "core/link/NAS.h"
#include "core/platform/MountTable.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto names = [&](const std::string&) { return std::vector<std::string>{text, "smb-share:" + text}; };
    auto mounts = pelk::NAS::approvedMounts(pelk::MountTable::smbMounts(text, names));
    return mounts.size() > size ? 1 : 0;
}
