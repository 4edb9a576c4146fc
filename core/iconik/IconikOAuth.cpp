/*
 * Implements the stateless sign-in helpers: the PKCE challenge of a verifier, the judging of the
 * raw HTTP request that reaches the loopback callback, and the vetting of share URLs. callbackCode
 * checks the request line, then the single Host field, then the target and its query items, and
 * only after the state matches does it look for an error or a code. Each rejection is an
 * IconikFailure whose text tells which kind of check failed.
 */
#include "core/iconik/IconikOAuth.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikSignInDeclined.h"
#include "core/link/AsciiText.h"
#include "core/link/Unicode.h"
#include "core/link/UrlComponents.h"
#include "pelk/BuildConfig.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace pelk {
namespace {

// These follow from redirectURI and must change with it.
constexpr std::string_view callbackHost = "localhost:49183";
// Prefixed to the bare request target so that UrlComponents can parse it as a whole URL.
constexpr std::string_view callbackBase = "http://localhost:49183";
constexpr std::string_view callbackPath = "/iconik/callback";
// Requiring the question mark here refuses a target without any query before parsing starts.
constexpr std::string_view callbackTargetPrefix = "/iconik/callback?";

// Lines end at CR LF only: a bare LF stays inside its line.
std::vector<std::string_view> crlfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find("\r\n", start);
        // Text without CR LF, empty text included, still yields one line, so callers can always
        // take front().
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

std::vector<std::string_view> spaceSeparated(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        // Empty pieces are dropped, so a run of spaces acts as one separator and leading or
        // trailing spaces add nothing.
        if (end > start) pieces.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool startsWithHostField(std::string_view line) {
    constexpr std::string_view name = "host:";
    // substr clamps at the line's end, so a line shorter than five characters simply compares
    // unequal.
    return ascii::lower(line.substr(0, name.size())) == name;
}

// HTTP's optional white space around a field value.
std::string_view trimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string IconikOAuth::webOrigin() {
    return std::string("https://") + build::iconikHost;
}

std::string IconikOAuth::challenge(std::string_view verifier) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    // The digest covers the verifier's bytes exactly as given, with no terminator.
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());

    // Base64 of 32 bytes is 44 characters; EVP_EncodeBlock adds a terminating NUL.
    std::array<unsigned char, 45> base64{};
    int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
    std::string text(reinterpret_cast<const char*>(base64.data()), static_cast<std::size_t>(length));

    // Turns standard base64 into base64url.
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    // The 32-byte digest encodes to 44 characters ending in one '=', so the result is 43
    // characters.
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

std::string IconikOAuth::callbackCode(std::string_view request, std::string_view state) {
    std::vector<std::string_view> lines = crlfLines(request);
    // The request line must be exactly the method, the target and the version.
    std::vector<std::string_view> requestLine = spaceSeparated(lines.front());
    if (requestLine.size() != 3) throw IconikFailure(texts::invalidSignInResponse);
    if (requestLine[0] != "GET" || requestLine[2] != "HTTP/1.1")
        throw IconikFailure(texts::invalidSignInResponse);

    std::vector<std::string_view> hostLines;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (startsWithHostField(lines[i])) hostLines.push_back(lines[i]);
    }
    // A missing or repeated Host field is refused. The value after the five characters of "host:",
    // trimmed of blanks and tabs, must equal localhost:49183.
    if (hostLines.size() != 1) throw IconikFailure(texts::invalidSignInResponse);
    if (trimmed(hostLines.front().substr(5)) != callbackHost)
        throw IconikFailure(texts::invalidSignInResponse);

    std::string_view target = requestLine[1];
    if (!target.starts_with(callbackTargetPrefix)) throw IconikFailure(texts::invalidSignInResponse);
    auto url = UrlComponents::parse(std::string(callbackBase) + std::string(target));
    // The parse must succeed, the path must be the callback path exactly, there must be no
    // fragment, and query items must be present.
    if (!url || url->path != callbackPath || url->fragment || !url->queryItems) {
        throw IconikFailure(texts::invalidSignInResponse);
    }
    // Percent-escapes that decode to something other than UTF-8 text are no query items at all.
    for (const auto& item : *url->queryItems) {
        if (!unicode::isValidUtf8(item.name) || (item.value && !unicode::isValidUtf8(*item.value))) {
            throw IconikFailure(texts::invalidSignInResponse);
        }
    }

    // std::less<> allows find() with string literals without building a std::string.
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& item : *url->queryItems) {
        // A bare name without a value, or a name given twice, is refused, so each name maps to
        // exactly one value.
        if (!item.value) throw IconikFailure(texts::invalidSignInQueryItem);
        if (!values.emplace(item.name, *item.value).second)
            throw IconikFailure(texts::invalidSignInQueryItem);
    }

    auto stateItem = values.find("state");
    // The state is judged before anything else in the query, so an error answer with a wrong or
    // missing state counts as a mismatch rather than a decline. An empty expected state never
    // matches.
    if (state.empty() || stateItem == values.end() || stateItem->second != state) {
        throw IconikFailure(texts::signInMismatch);
    }
    if (values.contains("error")) throw IconikSignInDeclined();
    auto codeItem = values.find("code");
    // For example, "code=abc&state=xyz" with state "xyz" returns "abc"; an empty "code=" falls
    // through to noSignInCode.
    if (codeItem != values.end() && !codeItem->second.empty()) return codeItem->second;
    throw IconikFailure(texts::noSignInCode);
}

Url IconikOAuth::safeShareURL(std::string_view text) {
    auto url = Url::parse(text);
    if (!url) throw IconikFailure(texts::invalidShareURL);
    const UrlComponents& c = url->components();
    if (!c.scheme || *c.scheme != "https") throw IconikFailure(texts::invalidShareURL);
    if (!c.host || c.host->empty()) throw IconikFailure(texts::invalidShareURL);
    // A URL carrying credentials or an explicit port is refused even when its scheme and host
    // pass.
    if (c.user || c.password || c.port) throw IconikFailure(texts::invalidShareURL);
    return *url;
}

}  // namespace pelk
