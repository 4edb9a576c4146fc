// The mount table reader takes any text and any GVFS folder names without failing, and its fast
// path keeps exactly the kernel mounts that the full parser and approval keep.
#include "core/link/NAS.h"
#include "core/link/PercentEncoding.h"
#include "core/platform/MountTable.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::vector<std::string> roots(const std::vector<pelk::ShareMount>& mounts) {
    std::vector<std::string> out;
    for (const auto& mount : mounts) out.push_back(*mount.root.filePath() + " " + mount.source);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto names = [&](const std::string&) { return std::vector<std::string>{text, "smb-share:" + text}; };
    auto entries = pelk::MountTable::parse(text);
    auto smb = pelk::MountTable::smbMounts(text, names);
    // Each line gives one mount at most, or the two names of a GVFS folder.
    if (smb.size() > 2 * entries.size()) std::abort();
    for (const auto& mount : pelk::NAS::approvedMounts(smb)) {
        if (!mount.root.filePath() || mount.source.rfind("//", 0) != 0) std::abort();
    }

    // The reference: every cifs and smb3 entry at an absolute mount point as a mount, its root
    // appended to its source, and every bind mount of a GVFS share folder, approved. (The kernel never
    // escapes a letter of a type name; a fuzzed "cif\163" is no cifs line.)
    if (text.find('\\') == std::string::npos) {
        std::vector<pelk::ShareMount> reference;
        for (const auto& entry : entries) {
            if (entry.mountPoint.empty() || entry.mountPoint.front() != '/') continue;
            std::optional<std::string> source;
            if (entry.fsType == "cifs" || entry.fsType == "smb3") {
                source = entry.source + (entry.root == "/" ? "" : entry.root);
            } else if (entry.fsType == "fuse.gvfsd-fuse" && entry.root != "/" && !entry.root.empty()) {
                std::string_view rest = std::string_view(entry.root).substr(1);
                std::size_t slash = rest.find('/');
                source = pelk::MountTable::gvfsSource(rest.substr(0, slash));
                if (source && slash != std::string_view::npos)
                    *source += pelk::percent::encode(rest.substr(slash), pelk::percent::Part::path);
            }
            if (source) reference.emplace_back(pelk::Url::fromFilePath(entry.mountPoint, true), *source);
        }
        auto none = [](const std::string&) { return std::vector<std::string>{}; };
        if (roots(pelk::NAS::approvedMounts(reference)) !=
            roots(pelk::NAS::approvedMounts(pelk::MountTable::smbMounts(text, none))))
            std::abort();
    }
    if (auto source = pelk::MountTable::gvfsSource(text)) {
        if (source->rfind("//", 0) != 0) std::abort();
    }
    return 0;
}
