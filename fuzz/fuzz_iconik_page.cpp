// Any answer text as a page of a listing: the streaming decoder agrees with the parsed tree, and a
// next page, when one is taken, lies on the origin and on the listing's own path.
#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikFilePageDecoder.h"
#include "core/iconik/IconikListing.h"
#include "core/iconik/IconikPage.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Page = pelk::IconikPage<pelk::IconikFile>;

std::optional<Page> reference(const std::string& text) {
    try {
        return Page::fromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (pelk::IconikFilePageDecoder::decode(text) != reference(text)) std::abort();

    // The text also as a next_url, carried by the first page.
    static const pelk::IconikEndpoints endpoints("https://iconik.test");
    pelk::IconikListing listing(endpoints, endpoints.assetFiles("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    Page page;
    page.next_url = text;
    listing.next();
    try {
        listing.receive(page);
        auto next = listing.next();
        if (text.empty() != !next) std::abort();
        if (next) {
            const pelk::UrlComponents& c = next->components();
            if (c.scheme != "https" || c.host != "iconik.test" || c.port || c.user || c.password ||
                c.fragment || c.path != listing.path()) {
                std::abort();
            }
        }
    } catch (const pelk::IconikFailure&) {
    }
    return 0;
}
