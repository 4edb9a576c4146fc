/*
 * Splits a URI reference into percent-decoded parts with Boost.URL and rebuilds encoded text from
 * them. The query is kept as ordered items, so "no value" and "empty value" stay distinct.
 */
#include "core/link/UrlComponents.h"

#include "core/link/PercentEncoding.h"

#include <boost/url/parse.hpp>

namespace pelk {
namespace {

std::vector<QueryItem> splitQuery(std::string_view encoded) {
    std::vector<QueryItem> items;
    // An empty query gives no items, so "?" alone parses to a present but empty list, and string()
    // writes the "?" back.
    if (encoded.empty()) return items;
    std::size_t start = 0;
    while (true) {
        std::size_t end = encoded.find('&', start);
        // npos as a length takes the rest. "a=1&b&c=" gives a with "1", b with no value and c with
        // "", and "a=b=c" splits at the first "=" only.
        std::string_view item = encoded.substr(start, end == std::string_view::npos ? end : end - start);
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            items.push_back({percent::decode(item), std::nullopt});
        } else {
            items.push_back({percent::decode(item.substr(0, eq)), percent::decode(item.substr(eq + 1))});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

std::string view(boost::urls::string_view s) {
    return std::string(s.data(), s.size());
}

}  // namespace

std::optional<UrlComponents> UrlComponents::parse(std::string_view text) {
    // Oversized text is refused before Boost parses anything.
    if (text.size() > maxParseBytes) return std::nullopt;
    auto parsed = boost::urls::parse_uri_reference(boost::urls::string_view(text.data(), text.size()));
    if (!parsed) return std::nullopt;
    const boost::urls::url_view& u = *parsed;

    UrlComponents c;
    if (u.has_scheme()) c.scheme = view(u.scheme());
    if (u.has_authority()) {
        c.host = percent::decode(view(u.encoded_host()));
        if (u.has_userinfo()) {
            c.user = percent::decode(view(u.encoded_user()));
            if (u.has_password()) c.password = percent::decode(view(u.encoded_password()));
        }
        if (u.has_port()) c.port = view(u.port());
    }
    // After an authority the path is empty or begins with "/"; Boost.URL 1.81 lets "//h:x/" through.
    if (u.has_authority() && !u.encoded_path().empty() && u.encoded_path().front() != '/')
        return std::nullopt;
    c.path = percent::decode(view(u.encoded_path()));
    if (u.has_query()) c.queryItems = splitQuery(view(u.encoded_query()));
    if (u.has_fragment()) c.fragment = percent::decode(view(u.encoded_fragment()));
    return c;
}

std::string UrlComponents::string() const {
    std::string out;
    if (scheme) out += *scheme + ":";
    if (host) {
        out += "//";
        if (user) {
            out += percent::encode(*user, percent::Part::user);
            // A password is written only together with a user, and both use the user encoding.
            if (password) out += ":" + percent::encode(*password, percent::Part::user);
            out += "@";
        }
        // A bracketed IP literal such as "[::1]" is written as it stands rather than host-encoded.
        bool ipLiteral = host->size() >= 2 && host->front() == '[' && host->back() == ']';
        out += ipLiteral ? *host : percent::encode(*host, percent::Part::host);
        if (port) out += ":" + *port;
    }
    out += percent::encode(path, percent::Part::path);
    if (queryItems) {
        out += "?";
        bool first = true;
        for (const auto& item : *queryItems) {
            if (!first) out += "&";
            first = false;
            out += percent::encode(item.name, percent::Part::queryItem);
            if (item.value) out += "=" + percent::encode(*item.value, percent::Part::queryItem);
        }
    }
    if (fragment) out += "#" + percent::encode(*fragment, percent::Part::fragment);
    return out;
}

}  // namespace pelk
