#pragma once

#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikPage.h"
#include "core/link/Url.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pelk {

// The walk through a paginated file listing, without the network: it says which URL to fetch next
// and judges each page that comes back. At most 100 pages, none twice; a page's next_url must stay
// on the origin and on the listing's own path. Any fault fails the whole listing (IconikFailure):
// there is never a partial result.
//
//     IconikListing listing(endpoints, endpoints.assetFiles(id));
//     while (auto url = listing.next()) listing.receive(get(*url));
//     return listing.takeFiles();
class IconikListing {
  public:
    static constexpr std::size_t maxPages = 100;

    IconikListing(const IconikEndpoints& endpoints, Url first);

    // The URL of the page to fetch, or nullopt once the listing is complete. Throws IconikFailure
    // when that page would be the 101st or was fetched before.
    std::optional<Url> next();

    // The body of a 2xx answer to the URL next() gave; it is decoded first (IconikFailure with the
    // unreadable-answer message of a read when it is not a page of files).
    void receive(std::string_view body);
    void receive(IconikPage<IconikFile> page);

    // The files of all pages in page order; only once the listing is complete (std::logic_error
    // otherwise).
    std::vector<IconikFile> takeFiles();

    // The path every page of this listing has, decoded.
    const std::string& path() const { return path_; }

  private:
    // The absolute URL of a next_url carried by the page at `base`, when it is acceptable.
    std::optional<Url> accepted(const Url& base, std::string_view nextURL) const;
    [[noreturn]] void fail(const char* message);

    UrlComponents origin_;
    std::string path_;
    std::optional<Url> pending_;
    std::optional<Url> requested_;
    std::unordered_set<std::string> seen_;
    std::vector<IconikFile> files_;
    bool failed_ = false;
};

}  // namespace pelk
