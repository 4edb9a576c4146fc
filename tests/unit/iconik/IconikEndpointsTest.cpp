/*
 * Tests IconikEndpoints, which builds iconik REST URLs from an origin. The default origin comes
 * from the build configuration's host over https. Every ID placed in a path must be a bare UUID
 * and is written in lower case. Query values are percent-encoded so they decode back to exactly
 * the text given. A malformed origin is refused at construction with std::invalid_argument.
 */
#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFailure.h"
#include "core/link/PercentEncoding.h"
#include "pelk/BuildConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using pelk::IconikEndpoints;
using pelk::IconikFailure;
using pelk::QueryItem;

namespace {

// The same UUID in two letter cases; both must produce the lower-case URL.
const std::string upperID = "6F1C2A3E-9B7D-4E2F-8A1B-0C9D8E7F6A5B";
const std::string lowerID = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
// This message is thrown for every ID that is not a bare UUID, by every endpoint.
const std::string invalidID = "iconik returned an invalid asset or storage ID.";

}  // namespace

TEST(IconikEndpoints, EveryUrlStartsAtTheBuildsIconikOrigin) {
    IconikEndpoints endpoints;
    // The default constructor must combine https with the build's `iconikHost` and add no port.
    std::string origin = std::string("https://") + pelk::build::iconikHost;
    EXPECT_EQ(endpoints.asset(lowerID).string(), origin + "/API/assets/v1/assets/" + lowerID + "/");
    // `port` is an empty optional when the origin names none; compare "8443" further down.
    EXPECT_FALSE(endpoints.origin().port);
}

TEST(IconikEndpoints, RestPathsCarryCanonicalIdentifiers) {
    IconikEndpoints endpoints("https://iconik.test");
    struct Case {
        std::string name;
        // `build` wraps each endpoint method so that one loop checks all four with the same IDs.
        std::function<pelk::Url(const std::string&)> build;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"asset", [&](const std::string& id) { return endpoints.asset(id); },
         "https://iconik.test/API/assets/v1/assets/" + lowerID + "/"},
        {"asset files", [&](const std::string& id) { return endpoints.assetFiles(id); },
         "https://iconik.test/API/files/v1/assets/" + lowerID + "/files/?per_page=100"},
        {"storage files", [&](const std::string& id) { return endpoints.storageFiles(id, "a/b.mov"); },
         "https://iconik.test/API/files/v1/storages/" + lowerID + "/files/?path=a/b.mov&per_page=100"},
        {"share", [&](const std::string& id) { return endpoints.shareURL(id); },
         "https://iconik.test/API/assets/v1/assets/" + lowerID + "/shares/url/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.build(upperID).string(), c.expected) << c.name;
        EXPECT_EQ(c.build(lowerID).string(), c.expected) << c.name;
        // Each of these must throw: empty text, non-UUID text, braces, a leading space, one
        // character short or long, traversal text, a non-hex 'g' and misplaced hyphens. The URL
        // must not be built with them.
        for (const std::string& bad : std::vector<std::string>{
                 "", std::string("not-a-uuid"), "{" + lowerID + "}", " " + lowerID, lowerID.substr(1),
                 lowerID + "0", "../../API/assets/v1/x", "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5g",
                 "6f1c2a3e9b7d-4e2f-8a1b-0c9d8e7f6a5b-"}) {
            try {
                c.build(bad);
                // This is reached only if `build` accepted a bad ID.
                ADD_FAILURE() << c.name << " accepted " << bad;
            } catch (const IconikFailure& failure) {
                EXPECT_EQ(failure.message(), invalidID) << c.name << " " << bad;
            }
        }
    }
}

TEST(IconikEndpoints, QueryValuesArriveAsWritten) {
    IconikEndpoints endpoints("https://iconik.test");
    // "+" must not turn into a space on the server, nor "&", "=", "#" or "%" split the query.
    std::vector<std::string> values = {"Day 3/A+B & C=D #1 100%.mov", "Café/e\u0301t\u00e9.mov", "a?b/c"};
    for (const auto& value : values) {
        pelk::Url url = endpoints.storageFiles(lowerID, value);
        std::vector<QueryItem> expected = {{"path", value}, {"per_page", "100"}};
        // Parsing the URL back must give exactly the two pairs, with path before per_page.
        EXPECT_EQ(url.components().queryItems, expected) << url.string();
        const std::string& text = url.string();
        // The offset of 6 skips "?path="; `raw` is the encoded value up to "&per_page=100".
        std::size_t start = text.find("?path=") + 6;
        std::string raw = text.substr(start, text.find("&per_page=100") - start);
        // No space, plus, ampersand, equals sign or hash may appear literally; "/" may, as
        // "a/b.mov" showed above.
        EXPECT_EQ(raw.find_first_of(" +&=#"), std::string::npos) << raw;
        EXPECT_EQ(pelk::percent::decode(raw), value) << raw;
    }
    // The concrete form: "+" becomes %2B and a space becomes %20, not "+".
    EXPECT_EQ(
        endpoints.storageFiles(lowerID, "A+B C.mov").string(),
        "https://iconik.test/API/files/v1/storages/" + lowerID + "/files/?path=A%2BB%20C.mov&per_page=100");
}

TEST(IconikEndpoints, AnEmptyQueryLeavesNoQuestionMark) {
    // An IP host with an explicit port is an accepted origin.
    IconikEndpoints endpoints("https://127.0.0.1:8443");
    EXPECT_EQ(endpoints.endpoint("/API/x/").string(), "https://127.0.0.1:8443/API/x/");
    // With no query, `queryItems` is absent rather than present and empty.
    EXPECT_FALSE(endpoints.endpoint("/API/x/").components().queryItems);
    EXPECT_EQ(endpoints.origin().port, "8443");
}

TEST(IconikEndpoints, OriginIsOnlySchemeHostAndPort) {
    // The rejected inputs are: no scheme, no host, a trailing slash, a path, user info, a query, a
    // fragment and a space in the host.
    for (const char* origin : {"iconik.test", "https://", "https://iconik.test/", "https://iconik.test/API",
                               "https://u@iconik.test", "https://iconik.test?x=1", "https://iconik.test#f",
                               "https://iconik .test"}) {
        EXPECT_THROW(IconikEndpoints{origin}, std::invalid_argument) << origin;
    }
}
