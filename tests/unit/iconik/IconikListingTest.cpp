/*
 * Tests IconikListing, which walks a paginated file listing from a start URL. The walk receives
 * each page body in turn and resolves `next_url` against the page that carried it. It refuses a
 * next page off the origin or the listing's path, more than 100 pages, or any page twice. It
 * compares the last page's total with the records collected. PageServer answers each requested URL
 * with a body registered for it and records the requests in order. Rig turns a walk's outcome into
 * one string. `takeFiles` works only after a completed walk.
 */
#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikListing.h"
#include "tests/unit/iconik/PageServer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using nlohmann::json;
using pelk::IconikEndpoints;
using pelk::IconikFailure;
using pelk::IconikFile;
using pelk::IconikListing;

namespace {

const std::string asset = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const std::string storage = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
const std::string origin = "https://iconik.test";
const std::string path = "/API/files/v1/assets/" + asset + "/files/";
// The start URL, exactly as `assetFiles` builds it.
const std::string first = origin + path + "?per_page=100";

// These four messages are the listing's failures, compared verbatim.
const std::string tooManyPages = "iconik returned too many result pages. The lookup is incomplete.";
const std::string unexpectedURL = "iconik returned an unexpected pagination URL.";
const std::string incomplete = "iconik returned incomplete file results. Please try again.";
const std::string unreadable =
    "iconik returned file information this build couldn’t read. Please report this to Odran.";

// Each n gives a distinct directory, so the order of the collected files can be checked.
IconikFile file(int n) {
    return IconikFile(asset, storage, "Volumes/PELK-NAS-1/Day" + std::to_string(n), "clip.mov", "CLOSED",
                      "FILE");
}

// Page n's absolute URL, with per_page kept before page.
std::string page(int n) {
    return origin + path + "?per_page=100&page=" + std::to_string(n);
}

// `endpoints` is declared before `listing`, so it is constructed first and can be passed to it.
struct Rig {
    IconikEndpoints endpoints{origin};
    IconikListing listing{endpoints, endpoints.assetFiles(asset)};
    PageServer server;

    // The listing's outcome: "ok", or the failure's message.
    std::string run() {
        try {
            server.walk(listing);
            return "ok";
        } catch (const IconikFailure& failure) {
            return failure.message();
        } catch (const std::runtime_error& missing) {
            return missing.what();
        }
    }
};

}  // namespace

// Each spelling must resolve to page(2): absolute, bare query, absolute path, scheme-relative, and
// relative to the ".../files/" directory through ".." and ".".
TEST(IconikListing, WalksEveryPageInOrder) {
    // Each way of writing the second page's address, then the third's as a bare query.
    for (const std::string& second :
         std::vector<std::string>{page(2), "?per_page=100&page=2", path + "?per_page=100&page=2",
                                  "//iconik.test" + path + "?per_page=100&page=2",
                                  "../files/?per_page=100&page=2", "./?per_page=100&page=2"}) {
        Rig rig;
        rig.server.add(first, {file(1), file(2)}, second);
        rig.server.add(page(2), {file(3)}, "?per_page=100&page=3");
        // A null next_url ends the walk, and a total of 4 matches the four files received.
        rig.server.add(page(3), {file(4)}, json(nullptr), 4);
        std::vector<IconikFile> files = rig.server.walk(rig.listing);
        EXPECT_EQ(files, (std::vector<IconikFile>{file(1), file(2), file(3), file(4)})) << second;
        // Exactly three requests in order; nothing is fetched after the last page.
        EXPECT_EQ(rig.server.requested, (std::vector<std::string>{first, page(2), page(3)})) << second;
    }
}

TEST(IconikListing, ABareQueryKeepsThePathOfThePageThatCarriedIt) {
    // Against the bare origin "?page=2" would lose the listing's path and be refused.
    IconikEndpoints endpoints(origin);
    // The bare "?page=2" replaces the whole query, so page 2's URL keeps the storage path but
    // loses the path and per_page items.
    pelk::Url start = endpoints.storageFiles(storage, "Volumes/PELK-NAS-1/A+B.mov");
    IconikListing listing(endpoints, start);
    PageServer server;
    std::string storagePath = "/API/files/v1/storages/" + storage + "/files/";
    server.add(start.string(), {file(1)}, "?page=2");
    server.add(origin + storagePath + "?page=2", {file(2)});
    EXPECT_EQ(server.walk(listing).size(), 2u);
    // `path()` is the path every later next_url must stay on; here it is the storage listing's.
    EXPECT_EQ(listing.path(), storagePath);
}

TEST(IconikListing, ANextUrlMustStayOnTheOriginAndTheListingsPath) {
    struct Case {
        std::string next_url;
        std::string outcome;
    };
    // Refused: another host, the host as a prefix of a longer name, another scheme or an
    // upper-case one, any explicit port (even 443 or empty), user info in any form, and fragments
    // (even empty). Also refused: paths beside or below the listing's. An empty next_url ends the
    // walk like null.
    std::vector<Case> cases = {
        {"https://other.test" + path + "?page=2", unexpectedURL},
        {"https://iconik.test.evil" + path + "?page=2", unexpectedURL},
        {"//other.test" + path + "?page=2", unexpectedURL},
        {"http://iconik.test" + path + "?page=2", unexpectedURL},
        {"HTTPS://iconik.test" + path + "?page=2", unexpectedURL},
        {"wss://iconik.test" + path + "?page=2", unexpectedURL},
        {"https://iconik.test:443" + path + "?page=2", unexpectedURL},
        {"https://iconik.test:8443" + path + "?page=2", unexpectedURL},
        {"https://iconik.test:" + path + "?page=2", unexpectedURL},
        {"https://u@iconik.test" + path + "?page=2", unexpectedURL},
        {"https://u:p@iconik.test" + path + "?page=2", unexpectedURL},
        {"https://@iconik.test" + path + "?page=2", unexpectedURL},
        {"https://iconik.test" + path + "?page=2#top", unexpectedURL},
        {"?page=2#", unexpectedURL},
        {"/API/files/v1/assets/" + asset + "/files/other/?page=2", unexpectedURL},
        {"/API/files/v1/assets/" + asset + "/?page=2", unexpectedURL},
        {"/API/assets/v1/assets/" + asset + "/?page=2", unexpectedURL},
        {"other/?page=2", unexpectedURL},
        {"", "ok"},
        // Text that starts with the listing's path but leads elsewhere once the server decodes it.
        {path + "%2e%2e/%2E%2E/other/?page=2", unexpectedURL},
        {path + "%2F..%2F..%2Fother/?page=2", unexpectedURL},
        {path + "%20?page=2", unexpectedURL},
        // Unparsable or oversized.
        {"https://iconik .test" + path, unexpectedURL},
        {"https://[::1" + path, unexpectedURL},
        {"?page=" + std::string(40000, 'x'), unexpectedURL},
        {"https:" + path + "?page=2", unexpectedURL},
        // The same path once decoded is the same listing.
        {"/API/files/v1/assets/" + asset + "/%66iles/?per_page=100&page=2", "ok"},
        {path + "?per_page=100&page=2&token=a%2Bb+c", "ok"},
    };
    for (const auto& c : cases) {
        // Adds the next_url to every failure reported in this iteration.
        SCOPED_TRACE(c.next_url);
        Rig rig;
        rig.server.add(first, {file(1)}, c.next_url);
        // The second page of the accepted forms (resolution writes "%66" as "f").
        rig.server.add(page(2), {file(2)});
        // The token query is kept as written: "%2B" and "+" are passed through unchanged.
        rig.server.add(origin + path + "?per_page=100&page=2&token=a%2Bb+c", {file(2)});
        EXPECT_EQ(rig.run(), c.outcome) << c.next_url;
        // The start URL is always requested first, even when the next one is refused.
        EXPECT_EQ(rig.server.requested.front(), first);
    }
}

TEST(IconikListing, HundredPagesAtMostAndNoneTwice) {
    {
        Rig rig;
        rig.server.add(first, {file(1)}, page(2));
        // Pages 2 to 99 each point to the next, and page 100 points nowhere: exactly 100 requests
        // succeed.
        for (int n = 2; n < 100; ++n) rig.server.add(page(n), {file(n)}, page(n + 1));
        rig.server.add(page(100), {file(100)});
        EXPECT_EQ(rig.run(), "ok");
        EXPECT_EQ(rig.server.requested.size(), 100u);
    }
    {
        // The 100th page still points on: no 101st request.
        Rig rig;
        rig.server.add(first, {file(1)}, page(2));
        // Page 100 points to page 101, so the walk fails after 100 requests instead of making a
        // 101st.
        for (int n = 2; n <= 101; ++n) rig.server.add(page(n), {file(n)}, page(n + 1));
        EXPECT_EQ(rig.run(), tooManyPages);
        EXPECT_EQ(rig.server.requested.size(), 100u);
    }
    {
        // A loop back to an earlier page.
        Rig rig;
        rig.server.add(first, {file(1)}, page(2));
        rig.server.add(page(2), {file(2)}, page(3));
        // The bare query resolves to page(2), which was already fetched; a repeat fails with the
        // same message as too many pages.
        rig.server.add(page(3), {file(3)}, "?per_page=100&page=2");
        EXPECT_EQ(rig.run(), tooManyPages);
        EXPECT_EQ(rig.server.requested.size(), 3u);
    }
    {
        // A page that names itself.
        Rig rig;
        // The start page names itself, so the walk fails after a single request.
        rig.server.add(first, {file(1)}, first);
        EXPECT_EQ(rig.run(), tooManyPages);
        EXPECT_EQ(rig.server.requested.size(), 1u);
    }
}

TEST(IconikListing, TheLastPagesTotalCountsEveryRecordReceived) {
    struct Case {
        json next_url;
        json total;
        std::string outcome;
    };
    // Three records arrive in all, two then one. A total of 3 passes and any higher total fails.
    // Totals below the count (2, 0, -1) pass, and a null total is not checked.
    std::vector<Case> cases = {
        {nullptr, 3, "ok"},
        {nullptr, 4, incomplete},
        {nullptr, 2, "ok"},
        {nullptr, 0, "ok"},
        {nullptr, -1, "ok"},
        {"", 4, incomplete},
        {"", nullptr, "ok"},
        {nullptr, 1000000, incomplete},
        {nullptr, std::numeric_limits<std::int64_t>::max(), incomplete},
    };
    for (const auto& c : cases) {
        Rig rig;
        // The first page's total is not checked: only the last one's.
        rig.server.add(first, {file(1), file(2)}, page(2), 1000);
        rig.server.add(page(2), {file(3)}, c.next_url, c.total);
        EXPECT_EQ(rig.run(), c.outcome) << c.next_url << " " << c.total;
    }
}

TEST(IconikListing, AnUnreadablePageFailsTheListing) {
    // Each body must fail as unreadable. The cases are: empty text, text that is not JSON, a
    // non-object, objects missing, null or of the wrong type, and a record lacking a key or with a
    // wrong type. Further cases: a non-string next_url, a total that is fractional, a string or
    // above the signed 64-bit range, trailing text, an invalid UTF-8 byte, and nesting 200000
    // arrays deep.
    std::vector<std::string> bodies = {
        "",
        "not json",
        "[]",
        R"({"objects": {}})",
        R"({"objects": null})",
        R"({"next_url": "?page=2"})",
        R"({"objects": [{"storage_id": "s", "directory_path": "d"}]})",
        R"({"objects": [{"storage_id": 1, "directory_path": "d", "original_name": "n"}]})",
        R"({"objects": [], "next_url": 5})",
        R"({"objects": [], "total": 12.5})",
        R"({"objects": [], "total": "3"})",
        R"({"objects": [], "total": 18446744073709551615})",
        R"({"objects": []} trailing)",
        "{\"objects\": [], \"next_url\": \"\xff\"}",
        std::string(200000, '[') + std::string(200000, ']'),
    };
    for (const auto& body : bodies) {
        Rig rig;
        // The raw body is written directly, bypassing the page that `add` would build.
        rig.server.bodies[first] = body;
        EXPECT_EQ(rig.run(), unreadable) << body.substr(0, 80);
    }
    // Keys it does not know are ignored, null is absence.
    Rig rig;
    // The unknown keys "page" and "pages" are ignored, and null next_url and total count as
    // absent.
    rig.server.bodies[first] = R"({"objects": [], "next_url": null, "total": null, "page": 1, "pages": 1})";
    EXPECT_EQ(rig.run(), "ok");
}

// The listing is a state machine. `next()` yields the first request, and a second `next()` before
// `receive` throws. A page with an off-origin next_url fails the listing, after which both
// `next()` and `takeFiles()` throw logic_error, so a failed walk cannot resume.
TEST(IconikListing, NothingIsHandedOutBeforeTheListingIsComplete) {
    IconikEndpoints endpoints(origin);
    IconikListing listing(endpoints, endpoints.assetFiles(asset));
    EXPECT_THROW(listing.takeFiles(), std::logic_error);
    ASSERT_TRUE(listing.next());
    EXPECT_THROW(listing.next(), std::logic_error);
    EXPECT_THROW(listing.takeFiles(), std::logic_error);
    EXPECT_THROW(listing.receive(R"({"objects": [], "next_url": "https://other.test/"})"), IconikFailure);
    EXPECT_THROW(listing.takeFiles(), std::logic_error);
    EXPECT_THROW(listing.next(), std::logic_error);
}
