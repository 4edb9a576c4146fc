#include "core/platform/MountTable.h"

#include "core/link/AsciiText.h"
#include "core/link/NASIdentity.h"
#include "core/link/PercentEncoding.h"

#include <dirent.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace pelk::MountTable {
namespace {

// The kernel writes space, tab, line feed and backslash in paths as three-digit octal escapes.
std::string unescapeOctal(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
            if (isOctal(field[i + 1]) && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
                int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::vector<std::string> listNames(const std::string& directory) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), &closedir);
    if (!dir) return names;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

}  // namespace

std::vector<Entry> parse(std::string_view mountinfo) {
    std::vector<Entry> entries;
    std::size_t start = 0;
    while (start < mountinfo.size()) {
        std::size_t end = mountinfo.find('\n', start);
        if (end == std::string_view::npos) end = mountinfo.size();
        auto fields = splitFields(mountinfo.substr(start, end - start));
        start = end + 1;

        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-") ++separator;
        if (fields.size() < 6 || separator + 2 >= fields.size()) continue;
        entries.push_back({unescapeOctal(fields[4]), unescapeOctal(fields[separator + 1]),
                           unescapeOctal(fields[separator + 2])});
    }
    return entries;
}

std::optional<ShareMount> gvfsShare(const std::string& gvfsRoot, std::string_view name) {
    constexpr std::string_view prefix = "smb-share:";
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;

    std::optional<std::string> server, share, user, port;
    std::string_view rest = name.substr(prefix.size());
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        std::string_view key = pair.substr(0, eq);
        std::string value = percent::decode(pair.substr(eq + 1));
        if (key == "server")
            server = value;
        else if (key == "share")
            share = value;
        else if (key == "user")
            user = value;
        else if (key == "port")
            port = value;
        else if (key != "domain")
            return std::nullopt;
    }
    if (!server || !share || ascii::lower(*share) != ascii::lower(NASIdentity::shareName))
        return std::nullopt;

    // GVFS folds server and share to lower case; the rebuilt source names the share exactly so that
    // the approval rule for kernel mounts applies unchanged.
    std::string source = "//";
    if (user) source += percent::encode(*user, percent::Part::user) + "@";
    source += percent::encode(*server, percent::Part::host);
    if (port) source += ":" + *port;
    source += "/" + std::string(NASIdentity::shareName);

    std::string root = gvfsRoot;
    if (root.empty() || root.back() != '/') root += '/';
    return ShareMount(Url::fromFilePath(root + std::string(name), true), std::move(source));
}

std::vector<ShareMount> readLive() {
    std::ifstream file("/proc/self/mountinfo");
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    return smbMounts(parse(text.str()), listNames);
}

}  // namespace pelk::MountTable
