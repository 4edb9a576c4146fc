/*
 * Tests IconikOAuth's sign-in pieces: its constants against the loopback listener, the PKCE code
 * challenge, the judging of the raw HTTP request that reaches the callback, and the check on share
 * URLs. callbackCode takes the request text and the expected state, then either returns the code
 * or throws. The outcome helper folds these results into strings, so one table can list the
 * expected result of each request.
 */
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"
#include "core/iconik/IconikSignInDeclined.h"
#include "pelk/BuildConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pelk::IconikFailure;
using pelk::IconikOAuth;
using pelk::IconikSignInDeclined;

namespace {

// Failure messages for a malformed request, a malformed query item, a state mismatch and a missing
// code. "declined" stands for IconikSignInDeclined, whose text is not compared in the table.
const std::string structural = "Invalid sign-in response. Please sign in again.";
const std::string badItem = "Invalid sign-in response.";
const std::string mismatch = "Sign-in response did not match. Please sign in again.";
const std::string noCode = "No sign-in code was returned.";
const std::string declined = "declined";

// Builds a well-formed request: the request line, the given Host line, two more headers and a
// blank line, each ending in CRLF. The default Host carries the port from redirectURI.
std::string request(std::string_view target, std::string_view host = "Host: localhost:49183") {
    return "GET " + std::string(target) + " HTTP/1.1\r\n" + std::string(host) +
           "\r\nUser-Agent: test\r\nAccept: */*\r\n\r\n";
}

// The code, the failure's message, or "declined".
std::string outcome(std::string_view text, std::string_view state) {
    try {
        return "code:" + IconikOAuth::callbackCode(text, state);
    } catch (const IconikFailure& failure) {
        return failure.message();
    } catch (const IconikSignInDeclined&) {
        return declined;
    }
}

}  // namespace

// The port in redirectURI must agree with request's default Host, since callbackCode accepts only
// localhost:49183.
TEST(IconikOAuth, ConstantsAgreeWithTheLoopbackListener) {
    EXPECT_EQ(IconikOAuth::clientID, "3e34d5d8-45db-94a5-d4f6-9c9b43a29c77");
    EXPECT_EQ(IconikOAuth::redirectURI, "http://localhost:49183/iconik/callback");
    EXPECT_EQ(IconikOAuth::scopes, "assets:read assets:write");
    EXPECT_EQ(IconikOAuth::webOrigin(), std::string("https://") + pelk::build::iconikHost);
    EXPECT_EQ(IconikSignInDeclined().errorDescription(), "Sign-in was declined or cancelled.");
    EXPECT_STREQ(IconikSignInDeclined().what(), "Sign-in was declined or cancelled.");
}

// The challenge is the unpadded base64url form of a 32-byte digest: 256 bits at 6 bits per
// character rounds up to 43 characters. The URL alphabet replaces + and /, and padding is dropped.
TEST(IconikOAuth, ChallengeIsUnpaddedBase64UrlOfTheDigest) {
    struct Case {
        std::string verifier;
        std::string challenge;
    };
    std::vector<Case> cases = {
        // RFC 7636, Appendix B.
        {"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"},
        // Standard Base64 of this digest holds "+", "/" and "=".
        {"verifier-0", "EqA-Truq2E3T7ZHntu_RcI4c0mwlJC-se84e1IKK-ZU"},
        {"", "47DEQpj8HBSa-_TImW-5JCeuQeRkm5NMpJWZG3hSuFU"},
        {"Ünïcødé", "vvFPZwyGYtRkCPG0trf6BS_3wUnK443nZFnzBfhHorg"},
    };
    for (const auto& c : cases) {
        std::string challenge = IconikOAuth::challenge(c.verifier);
        EXPECT_EQ(challenge, c.challenge) << c.verifier;
        EXPECT_EQ(challenge.size(), 43u);
        EXPECT_EQ(challenge.find_first_of("+/="), std::string::npos);
    }
}

// A request passes only with exactly three space-separated pieces (GET, target, HTTP/1.1), CRLF
// line ends, and one Host header. That header's name matches case-insensitively and its trimmed
// value must be exactly localhost:49183. The target must be /iconik/callback with a query and no
// fragment, and values are percent-decoded as UTF-8 with + kept.
TEST(IconikOAuth, CallbackRequestsAreJudgedStepByStep) {
    const std::string ok = "/iconik/callback?code=abc&state=S";
    struct Case {
        std::string name;
        std::string text;
        std::string state;
        std::string expected;
    };
    // Once the request is well-formed, items are checked first for duplicates, empty items and a
    // missing =. Then the state is compared exactly after decoding, and an empty expected state
    // never matches. Next an error item declines, and only then must the code be non-empty. So
    // code=a&code=b&state=T gives the item failure, not the mismatch.
    std::vector<Case> cases = {
        {"plain redirect", request(ok), "S", "code:abc"},
        {"only request line and host", "GET " + ok + " HTTP/1.1\r\nHost: localhost:49183", "S", "code:abc"},
        {"header name in lower case, no space", request(ok, "host:localhost:49183"), "S", "code:abc"},
        {"header name in capitals", request(ok, "HOST: localhost:49183"), "S", "code:abc"},
        {"value with trailing spaces", request(ok, "Host:   localhost:49183   "), "S", "code:abc"},
        {"value after a tab", request(ok, "Host:\tlocalhost:49183"), "S", "code:abc"},
        {"runs of spaces in the request line", "GET   " + ok + "   HTTP/1.1\r\nHost: localhost:49183\r\n\r\n",
         "S", "code:abc"},
        {"other headers that merely contain host",
         request(ok, "X-Forwarded-Host: evil:1\r\nHostname: x\r\nHost: localhost:49183"), "S", "code:abc"},
        {"items in another order", request("/iconik/callback?state=S&code=abc"), "S", "code:abc"},
        {"extra items are ignored", request(ok + "&session_state=x&iss="), "S", "code:abc"},
        {"percent-encoded ampersand inside the code", request("/iconik/callback?code=a%26b%3Dc&state=S"), "S",
         "code:a&b=c"},
        {"plus is not a space", request("/iconik/callback?code=a+b&state=S"), "S", "code:a+b"},
        {"state compared after decoding", request("/iconik/callback?code=abc&state=S%20T"), "S T",
         "code:abc"},

        {"empty request", "", "S", structural},
        {"request line only", "GET " + ok + " HTTP/1.1", "S", structural},
        {"no host line", "GET " + ok + " HTTP/1.1\r\nAccept: */*\r\n\r\n", "S", structural},
        {"two host lines", request(ok, "Host: localhost:49183\r\nHost: localhost:49183"), "S", structural},
        {"host without port", request(ok, "Host: localhost"), "S", structural},
        {"host value in capitals", request(ok, "Host: LOCALHOST:49183"), "S", structural},
        {"numeric loopback host", request(ok, "Host: 127.0.0.1:49183"), "S", structural},
        {"other port", request(ok, "Host: localhost:49184"), "S", structural},
        {"space inside the field name", request(ok, "Host : localhost:49183"), "S", structural},
        {"bare LF line ends", "GET " + ok + " HTTP/1.1\nHost: localhost:49183\n\n", "S", structural},
        {"LF-only host line after a CRLF request line", "GET " + ok + " HTTP/1.1\r\nHost: localhost:49183\n",
         "S", structural},
        {"POST", "POST " + ok + " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n", "S", structural},
        {"method in lower case", "get " + ok + " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n", "S", structural},
        {"HTTP/1.0", "GET " + ok + " HTTP/1.0\r\nHost: localhost:49183\r\n\r\n", "S", structural},
        {"four pieces", "GET " + ok + " HTTP/1.1 x\r\nHost: localhost:49183\r\n\r\n", "S", structural},
        {"tab as separator", "GET\t" + ok + " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n", "S", structural},
        {"favicon", request("/favicon.ico"), "S", structural},
        {"no query", request("/iconik/callback"), "S", structural},
        {"trailing slash", request("/iconik/callback/?code=abc&state=S"), "S", structural},
        {"absolute-form target", request("http://localhost:49183" + ok), "S", structural},
        {"fragment", request(ok + "#x"), "S", structural},
        {"empty fragment", request(ok + "#"), "S", structural},
        {"malformed escape", request("/iconik/callback?code=%zz&state=S"), "S", structural},
        {"escape that is not UTF-8", request("/iconik/callback?code=%FF&state=S"), "S", structural},
        {"character a URL may not hold", request("/iconik/callback?code=a\"b&state=S"), "S", structural},

        {"code twice", request(ok + "&code=def"), "S", badItem},
        {"state twice", request(ok + "&state=S"), "S", badItem},
        {"item without value", request(ok + "&flag"), "S", badItem},
        {"repeated extra item", request(ok + "&x=1&x=1"), "S", badItem},
        {"empty item", request(ok + "&"), "S", badItem},
        {"bad item outranks wrong state", request("/iconik/callback?code=a&code=b&state=T"), "S", badItem},

        {"other state", request("/iconik/callback?code=abc&state=T"), "S", mismatch},
        {"state differing in case", request("/iconik/callback?code=abc&state=s"), "S", mismatch},
        {"no state item", request("/iconik/callback?code=abc"), "S", mismatch},
        {"empty query", request("/iconik/callback?"), "S", mismatch},
        {"empty expected state", request(ok), "", mismatch},
        {"empty expected and sent state", request("/iconik/callback?code=abc&state="), "", mismatch},
        {"error with other state", request("/iconik/callback?error=access_denied&state=T"), "S", mismatch},

        {"error", request("/iconik/callback?error=access_denied&state=S"), "S", declined},
        {"empty error", request("/iconik/callback?error=&state=S"), "S", declined},
        {"error wins over code", request("/iconik/callback?code=abc&error=x&state=S"), "S", declined},

        {"empty code", request("/iconik/callback?code=&state=S"), "S", noCode},
        {"no code", request("/iconik/callback?state=S"), "S", noCode},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(c.text, c.state), c.expected) << c.name;
    }
}

// safeShareURL accepts only a lower-case https scheme followed by //, a non-empty host, no user
// info, no port (not even 443 or an empty one) and no space. Everything else is refused with one
// message.
TEST(IconikOAuth, ShareUrlsMustBePlainHttps) {
    std::vector<std::string> accepted = {
        "https://share.example.com/s/abc?token=1&x=%20#frag",
        "https://" + std::string(pelk::build::iconikHost) + "/share/x",
        "https://h",
    };
    for (const auto& text : accepted) {
        // string() must give back the input unchanged, so accepted URLs are not normalized.
        EXPECT_EQ(IconikOAuth::safeShareURL(text).string(), text);
    }
    std::vector<std::string> refused = {
        "",
        "not a url",
        "http://share.example.com/s/abc",
        "HTTPS://share.example.com/s/abc",
        "ftp://share.example.com/s/abc",
        "https://user@share.example.com/s",
        "https://user:pw@share.example.com/s",
        "https://@share.example.com/s",
        "https://share.example.com:443/s",
        "https://share.example.com:/s",
        "https:///s/abc",
        "https:share.example.com/s",
        "//share.example.com/s",
        "https://share.example.com/s abc",
    };
    for (const auto& text : refused) {
        try {
            IconikOAuth::safeShareURL(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const IconikFailure& failure) {
            EXPECT_EQ(failure.message(), "iconik returned an invalid share URL.") << text;
        }
    }
}
