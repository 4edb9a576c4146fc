#include "core/link/PelkLink.h"

#include "core/link/AsciiText.h"
#include "core/link/LinkError.h"
#include "core/link/NASIdentity.h"
#include "core/link/RelativePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace pelk {
namespace {

using Code = LinkError::Code;

UrlComponents linkComponents(const std::string& relativePath) {
    UrlComponents c;
    c.scheme = std::string(PelkLink::scheme);
    c.host = std::string(PelkLink::host);
    c.queryItems = std::vector<QueryItem>{
        {"v", std::string(PelkLink::version)},
        {"server", std::string(NASIdentity::host)},
        {"share", std::string(NASIdentity::shareName)},
        {"path", relativePath},
    };
    return c;
}

}  // namespace

PelkLink::PelkLink(std::string relativePath) {
    relativePath::validate(relativePath);
    // The whole link text is measured, not just the path, so a path within maxRelativePathBytes
    // can still be refused here.
    if (linkComponents(relativePath).string().size() > maxLinkBytes) throw LinkError(Code::tooLong);
    relativePath_ = std::move(relativePath);
}

// Goes through the URL's text, so a Url gets exactly the checks of fromString.
PelkLink::PelkLink(const Url& url) : PelkLink(fromString(url.string())) {}

PelkLink PelkLink::fromString(std::string_view text) {
    // The size is checked before parsing, so oversized text never reaches the URL parser.
    if (text.size() > maxLinkBytes) throw LinkError(Code::tooLong);
    auto parsed = UrlComponents::parse(text);
    if (!parsed) throw LinkError(Code::invalidLink);
    const UrlComponents& c = *parsed;

    // The scheme is compared case-insensitively, while the host must match exactly.
    if (!c.scheme || ascii::lower(*c.scheme) != scheme) throw LinkError(Code::invalidLink);
    if (!c.host || *c.host != host) throw LinkError(Code::invalidLink);
    if (c.user || c.password || c.port) throw LinkError(Code::invalidLink);
    if (!c.path.empty() || c.fragment) throw LinkError(Code::invalidLink);
    // Exactly four items, and with the name and duplicate checks below, each of v, server, share
    // and path appears once.
    if (!c.queryItems || c.queryItems->size() != 4) throw LinkError(Code::invalidLink);

    static constexpr std::array<std::string_view, 4> names = {"v", "server", "share", "path"};
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& item : *c.queryItems) {
        if (std::find(names.begin(), names.end(), item.name) == names.end())
            throw LinkError(Code::invalidLink);
        // An item without a value is refused; an empty value is kept, since an empty path means
        // the share root.
        if (!item.value) throw LinkError(Code::invalidLink);
        if (!values.emplace(item.name, *item.value).second) throw LinkError(Code::invalidLink);
    }

    // The version is tested before the identity, so a link of another version reports
    // unsupportedVersion even when its server differs too.
    if (values["v"] != version) throw LinkError(Code::unsupportedVersion);
    if (values["server"] != NASIdentity::host || values["share"] != NASIdentity::shareName) {
        throw LinkError(Code::unapprovedShare);
    }
    return PelkLink(values["path"]);
}

Url PelkLink::url() const {
    return Url::fromComponents(linkComponents(relativePath_));
}

std::string PelkLink::displayName() const {
    std::string_view path = relativePath_;
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    // With trailing slashes trimmed above, an empty path is the root, shown under the share's
    // name.
    if (path.empty()) return std::string(NASIdentity::shareName);
    auto slash = path.rfind('/');
    // The last component is shown, so "Projects/Edit/cut.mov" gives "cut.mov".
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace pelk
