// The API client against the fake iconik service: real HTTPS on loopback, trusted through the
// throwaway CA handed to the transport.
#include "app/iconik/IconikClient.h"
#include "core/iconik/IconikCancelled.h"
#include "core/iconik/IconikFailure.h"
#include "core/link/LinkError.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/TaskProbe.h"

#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using nlohmann::json;
using pelk::IconikAsset;
using pelk::IconikCancellation;
using pelk::IconikCancelled;
using pelk::IconikClient;
using pelk::IconikFailure;
using pelk::IconikFile;
using pelk::IconikHTTP;
using pelk::IconikMapping;
using pelk::IconikShareOptions;
using pelk::IconikTokenSource;
using pelk::LinkError;
using pelk::Url;
using pelk::test::FakeAnswer;
using pelk::test::FakeIconikService;
using pelk::test::TaskProbe;

namespace {

// Lower-case UUIDs that the request paths below are built from, so the fake answers only at these
// exact paths. otherAssetID is a second, distinct asset for duplicate lookups and for next pages
// that point at another asset's listing.
const std::string assetID = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const std::string otherAssetID = "11111111-2222-3333-4444-555555555555";
const std::string storageID = "9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d";
// Exact request paths, trailing slash included. answer(), answerOnce() and requestsTo() match on
// these paths, and the query string is left off, so a request with "?per_page=100" still reaches
// filesPath.
const QString assetPath = QString::fromStdString("/API/assets/v1/assets/" + assetID + "/");
const QString filesPath = QString::fromStdString("/API/files/v1/assets/" + assetID + "/files/");
const QString storagePath = QString::fromStdString("/API/files/v1/storages/" + storageID + "/files/");
const QString sharePath = QString::fromStdString("/API/assets/v1/assets/" + assetID + "/shares/url/");

// Messages the client is expected to produce, compared verbatim by outcome(). A wording change in
// the client must be copied here.
const std::string signInAgain = "iconik needs you to sign in again.";
const std::string invalidID = "iconik returned an invalid asset or storage ID.";
const std::string tooManyPages = "iconik returned too many result pages. The lookup is incomplete.";
const std::string unexpectedPage = "iconik returned an unexpected pagination URL.";
const std::string incomplete = "iconik returned incomplete file results. Please try again.";

class FakeTokens final : public IconikTokenSource {
  public:
    std::string current = "token-1";
    std::vector<std::string> rejected;
    std::string failure;

    QCoro::Task<std::string> accessToken() override {
        // This is a coroutine body, so the throw is stored in the task and reaches whoever awaits
        // it. SessionFailuresPassThroughBeforeAnyRequest relies on that message arriving
        // unchanged.
        if (!failure.empty()) throw IconikFailure(failure);
        std::string copy = current;
        co_return copy;
    }
    QCoro::Task<std::string> accessTokenReplacing(std::string old) override {
        rejected.push_back(old);
        current = "token-" + std::to_string(rejected.size() + 1);
        std::string copy = current;
        co_return copy;
    }
};

// One listing record of the kind the client matches on. The storage is always storageID and status
// and type are fixed, so tests vary only the asset, directory and name.
json fileRecord(const std::string& asset, const std::string& directory, const std::string& name) {
    return {{"asset_id", asset},     {"storage_id", storageID}, {"directory_path", directory},
            {"original_name", name}, {"status", "CLOSED"},      {"type", "FILE"}};
}

// A listing page. "next_url" and "total" are written only when given, so an absent next_url stays
// distinct from an empty one: page(x, "", 4) sends "next_url":"" and "total":4.
QByteArray page(json objects, std::optional<std::string> next = std::nullopt,
                std::optional<int> total = std::nullopt) {
    json body = {{"objects", std::move(objects)}};
    if (next) body["next_url"] = *next;
    if (total) body["total"] = *total;
    return QByteArray::fromStdString(body.dump());
}

// A minimal asset answer. The refused-token test checks both of its fields.
QByteArray assetBody(const std::string& id) {
    return QByteArray::fromStdString(json{{"id", id}, {"title", "Clip"}}.dump());
}

// What a finished task ended with: "ok", the IconikFailure's or LinkError's message, or "cancelled".
template <typename T>
std::string outcome(const TaskProbe<T>& probe) {
    // A task that hasn't finished gets a marker string instead of a throw, so the EXPECT_EQ
    // failure shows what happened.
    if (!probe.wait()) return "(still running)";
    if (!probe.error()) return "ok";
    // The stored exception is rethrown to dispatch on its type. The specific handlers come before
    // std::exception so that a type deriving from it is still caught by its own handler.
    try {
        std::rethrow_exception(probe.error());
    } catch (const IconikFailure& failure) {
        return failure.message();
    } catch (const LinkError& failure) {
        return failure.errorDescription();
    } catch (const IconikCancelled&) {
        return "cancelled";
    } catch (const std::exception& other) {
        return std::string("(other error) ") + other.what();
    }
}

// The fixture wires the client to the fake. http_ trusts only the fake's CA, with 25 s and 45 s
// limits. The client's clock always returns `now`.
class IconikClientTest : public testing::Test {
  protected:
    // Members are built in declaration order, so fake_ is listening and tokens_ and http_ exist
    // before this list uses them.
    IconikClientTest()
        : http_(IconikHTTP::Settings{fake_.trustedCAs(), 25'000ms, 45'000ms}),
          client_(tokens_, http_, IconikClient::Options{fake_.origin(), [] { return now; }}) {}

    // The one instant the client sees as the current time. Share payloads are computed from it,
    // which lets a test compare the POST body with options.payload(now).
    static inline const std::chrono::system_clock::time_point now =
        std::chrono::sys_days(std::chrono::year(2026) / 1 / 5) + 12h;

    // The same path on the fake's own origin, used for redirect targets and for absolute next_url
    // values.
    QByteArray absolute(const QString& pathAndQuery) const {
        return (fake_.origin() + pathAndQuery).toUtf8();
    }
    std::string absoluteText(const QString& pathAndQuery) const {
        return absolute(pathAndQuery).toStdString();
    }

    // The asset's files listed from `pages` answered in order.
    TaskProbe<std::vector<IconikFile>> listPages(const std::vector<QByteArray>& pages) {
        // Each body answers one GET to filesPath, in order, whatever the query. Which query each
        // request actually carried is checked separately through requests().
        for (const QByteArray& body : pages) fake_.answerOnce("GET", filesPath, FakeAnswer::json(200, body));
        return TaskProbe(client_.files(assetID));
    }

    FakeIconikService fake_;
    FakeTokens tokens_;
    IconikHTTP http_;
    IconikClient client_;
    // Share options for tests where the payload itself is not under test.
    IconikShareOptions options_{7, true, false, ""};
};

// Reads and shares must map each status to its own message. Specific statuses read the same for
// both. Every other status tells a share caller that a share may already exist.
TEST_F(IconikClientTest, EveryStatusOfReadsAndSharesBecomesItsMessageAndNoRedirectIsFollowed) {
    struct Case {
        int status;
        std::string read;
        std::string share;
    };
    const std::string sharesEnd =
        ". Check the asset’s shares before retrying; a share may already have been created.";
    const std::vector<Case> cases = {
        {401, signInAgain, signInAgain},
        {403,
         "Your iconik account or this application lacks permission for this action. Ask an iconik "
         "administrator to check its roles and scopes.",
         "Your iconik account or this application lacks permission for this action. Ask an iconik "
         "administrator to check its roles and scopes."},
        {404, "The file or asset was not found in iconik.", "The file or asset was not found in iconik."},
        {429, "iconik is receiving too many requests. Wait a moment before trying again.",
         "iconik is receiving too many requests. Wait a moment before trying again."},
        {500, "iconik returned HTTP 500. Please try again later.", "iconik returned HTTP 500" + sharesEnd},
        {503, "iconik returned HTTP 503. Please try again later.", "iconik returned HTTP 503" + sharesEnd},
        {400, "iconik returned HTTP 400. Please try again later.", "iconik returned HTTP 400" + sharesEnd},
        {301, "iconik returned HTTP 301. Please try again later.", "iconik returned HTTP 301" + sharesEnd},
        {302, "iconik returned HTTP 302. Please try again later.", "iconik returned HTTP 302" + sharesEnd},
        {418, "iconik returned HTTP 418. Please try again later.", "iconik returned HTTP 418" + sharesEnd},
    };
    // Where the redirects point: following one would succeed.
    fake_.answer("GET", "/moved/", FakeAnswer::json(200, assetBody(assetID)));
    fake_.answer("POST", "/moved/", FakeAnswer::json(200, R"({"url":"https://share.example/x"})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // 3xx cases get a real redirect to /moved/, which answers 200. A followed redirect would
        // therefore show up as "ok" and as a request to /moved/.
        FakeAnswer answer = c.status / 100 == 3 ? FakeAnswer::redirect(c.status, absolute("/moved/"))
                                                : FakeAnswer::json(c.status, R"({"errors":["no"]})");
        answer.status = c.status;
        // The read endpoint and the share endpoint both answer with this case's status.
        fake_.answer("GET", assetPath, answer);
        fake_.answer("POST", sharePath, answer);
        // A baseline, so only this case's requests are counted.
        const std::size_t before = fake_.requests().size();
        // A fresh token source for each case resets `rejected` and starts again from "token-1",
        // keeping the refusal counts per case.
        tokens_ = FakeTokens();

        EXPECT_EQ(outcome(TaskProbe(client_.asset(assetID))), c.read);
        EXPECT_EQ(outcome(TaskProbe(client_.share(assetID, options_))), c.share);

        // One request each; a 401 alone is sent once more, with a replacement token.
        const std::size_t sent = c.status == 401 ? 4 : 2;
        ASSERT_EQ(fake_.requests().size() - before, sent);
        // Nothing reached /moved/, which proves no redirect was followed.
        EXPECT_TRUE(fake_.requestsTo("/moved/").empty());
        EXPECT_EQ(tokens_.rejected.size(), c.status == 401 ? 2u : 0u);
    }
}

TEST_F(IconikClientTest, ARefusedTokenIsReplacedOnceAndTheRequestSentAgain) {
    // answerOnce lets only the first GET see 401. The retry falls through to the lasting 200
    // answer.
    fake_.answerOnce("GET", assetPath, FakeAnswer::json(401, "{}"));
    fake_.answer("GET", assetPath, FakeAnswer::json(200, assetBody(assetID)));

    const IconikAsset asset = TaskProbe(client_.asset(assetID)).get();

    EXPECT_EQ(asset.id, assetID);
    EXPECT_EQ(asset.title, "Clip");
    // Only the first token is refused. The retry carries the replacement that accessTokenReplacing
    // produced.
    EXPECT_EQ(tokens_.rejected, std::vector<std::string>{"token-1"});
    const auto requests = fake_.requestsTo(assetPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.value("authorization"), "Bearer token-1");
    EXPECT_EQ(requests[1].headers.value("authorization"), "Bearer token-2");
}

TEST_F(IconikClientTest, RequestsCarryTheirHeadersAndTheShareBodyIsExactlyThePayload) {
    fake_.answer("GET", assetPath, FakeAnswer::json(200, assetBody(assetID)));
    fake_.answer("POST", sharePath, FakeAnswer::json(201, R"({"url":"https://share.example/s/abc"})"));
    IconikShareOptions options(3, false, true, "sesame + more");

    TaskProbe(client_.asset(assetID)).get();
    const Url url = TaskProbe(client_.share(assetID, options)).get();

    EXPECT_EQ(url.string(), "https://share.example/s/abc");
    ASSERT_EQ(fake_.requests().size(), 2u);
    const auto& get = fake_.requests()[0];
    const auto& post = fake_.requests()[1];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(post.method, "POST");
    for (const auto* request : {&get, &post}) {
        EXPECT_EQ(request->headers.value("authorization"), "Bearer token-1");
        EXPECT_EQ(request->headers.value("accept"), "application/json");
    }
    // The GET declares no content type and sends no body. Only the POST carries JSON.
    EXPECT_FALSE(get.headers.contains("content-type"));
    EXPECT_TRUE(get.body.isEmpty());
    EXPECT_EQ(post.headers.value("content-type"), "application/json");
    // The body is compared as parsed JSON against the payload built at the fixed `now`, so key
    // order and spacing don't matter.
    EXPECT_EQ(json::parse(post.body.toStdString()), options.payload(now));
}

TEST_F(IconikClientTest, IdentifiersAreSentInLowerCaseAndNonUUIDsNeverLeave) {
    std::string upper = assetID;
    // The cast to unsigned char keeps std::toupper defined for any char value.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fake_.answer("GET", assetPath, FakeAnswer::json(200, assetBody(assetID)));
    fake_.answer("GET", filesPath, FakeAnswer::json(200, page(json::array())));
    fake_.answer("POST", sharePath, FakeAnswer::json(200, R"({"url":"https://share.example/s"})"));

    EXPECT_EQ(outcome(TaskProbe(client_.asset(upper))), "ok");
    EXPECT_EQ(outcome(TaskProbe(client_.files(upper))), "ok");
    EXPECT_EQ(outcome(TaskProbe(client_.share(upper, options_))), "ok");
    // Each request landed on the lower-case path, so the upper-case ID was normalised before
    // sending.
    EXPECT_EQ(fake_.requestsTo(assetPath).size(), 1u);
    EXPECT_EQ(fake_.requestsTo(filesPath).size(), 1u);
    EXPECT_EQ(fake_.requestsTo(sharePath).size(), 1u);

    const std::size_t before = fake_.requests().size();
    // Malformed IDs: plain text, empty, no dashes with a space, braced, and a trailing slash in
    // place of the last digit. All four entry points must refuse each one. For lookup the bad ID
    // goes in as the mapping's storage ID.
    for (const std::string bad :
         {"not-a-uuid", "", "0f1e2d3c4b5a697887 96a5b4c3d2e1f0", "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}",
          "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f/"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(outcome(TaskProbe(client_.asset(bad))), invalidID);
        EXPECT_EQ(outcome(TaskProbe(client_.files(bad))), invalidID);
        EXPECT_EQ(outcome(TaskProbe(client_.share(bad, options_))), invalidID);
        EXPECT_EQ(outcome(TaskProbe(client_.lookup("a.mov", IconikMapping(bad, "", false)))), invalidID);
    }
    // The unchanged request count proves that no malformed ID reached the network.
    EXPECT_EQ(fake_.requests().size(), before);
}

TEST_F(IconikClientTest, AListingFollowsRelativeAndAbsoluteNextPagesOnItsOwnPath) {
    // The chain of next pages: a relative query, an absolute URL on the same origin, a path with
    // an escaped letter that decodes to "files", and a last page whose empty next_url and total of
    // 4 match the four records received.
    const std::vector<QByteArray> pages = {
        page(json::array({fileRecord(assetID, "a", "1.mov")}), "?per_page=100&page=2"),
        page(json::array({fileRecord(assetID, "a", "2.mov")}), absoluteText(filesPath + "?page=3")),
        // Escaped letters decode to the listing's own path.
        page(json::array({fileRecord(assetID, "a", "3.mov")}),
             "/API/files/v1/assets/" + assetID + "/fil%65s/?page=4"),
        page(json::array({fileRecord(assetID, "a", "4.mov")}), "", 4),
    };
    // Whether the escape reaches the wire is the transport's business; either way it is this page.
    fake_.answer("GET", QString::fromStdString("/API/files/v1/assets/" + assetID + "/fil%65s/"),
                 FakeAnswer::json(200, pages.back()));
    const auto files = listPages(pages).get();

    ASSERT_EQ(files.size(), 4u);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].original_name(), std::to_string(i + 1) + ".mov");
    const auto& requests = fake_.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The first request carries the client's own per_page=100. The relative next is resolved
    // against the listing path. The absolute next is reduced to path and query. The fourth target
    // isn't checked because it depends on the escaping.
    EXPECT_EQ(requests[0].target, filesPath.toUtf8() + "?per_page=100");
    EXPECT_EQ(requests[1].target, filesPath.toUtf8() + "?per_page=100&page=2");
    EXPECT_EQ(requests[2].target, filesPath.toUtf8() + "?page=3");
}

TEST_F(IconikClientTest, ANextPageOffTheOriginOrOffTheListingsPathFailsTheListing) {
    // The fake's port is the text after the last ':' of its origin.
    const QString port = fake_.origin().section(':', -1);
    const std::string files = filesPath.toStdString();
    // Refused next URLs: another host, plain http, another port, the default port, user info with
    // and without a password, a fragment, another asset's listing, a subpath, escaped dot segments
    // climbing to another asset, and an unparsable URL.
    const std::vector<std::string> refused = {
        "https://example.com" + files + "?page=2",
        "http://127.0.0.1:" + port.toStdString() + files + "?page=2",
        "https://127.0.0.1:1" + files + "?page=2",
        "https://127.0.0.1" + files + "?page=2",
        "https://user@127.0.0.1:" + port.toStdString() + files + "?page=2",
        "https://user:pw@127.0.0.1:" + port.toStdString() + files + "?page=2",
        "?page=2#more",
        "/API/files/v1/assets/" + otherAssetID + "/files/?page=2",
        files + "other/?page=2",
        files + "%2E%2E/%2E%2E/" + otherAssetID + "/files/?page=2",
        "https://[::1/",
    };
    for (const std::string& next : refused) {
        SCOPED_TRACE(next);
        const std::size_t before = fake_.requests().size();
        auto probe = listPages({page(json::array({fileRecord(assetID, "a", "1.mov")}), next)});
        EXPECT_EQ(outcome(probe), unexpectedPage);
        // Only the first page was fetched. Each bad next URL is refused before any request is
        // made.
        EXPECT_EQ(fake_.requests().size() - before, 1u);
    }
}

TEST_F(IconikClientTest, AListingStopsAtAHundredPagesAndNeverFetchesAPageTwice) {
    std::vector<QByteArray> pages;
    // 100 pages, page k pointing to "?page=k+1". The first request plus 99 followed links fetch
    // all 100. The hundredth page's link to page 101 is refused with tooManyPages instead of being
    // fetched.
    for (int i = 2; i <= 101; ++i) pages.push_back(page(json::array(), "?page=" + std::to_string(i)));
    EXPECT_EQ(outcome(listPages(pages)), tooManyPages);
    EXPECT_EQ(fake_.requests().size(), 100u);

    const std::size_t before = fake_.requests().size();
    // A loop. Page 2 points back to "?per_page=100", which resolves to the first request's own
    // target. The client stops with tooManyPages after 2 requests instead of fetching that page
    // again.
    auto loop = listPages({page(json::array(), "?page=2"), page(json::array(), "?per_page=100")});
    EXPECT_EQ(outcome(loop), tooManyPages);
    EXPECT_EQ(fake_.requests().size() - before, 2u);
}

TEST_F(IconikClientTest, ALastPageAnnouncingMoreRecordsThanArrivedFailsTheListing) {
    const json two = json::array({fileRecord(assetID, "a", "1.mov"), fileRecord(assetID, "a", "2.mov")});
    // Two records arrive but the last page announces 3, so the listing fails. Announcing 1 or 2
    // against 2 received is accepted, and an empty next_url ends the listing like an absent one.
    EXPECT_EQ(outcome(listPages({page(two, "?page=2"), page(json::array(), std::nullopt, 3)})), incomplete);
    EXPECT_EQ(listPages({page(two, std::nullopt, 1)}).get().size(), 2u);
    EXPECT_EQ(listPages({page(two, "", 2)}).get().size(), 2u);
    // A page that is not a page of files.
    EXPECT_EQ(outcome(listPages({R"({"objects":[{"id":1}]})"})),
              "iconik returned file information this build couldn’t read. Please report this to Odran.");
    // A failure on a later page fails the whole listing.
    fake_.answerOnce("GET", filesPath, FakeAnswer::json(200, page(two, "?page=2")));
    fake_.answerOnce("GET", filesPath, FakeAnswer::json(500, "{}"));
    EXPECT_EQ(outcome(TaskProbe(client_.files(assetID))),
              "iconik returned HTTP 500. Please try again later.");
}

TEST_F(IconikClientTest, LookupFindsTheOneAssetOfTheItemThroughTheMapping) {
    // The mapping's storage and root. The item is a path relative to that root, and the listing
    // asks for the root plus "/" plus the item.
    const IconikMapping mapping(storageID, "/volume1/PELK", true);
    const std::string item = "Projects/Caf\u00e9 + Co & 1.mov";    // NFC
    const std::string decomposedName = "Cafe\u0301 + Co & 1.mov";  // NFD
    const std::string directory = "/volume1/PELK/Projects";
    struct Case {
        std::string name;
        json files;
        std::string expected;
    };
    // Matching accepts a decomposed name, a trailing slash on the directory and an upper-case
    // asset ID. It ignores records whose name (without the accent) or directory differs. It fails
    // on two distinct assets, on no match, and on a matching record whose asset ID is invalid.
    const std::vector<Case> cases = {
        {"one file", json::array({fileRecord(assetID, directory, "Caf\u00e9 + Co & 1.mov")}), "ok"},
        {"decomposed name", json::array({fileRecord(assetID, directory, decomposedName)}), "ok"},
        {"two files of one asset, one in upper case",
         json::array(
             {fileRecord(assetID, directory, decomposedName),
              fileRecord("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", directory + "/", "Caf\u00e9 + Co & 1.mov")}),
         "ok"},
        {"other files are ignored",
         json::array({fileRecord(otherAssetID, directory, "Cafe + Co & 1.mov"),
                      fileRecord(otherAssetID, "/volume1/PELK/Other", "Caf\u00e9 + Co & 1.mov"),
                      fileRecord(assetID, directory, decomposedName)}),
         "ok"},
        {"two assets",
         json::array({fileRecord(assetID, directory, decomposedName),
                      fileRecord(otherAssetID, directory, "Caf\u00e9 + Co & 1.mov")}),
         "More than one iconik asset matches this file. Resolve the duplicate in iconik before sharing."},
        {"none", json::array({fileRecord(assetID, directory, "Cafe.mov")}),
         "No matching indexed file was found in iconik. Check the NAS mapping or whether this file has been "
         "indexed."},
        {"invalid asset on a matching file", json::array({fileRecord("nope", directory, decomposedName)}),
         invalidID},
    };
    fake_.answer("GET", assetPath, FakeAnswer::json(200, assetBody(assetID)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.answerOnce("GET", storagePath, FakeAnswer::json(200, page(c.files)));
        const std::size_t assetReads = fake_.requestsTo(assetPath).size();
        auto probe = TaskProbe(client_.lookup(item, mapping));
        EXPECT_EQ(outcome(probe), c.expected);
        // Only a single match leads to one read of that asset. Every failure stops before the
        // asset is read.
        if (c.expected == "ok") {
            EXPECT_EQ(probe.get().id, assetID);
            EXPECT_EQ(fake_.requestsTo(assetPath).size(), assetReads + 1);
        } else {
            EXPECT_EQ(fake_.requestsTo(assetPath).size(), assetReads);
        }
    }
    // The listing asks for the item's server path, "+" and "&" arriving as themselves.
    const auto listings = fake_.requestsTo(storagePath);
    ASSERT_EQ(listings.size(), cases.size());
    const QByteArray target = listings.front().target;
    // "+" must go out escaped as %2B and "&" must not split the query. The decoded "path" value
    // must equal root plus item exactly.
    EXPECT_TRUE(target.contains("%2B")) << target.toStdString();
    const QUrlQuery query(QUrl::fromEncoded(target).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue("path", QUrl::FullyDecoded).toStdString(), "/volume1/PELK/" + item);
    EXPECT_EQ(query.queryItemValue("per_page"), "100");
    // per_page is the last query item, after path.
    EXPECT_TRUE(target.endsWith("&per_page=100")) << target.toStdString();

    // An invalid item path fails before any traffic.
    const std::size_t before = fake_.requests().size();
    // A path climbing out of the root fails as a LinkError, and the unchanged request count shows
    // nothing was sent.
    EXPECT_EQ(outcome(TaskProbe(client_.lookup("../x.mov", mapping))),
              LinkError(LinkError::Code::invalidPath).errorDescription());
    EXPECT_EQ(fake_.requests().size(), before);
}

// Every share failure must either warn that a share may exist or reject the URL. Each case also
// checks that the POST is never retried.
TEST_F(IconikClientTest, ShareFailuresAllWarnThatAShareMayExist) {
    const std::string mayExist =
        "iconik’s response could not be read. A share may already exist; check the asset in iconik before "
        "creating another.";
    struct Case {
        std::string name;
        FakeAnswer answer;
        std::string expected;
    };
    // A default answer with hangUp set: the fake closes the connection without answering.
    FakeAnswer dropped;
    dropped.hangUp = true;
    const std::vector<Case> cases = {
        {"not JSON", FakeAnswer::json(200, "<html>"), mayExist},
        {"no url", FakeAnswer::json(201, R"({"id":"x"})"), mayExist},
        {"url not text", FakeAnswer::json(200, R"({"url":5})"), mayExist},
        {"plain http", FakeAnswer::json(200, R"({"url":"http://share.example/s"})"),
         "iconik returned an invalid share URL."},
        {"javascript", FakeAnswer::json(200, R"({"url":"javascript:void"})"),
         "iconik returned an invalid share URL."},
        {"connection dropped", dropped,
         "The share request lost its connection (-1005). It may already exist. Check this asset’s shares in "
         "iconik before creating another."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.answer("POST", sharePath, c.answer);
        const std::size_t before = fake_.requestsTo(sharePath).size();
        EXPECT_EQ(outcome(TaskProbe(client_.share(assetID, options_))), c.expected);
        // Sent once, even when the connection dropped before any answer.
        EXPECT_EQ(fake_.requestsTo(sharePath).size() - before, 1u);
    }

    // The payload is judged before anything else.
    const std::size_t sent = fake_.requestsTo(sharePath).size();
    EXPECT_EQ(outcome(TaskProbe(client_.share("not-a-uuid", IconikShareOptions(31, true, true, "")))),
              outcome(TaskProbe(client_.share(assetID, IconikShareOptions(31, true, true, "")))));
    EXPECT_NE(outcome(TaskProbe(client_.share("not-a-uuid", IconikShareOptions(31, true, true, "")))),
              invalidID);
    EXPECT_EQ(fake_.requestsTo(sharePath).size(), sent);
}

// A cancelled read ends as "cancelled". A share that has already been sent ignores the cancel and
// still returns its URL. A token cancelled before sending stops both kinds of call.
TEST_F(IconikClientTest, CancellingDropsAReadButNeverASentShare) {
    FakeAnswer slowAsset = FakeAnswer::json(200, assetBody(assetID));
    slowAsset.delay = 300ms;
    fake_.answer("GET", assetPath, slowAsset);
    FakeAnswer slowShare = FakeAnswer::json(200, R"({"url":"https://share.example/s"})");
    slowShare.delay = 300ms;
    fake_.answer("POST", sharePath, slowShare);

    auto readCancel = std::make_shared<IconikCancellation>();
    auto read = TaskProbe(client_.asset(assetID, readCancel));
    // The wait until the fake has the request makes the cancel land after sending, not before.
    ASSERT_TRUE(pelk::test::spinUntil([&] { return fake_.requests().size() == 1; }));
    readCancel->cancel();
    EXPECT_EQ(outcome(read), "cancelled");
    // The share starts on a connection of its own, not on the one the cancel is closing.
    ASSERT_TRUE(pelk::test::spinUntil([&] { return fake_.openConnections() == 0; }));

    auto shareCancel = std::make_shared<IconikCancellation>();
    auto share = TaskProbe(client_.share(assetID, options_, shareCancel));
    ASSERT_TRUE(pelk::test::spinUntil([&] { return fake_.requests().size() == 2; }));
    shareCancel->cancel();
    EXPECT_EQ(outcome(share), "ok");
    EXPECT_EQ(share.get().string(), "https://share.example/s");

    // Cancelled before the request leaves: nothing is sent, share or read.
    auto early = std::make_shared<IconikCancellation>();
    early->cancel();
    EXPECT_EQ(outcome(TaskProbe(client_.share(assetID, options_, early))), "cancelled");
    EXPECT_EQ(outcome(TaskProbe(client_.files(assetID, early))), "cancelled");
    // The count is still 2, the read and the share, so the pre-cancelled calls sent nothing.
    EXPECT_EQ(fake_.requests().size(), 2u);
}

TEST_F(IconikClientTest, SessionFailuresPassThroughBeforeAnyRequest) {
    // The token source fails, and its message must come through unchanged with no request made.
    tokens_.failure = "Sign in to iconik first.";
    EXPECT_EQ(outcome(TaskProbe(client_.asset(assetID))), "Sign in to iconik first.");
    EXPECT_EQ(outcome(TaskProbe(client_.share(assetID, options_))), "Sign in to iconik first.");
    EXPECT_TRUE(fake_.requests().empty());
}

}  // namespace
