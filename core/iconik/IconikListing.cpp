/*
 * Runs a paginated listing as a state machine. next() moves the pending URL into requested_.
 * receive() consumes that page, appends its files and sets the next pending URL from next_url.
 * takeFiles() hands over the files once neither URL is set. seen_ bounds and de-duplicates the
 * requested URLs. accepted() resolves next_url against the page that carried it and keeps it only
 * when it has the same origin and path. Calls must alternate next() then receive(), and any fault
 * leaves the listing failed.
 */
#include "core/iconik/IconikListing.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikFilePageDecoder.h"
#include "core/iconik/IconikStatusMessage.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include <stdexcept>

namespace pelk {
namespace {

// RFC 3986 resolution of `reference` against `base`; nullopt when either does not parse.
std::optional<Url> resolve(const Url& base, std::string_view reference) {
    // An oversized next_url is refused before Boost parses it.
    if (reference.size() > UrlComponents::maxParseBytes) return std::nullopt;
    auto ref = boost::urls::parse_uri_reference(boost::urls::string_view(reference.data(), reference.size()));
    auto from = boost::urls::parse_uri(boost::urls::string_view(base.string().data(), base.string().size()));
    if (!ref || !from) return std::nullopt;
    boost::urls::url resolved;
    if (!boost::urls::resolve(*from, *ref, resolved)) return std::nullopt;
    auto text = resolved.buffer();
    // Parsed again into a Url, so that the result passes the same parser as every other URL here.
    return Url::parse(std::string_view(text.data(), text.size()));
}

}  // namespace

IconikListing::IconikListing(const IconikEndpoints& endpoints, Url first)
    : origin_(endpoints.origin()), path_(first.components().path), pending_(std::move(first)) {}

std::optional<Url> IconikListing::next() {
    if (failed_) throw std::logic_error("the listing has failed");
    if (requested_) throw std::logic_error("the requested page has not been received");
    if (!pending_) return std::nullopt;
    // Example: the 101st call fails because seen_ already holds 100 URLs; a next_url equal to an
    // earlier page's URL fails the insert.
    if (seen_.size() >= maxPages || !seen_.insert(pending_->string()).second) fail(texts::tooManyPages);
    requested_ = std::move(pending_);
    pending_.reset();
    return requested_;
}

void IconikListing::receive(std::string_view body) {
    auto page = IconikFilePageDecoder::decode(body);
    if (!page) {
        // Marked failed so that neither next() nor takeFiles() can continue after an unreadable
        // page.
        failed_ = true;
        throw IconikFailure(IconikStatusMessage::unreadable("GET"));
    }
    receive(std::move(*page));
}

void IconikListing::receive(IconikPage<IconikFile> page) {
    if (failed_) throw std::logic_error("the listing has failed");
    if (!requested_) throw std::logic_error("no page was requested");
    Url base = std::move(*requested_);
    requested_.reset();

    // Files are appended before next_url is checked; if a later check fails, takeFiles() throws,
    // so these files are never handed out.
    files_.insert(files_.end(), std::make_move_iterator(page.objects.begin()),
                  std::make_move_iterator(page.objects.end()));

    // An empty next_url counts as none, so the listing ends with this page.
    if (page.next_url && !page.next_url->empty()) {
        pending_ = accepted(base, *page.next_url);
        if (!pending_) fail(texts::unexpectedPageURL);
        return;
    }
    // More records than announced are harmless; fewer mean pages went missing.
    if (page.total && *page.total > 0 && files_.size() < static_cast<std::uint64_t>(*page.total)) {
        fail(texts::incompleteFiles);
    }
}

std::vector<IconikFile> IconikListing::takeFiles() {
    if (failed_ || pending_ || requested_) throw std::logic_error("the listing is not complete");
    return std::move(files_);
}

std::optional<Url> IconikListing::accepted(const Url& base, std::string_view nextURL) const {
    // Relative to the page that carried it, so that a bare query keeps the listing's path.
    auto url = resolve(base, nextURL);
    if (!url) return std::nullopt;
    const UrlComponents& c = url->components();
    if (c.scheme != origin_.scheme || c.host != origin_.host || c.port != origin_.port) return std::nullopt;
    if (c.user || c.password || c.fragment) return std::nullopt;
    // Decoded, so that an escaped "." or "/" cannot lead elsewhere once the server decodes it.
    if (c.path != path_) return std::nullopt;
    return url;
}

void IconikListing::fail(const char* message) {
    // With both URLs cleared there is nothing left to fetch, and failed_ makes every later call
    // throw.
    failed_ = true;
    pending_.reset();
    requested_.reset();
    throw IconikFailure(message);
}

}  // namespace pelk
