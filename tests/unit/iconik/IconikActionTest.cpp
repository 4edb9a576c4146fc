#include "core/iconik/IconikAction.h"
#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using pelk::IconikAction;
using pelk::LinkError;
using Code = LinkError::Code;
using Kind = IconikAction::Kind;

namespace {

constexpr Kind allKinds[] = {Kind::open, Kind::copy, Kind::share};

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Constructing a PelkLink is the validity test; any LinkError counts as a refusal.
bool linkAccepts(const std::string& path) {
    try {
        pelk::PelkLink link(path);
        return true;
    } catch (const LinkError&) {
        return false;
    }
}

// The longest repetition of `piece` that a link still accepts: the link's own encoded limit.
std::string longestLinkPath(std::string_view piece) {
    // Bisection keeps repeat(piece, good) accepted and repeat(piece, bad) refused. good starts at
    // one repetition, taken as accepted, and bad at maxRelativePathBytes / size + 1 repetitions,
    // which is already over the raw byte limit. For a one-byte piece such as "%", bad starts at
    // maxRelativePathBytes + 1 and the range halves on each step.
    std::size_t good = 1;
    std::size_t bad = pelk::PelkLink::maxRelativePathBytes / piece.size() + 1;
    while (bad - good > 1) {
        std::size_t middle = (good + bad) / 2;
        (linkAccepts(repeat(piece, middle)) ? good : bad) = middle;
    }
    return repeat(piece, good);
}

std::optional<Code> decodeError(std::string_view text) {
    try {
        // The result is ignored: only whether decoding throws, and with which code, matters.
        IconikAction::fromString(text);
        return std::nullopt;
    } catch (const LinkError& error) {
        return error.code();
    }
}

}  // namespace

TEST(IconikAction, EncodesTheHandOffForm) {
    IconikAction action(Kind::share, "02_Video/Day 3/A&B=1#2%+?.mov");
    // &, =, #, % and + in the path are percent-encoded, as is the space, while / and ? stay
    // literal.
    EXPECT_EQ(action.url().string(),
              "pelklink://iconik?v=1&action=share&path=02_Video/Day%203/A%26B%3D1%232%25%2B?.mov");
}

TEST(IconikAction, KindsAreExactRawValues) {
    EXPECT_EQ(IconikAction::kindFromRawValue("open"), Kind::open);
    EXPECT_EQ(IconikAction::kindFromRawValue("copy"), Kind::copy);
    EXPECT_EQ(IconikAction::kindFromRawValue("share"), Kind::share);
    // Matching is exact: other case, surrounding spaces, the empty string and unknown words are
    // all refused.
    for (std::string_view raw : {"Open", "SHARE", " copy", "open ", "", "delete"}) {
        EXPECT_EQ(IconikAction::kindFromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(IconikAction, EveryKindRoundTripsAwkwardPaths) {
    // Paths with URL delimiters, literal escapes, Unicode and dot-like names that are not dot
    // segments, plus lengths at each limit: the raw byte limit, and the longest PelkLink accepts
    // for pieces that grow when encoded.
    std::vector<std::string> paths = {
        "a",
        "Folder With Spaces/file name.mov",
        "a&b=c#d%e+f?g/h",
        "%2F/%25/+/++",
        "100% sure?/x#y",
        "Ünïcödé/日本語/файл.mov",
        "Cafe\u0301/Caf\u00e9.mov",  // decomposed and precomposed stay as given
        ".hidden/..two/three..",
        repeat("a", pelk::PelkLink::maxRelativePathBytes),
        longestLinkPath("%"),
        longestLinkPath("é"),
        longestLinkPath("&"),
        repeat("ab/", 5461) + "c",  // 16384 bytes in 5462 components
    };
    // Each path is checked three ways: kept as given, decoded back from the URL string, and
    // rebuilt from the Url object.
    for (Kind kind : allKinds) {
        for (const auto& path : paths) {
            IconikAction action(kind, path);
            EXPECT_EQ(action.path(), path);
            IconikAction decoded = IconikAction::fromString(action.url().string());
            EXPECT_EQ(decoded, action) << action.url().string().substr(0, 200);
            EXPECT_EQ(IconikAction(action.url()), action);
        }
    }
}

TEST(IconikAction, ConstructionAppliesTheLinkPathRules) {
    struct Case {
        std::string path;
        Code code;
    };
    // Empty paths, leading or trailing slashes, empty, . or .. components, backslashes, control
    // and zero-width characters, and invalid UTF-8 give invalidPath. Too much length, raw or after
    // encoding, gives tooLong.
    std::vector<Case> cases = {
        {"", Code::invalidPath},
        {"/a", Code::invalidPath},
        {"a/", Code::invalidPath},
        {"a//b", Code::invalidPath},
        {"a/./b", Code::invalidPath},
        {"a/../b", Code::invalidPath},
        {"a\\b", Code::invalidPath},
        {"a\tb", Code::invalidPath},
        {"a\u200Bb", Code::invalidPath},
        {"\xFF", Code::invalidPath},
        {repeat("a", pelk::PelkLink::maxRelativePathBytes + 1), Code::tooLong},
        // Short enough as text, too long once percent-encoded in a link.
        {longestLinkPath("%") + "%", Code::tooLong},
    };
    for (const auto& c : cases) {
        try {
            IconikAction action(Kind::open, c.path);
            // Reaching this line means the path was accepted, which fails the row.
            ADD_FAILURE() << "accepted " << c.path.substr(0, 40);
        } catch (const LinkError& error) {
            EXPECT_EQ(error.code(), c.code) << c.path.substr(0, 40);
        }
    }
}

TEST(IconikAction, DecodesItemsInAnyOrder) {
    // Items come in another order. + stays a plus, not a space, while %20 decodes to a space.
    IconikAction action = IconikAction::fromString("pelklink://iconik?path=a+b/c%20d&action=copy&v=1");
    EXPECT_EQ(action.kind(), Kind::copy);
    EXPECT_EQ(action.path(), "a+b/c d");
}

TEST(IconikAction, DecodingRefusesEverythingElse) {
    const std::string base = "pelklink://iconik?v=1&action=open&path=";
    struct Case {
        std::string url;
        Code code;
    };
    // Faults in the decoded path keep their PelkLink code. Everything else gives invalidLink: a
    // case-sensitive scheme or host mismatch, a port, user info, a fragment, bad escapes or raw
    // spaces, missing, extra, repeated or valueless items, a version other than exactly 1, and an
    // unknown action.
    std::vector<Case> cases = {
        // Relative-path faults pass through as they are.
        {base, Code::invalidPath},
        {base + "a/../b", Code::invalidPath},
        {base + "..", Code::invalidPath},
        {base + "/a", Code::invalidPath},
        {base + "a%2F%2Fb", Code::invalidPath},
        {base + "a%5Cb", Code::invalidPath},
        {base + "a%09b", Code::invalidPath},
        {base + "%FF", Code::invalidPath},
        {base + repeat("a", pelk::PelkLink::maxRelativePathBytes + 1), Code::tooLong},
        // Everything else is a malformed action.
        {"", Code::invalidLink},
        {"not a url", Code::invalidLink},
        {base + "a%zz", Code::invalidLink},
        {base + "a b", Code::invalidLink},
        {"PELKLINK://iconik?v=1&action=open&path=a", Code::invalidLink},
        {"Pelklink://iconik?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://ICONIK?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://nas?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink:iconik?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink:///iconik?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik/?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik:80?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik:?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://me@iconik?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://me:pw@iconik?v=1&action=open&path=a", Code::invalidLink},
        {"pelklink://@iconik?v=1&action=open&path=a", Code::invalidLink},
        {base + "a#f", Code::invalidLink},
        {base + "a#", Code::invalidLink},
        {"pelklink://iconik", Code::invalidLink},
        {"pelklink://iconik?", Code::invalidLink},
        {"pelklink://iconik?v=1&action=open", Code::invalidLink},
        {base + "a&x=1", Code::invalidLink},
        {base + "a&", Code::invalidLink},
        {"pelklink://iconik?v=1&v=1&action=open", Code::invalidLink},
        {"pelklink://iconik?v=1&action=open&action=open", Code::invalidLink},
        {"pelklink://iconik?v=1&action=open&path", Code::invalidLink},
        {"pelklink://iconik?v&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?V=1&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=1&Action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=2&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=01&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=1.0&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=%201&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=&action=open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=1&action=Open&path=a", Code::invalidLink},
        {"pelklink://iconik?v=1&action=open%20&path=a", Code::invalidLink},
        {"pelklink://iconik?v=1&action=&path=a", Code::invalidLink},
        {"pelklink://iconik?v=1&action=delete&path=a", Code::invalidLink},
        // A bad version outranks a bad path.
        {"pelklink://iconik?v=2&action=open&path=..", Code::invalidLink},
    };
    for (const auto& c : cases) {
        // substr keeps failure output short for the very long rows.
        EXPECT_EQ(decodeError(c.url), c.code) << c.url.substr(0, 120);
    }
}

TEST(IconikAction, SizeLimitComesBeforeEveryOtherCheck) {
    const std::string base = "pelklink://iconik?v=1&action=open&path=";
    // "%61" decodes to "a": a valid path, however long the URL text gets.
    std::size_t escapes = (IconikAction::maxUrlBytes - base.size()) / 3;
    std::string exact = base + repeat("%61", escapes);
    exact += repeat("a", IconikAction::maxUrlBytes - exact.size());
    ASSERT_EQ(exact.size(), 32768u);
    std::size_t plain = exact.size() - base.size() - 3 * escapes;
    // One a per escape plus the padding: 10909 + 2 = 10911 bytes of a.
    EXPECT_EQ(IconikAction::fromString(exact).path(), repeat("a", escapes + plain));

    std::string over = exact + "a";
    // One byte over the limit is refused as a malformed link.
    EXPECT_EQ(decodeError(over), Code::invalidLink);
    // Over the limit, even a text that is not a URL at all is only "malformed".
    EXPECT_EQ(decodeError(repeat("\\", 32769)), Code::invalidLink);
    // This 32769-byte URL ends its path in /.., which would be invalidPath, yet it reports
    // invalidLink, so size is checked before the path.
    EXPECT_EQ(decodeError(base + repeat("a", 32769 - base.size() - 3) + "/..").value(), Code::invalidLink);
}
