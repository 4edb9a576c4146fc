/*
 * Builds iconik REST URLs from one checked origin. The constructor keeps only the scheme, host and
 * port. identifier() makes UUIDs canonical, and endpoint() joins the origin with a path and an
 * optional query, then parses the text back into a Url. Each resource method passes its
 * identifiers through identifier() before calling endpoint(), so a malformed ID throws
 * IconikFailure before any URL is built.
 */
#include "core/iconik/IconikEndpoints.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/UuidText.h"
#include "core/link/AsciiText.h"
#include "core/link/LinkError.h"

#include <stdexcept>

namespace pelk {

// Delegates so that the build's origin goes through the same checks as an origin handed in by a
// test.
IconikEndpoints::IconikEndpoints() : IconikEndpoints(IconikOAuth::webOrigin()) {}

IconikEndpoints::IconikEndpoints(std::string_view origin) {
    auto parsed = UrlComponents::parse(origin);
    if (!parsed || !parsed->scheme || !parsed->host || parsed->host->empty() || parsed->user ||
        !parsed->path.empty() || parsed->queryItems || parsed->fragment) {
        throw std::invalid_argument("iconik origin must be scheme://host[:port]");
    }
    // Only these three parts are copied, so origin_ carries no path, query or fragment for
    // endpoint() to inherit.
    origin_.scheme = parsed->scheme;
    origin_.host = parsed->host;
    origin_.port = parsed->port;
}

std::string IconikEndpoints::identifier(std::string_view text) {
    if (!uuidText::isValid(text)) throw IconikFailure(texts::invalidIdentifier);
    // Validation accepts either case; lowering it means two spellings of one UUID give the same
    // URL text.
    return ascii::lower(text);
}

Url IconikEndpoints::endpoint(std::string_view path, const std::vector<QueryItem>& query) const {
    UrlComponents c = origin_;
    c.path = std::string(path);
    // An empty vector leaves queryItems unset, so the URL ends without a "?".
    if (!query.empty()) c.queryItems = query;
    // Parsing the built text back is what proves it is a URL (and within the parser's size cap).
    auto url = Url::parse(c.string());
    if (!url) throw LinkError(LinkError::Code::invalidLink);
    return *url;
}

Url IconikEndpoints::asset(std::string_view assetID) const {
    return endpoint("/API/assets/v1/assets/" + identifier(assetID) + "/");
}

Url IconikEndpoints::assetFiles(std::string_view assetID) const {
    return endpoint("/API/files/v1/assets/" + identifier(assetID) + "/files/",
                    {{"per_page", std::string(perPage)}});
}

Url IconikEndpoints::storageFiles(std::string_view storageID, std::string_view serverPath) const {
    return endpoint("/API/files/v1/storages/" + identifier(storageID) + "/files/",
                    {{"path", std::string(serverPath)}, {"per_page", std::string(perPage)}});
}

Url IconikEndpoints::shareURL(std::string_view assetID) const {
    return endpoint("/API/assets/v1/assets/" + identifier(assetID) + "/shares/url/");
}

}  // namespace pelk
