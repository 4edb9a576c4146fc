#include "core/platform/MountTable.h"

#include "core/link/AsciiText.h"
#include "core/link/NASIdentity.h"
#include "core/link/PercentEncoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pelk::MountTable {
namespace {

// The fields of one line that matter, still escaped.
struct RawEntry {
    std::string_view root;
    std::string_view mountPoint;
    std::string_view fsType;
    std::string_view source;
};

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

// The next space-separated field at or after `i`; empty at the end.
std::string_view nextField(std::string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    return text.substr(start, i - start);
}

// The file-system type of a line, found without splitting the rest: the kernel escapes spaces in
// paths, so the first lone "-" field ends the optional fields.
//   id parent major:minor root mount-point options [optional...] - type source super-options
std::string_view typeOf(std::string_view line, std::size_t& separator) {
    // Found by its dash: far rarer in a line than the spaces between fields.
    separator = std::string_view::npos;
    for (std::size_t dash = line.find('-', 1); dash != std::string_view::npos;
         dash = line.find('-', dash + 1)) {
        if (line[dash - 1] == ' ' && dash + 1 < line.size() && line[dash + 1] == ' ') {
            separator = dash - 1;
            break;
        }
    }
    if (separator == std::string_view::npos) return {};
    std::size_t i = separator + 3;
    return nextField(line, i);
}

bool split(std::string_view line, std::size_t separator, RawEntry& out) {
    std::string_view head = line.substr(0, separator);
    std::size_t i = 0;
    std::string_view fields[6];
    for (auto& field : fields) {
        field = nextField(head, i);
        if (field.empty()) return false;
    }
    i = separator + 3;
    out.fsType = nextField(line, i);
    out.source = nextField(line, i);
    if (out.source.empty()) return false;
    out.root = fields[3];
    out.mountPoint = fields[4];
    return true;
}

// Calls `visit(line, separator, type)` for each line with a separator.
template <typename Visit>
void eachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::size_t separator = 0;
        std::string_view type = typeOf(line, separator);
        if (!type.empty()) visit(line, separator, type);
    }
}

std::string directoryPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// Whether a source as the table reports it can name the share: its path (after "//" and the server,
// before any query or fragment) decodes to "/PELK-NAS-1", as approval requires. Approval checks the
// rest; this spares building values for the SMB mounts of other shares, of which a table may hold
// thousands.
bool namesTheShare(std::string_view source) {
    if (source.substr(0, 2) != "//") return false;
    std::size_t slash = source.find_first_of("/?#", 2);
    if (slash == std::string_view::npos || source[slash] != '/') return false;
    std::string_view path = source.substr(slash, source.find_first_of("?#", slash) - slash);
    std::string_view share = NASIdentity::shareName;
    if (path.size() == share.size() + 1 && path.substr(1) == share) return true;
    return path.find('%') != std::string_view::npos && percent::decode(path) == "/" + std::string(share);
}

void addGvfs(const RawEntry& raw, const ListNames& gvfsNames, std::vector<ShareMount>& mounts) {
    std::string mountPoint = unescapeOctal(raw.mountPoint);
    if (mountPoint.empty() || mountPoint.front() != '/') return;
    std::string root = unescapeOctal(raw.root);
    if (root == "/") {
        std::vector<std::string> names = gvfsNames(mountPoint);
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            if (auto source = gvfsSource(name))
                mounts.emplace_back(Url::fromFilePath(directoryPath(mountPoint, name), true),
                                    std::move(*source));
        }
        return;
    }
    // A bind mount of one GVFS share (or of a folder in it): the table names it, no listing needed.
    std::string_view rest = std::string_view(root).substr(1);
    std::size_t slash = rest.find('/');
    auto source = gvfsSource(rest.substr(0, slash));
    if (!source) return;
    if (slash != std::string_view::npos) *source += percent::encode(rest.substr(slash), percent::Part::path);
    mounts.emplace_back(Url::fromFilePath(mountPoint, true), std::move(*source));
}

}  // namespace

std::vector<Entry> parse(std::string_view mountinfo) {
    std::vector<Entry> entries;
    eachLine(mountinfo, [&](std::string_view line, std::size_t separator, std::string_view) {
        RawEntry raw;
        if (!split(line, separator, raw)) return;
        entries.push_back({unescapeOctal(raw.root), unescapeOctal(raw.mountPoint), unescapeOctal(raw.fsType),
                           unescapeOctal(raw.source)});
    });
    return entries;
}

std::vector<ShareMount> smbMounts(std::string_view mountinfo, const ListNames& gvfsNames) {
    std::vector<ShareMount> mounts;
    // The kernel never escapes these type names, so the raw field is compared as it stands.
    eachLine(mountinfo, [&](std::string_view line, std::size_t separator, std::string_view type) {
        bool kernel = type == "cifs" || type == "smb3";
        if (!kernel && type != "fuse.gvfsd-fuse") return;
        RawEntry raw;
        if (!split(line, separator, raw)) return;
        if (!kernel) return addGvfs(raw, gvfsNames, mounts);
        std::string source = unescapeOctal(raw.source);
        if (!namesTheShare(source)) return;
        if (raw.root != "/") source += unescapeOctal(raw.root);
        // The kernel writes absolute mount points; anything else would be taken relative to the
        // current folder.
        std::string mountPoint = unescapeOctal(raw.mountPoint);
        if (mountPoint.empty() || mountPoint.front() != '/') return;
        mounts.emplace_back(Url::fromFilePath(mountPoint, true), std::move(source));
    });
    return mounts;
}

std::optional<std::string> gvfsSource(std::string_view name) {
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
    return source;
}

std::string readTable() {
    int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text(std::size_t(64) << 10, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(text.size() * 2);
        ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            used = 0;
            break;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    close(fd);
    text.resize(used);
    return text;
}

}  // namespace pelk::MountTable
