#include "core/iconik/IconikAction.h"

#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"
#include "core/link/UrlComponents.h"

#include <map>

namespace pelk {
namespace {

using Code = LinkError::Code;

// The only three query item names an action URL may carry.
bool isItemName(std::string_view name) {
    return name == "v" || name == "action" || name == "path";
}

}  // namespace

std::string_view IconikAction::rawValue(Kind kind) {
    switch (kind) {
        case Kind::open:
            return "open";
        case Kind::copy:
            return "copy";
        case Kind::share:
            return "share";
    }
    // Reached only for a value outside the three enumerators; the empty view it gives matches none
    // of the kinds in kindFromRawValue.
    return {};
}

std::optional<IconikAction::Kind> IconikAction::kindFromRawValue(std::string_view raw) {
    for (Kind kind : {Kind::open, Kind::copy, Kind::share}) {
        if (raw == rawValue(kind)) return kind;
    }
    return std::nullopt;
}

IconikAction::IconikAction(Kind kind, std::string path) : kind_(kind) {
    // A link's own checks, its encoded-length limit included: an action path is then always short
    // enough for its action URL to decode.
    PelkLink verdict(path);
    // Checked after the link's own rules, because an action also requires a non-empty path.
    if (path.empty()) throw LinkError(Code::invalidPath);
    path_ = std::move(path);
}

// Delegates to fromString on the URL's text, so both ways in go through the same checks.
IconikAction::IconikAction(const Url& url) : IconikAction(fromString(url.string())) {}

IconikAction IconikAction::fromString(std::string_view text) {
    // The limit comes before parsing, so oversized text never reaches the parser.
    if (text.size() > maxUrlBytes) throw LinkError(Code::invalidLink);
    auto parsed = UrlComponents::parse(text);
    if (!parsed) throw LinkError(Code::invalidLink);
    const UrlComponents& c = *parsed;

    if (!c.scheme || *c.scheme != scheme) throw LinkError(Code::invalidLink);
    if (!c.host || *c.host != host) throw LinkError(Code::invalidLink);
    if (!c.path.empty()) throw LinkError(Code::invalidLink);
    if (c.user || c.password || c.port || c.fragment) throw LinkError(Code::invalidLink);
    // Exactly three items; with the name and duplicate checks below, v, action and path then each
    // appear exactly once. For example, "v=1&v=1&path=x" passes this count but fails on the
    // repeated v.
    if (!c.queryItems || c.queryItems->size() != 3) throw LinkError(Code::invalidLink);

    std::map<std::string, std::string, std::less<>> values;
    for (const auto& item : *c.queryItems) {
        if (!isItemName(item.name) || !item.value) throw LinkError(Code::invalidLink);
        // emplace returns false when the name is already in the map, which rejects a repeated
        // item.
        if (!values.emplace(item.name, *item.value).second) throw LinkError(Code::invalidLink);
    }

    // All three keys are present by now, so operator[] only reads and inserts nothing.
    if (values["v"] != version) throw LinkError(Code::invalidLink);
    auto kind = kindFromRawValue(values["action"]);
    if (!kind) throw LinkError(Code::invalidLink);
    // The path is passed through the constructor, so a decoded path gets the same checks as one
    // given directly.
    return IconikAction(*kind, values["path"]);
}

Url IconikAction::url() const {
    UrlComponents c;
    c.scheme = std::string(scheme);
    c.host = std::string(host);
    c.queryItems = std::vector<QueryItem>{
        {"v", std::string(version)},
        {"action", std::string(rawValue(kind_))},
        {"path", path_},
    };
    return Url::fromComponents(c);
}

}  // namespace pelk
