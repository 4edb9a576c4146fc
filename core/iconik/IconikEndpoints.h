#pragma once

#include "core/link/Url.h"
#include "core/link/UrlComponents.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelk {

// Every REST URL of iconik, built from one origin: "https://" and the iconik host of this build, or,
// for tests, any "scheme://host[:port]" handed in. Identifiers are made canonical before they reach
// a URL, so a bad one is refused before any traffic.
class IconikEndpoints {
  public:
    static constexpr std::string_view perPage = "100";

    // The build's iconik web origin.
    IconikEndpoints();
    // std::invalid_argument unless the text is exactly a scheme, a host and an optional port.
    explicit IconikEndpoints(std::string_view origin);

    // Scheme, host and port of the origin; everything else absent.
    const UrlComponents& origin() const { return origin_; }

    // The lower-case standard text of a UUID given in either case; IconikFailure otherwise.
    static std::string identifier(std::string_view text);

    // The origin with this (unencoded) path and, when there are any, these query items. Values are
    // percent-encoded so that "+", "&" and "=" arrive as themselves. LinkError invalidLink when the
    // result is no URL.
    Url endpoint(std::string_view path, const std::vector<QueryItem>& query = {}) const;

    // GET: one asset.
    Url asset(std::string_view assetID) const;
    // GET, paginated: the files of an asset.
    Url assetFiles(std::string_view assetID) const;
    // GET, paginated: the files a storage lists under a server path.
    Url storageFiles(std::string_view storageID, std::string_view serverPath) const;
    // POST: a new external share link of an asset.
    Url shareURL(std::string_view assetID) const;

  private:
    UrlComponents origin_;
};

}  // namespace pelk
