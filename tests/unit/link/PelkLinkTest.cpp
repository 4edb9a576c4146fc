#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"

#include <gtest/gtest.h>

#include <optional>

using pelk::LinkError;
using pelk::PelkLink;
using Code = LinkError::Code;

namespace {

const std::string prefix = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=";

std::optional<Code> parseError(const std::string& text) {
    try {
        PelkLink::fromString(text);
        return std::nullopt;
    } catch (const LinkError& error) {
        return error.code();
    }
}

std::optional<Code> pathError(const std::string& path) {
    try {
        PelkLink{path};
        return std::nullopt;
    } catch (const LinkError& error) {
        return error.code();
    }
}

}  // namespace

TEST(PelkLink, EmptyPathNamesTheShareRoot) {
    PelkLink link("");
    EXPECT_EQ(link.url().string(), prefix);
    EXPECT_EQ(link.displayName(), "PELK-NAS-1");
    EXPECT_EQ(PelkLink(link.url()).relativePath(), "");
}

TEST(PelkLink, RoundTripsPathsWithReservedAndNonAsciiCharacters) {
    for (std::string path :
         {"Projects/Spring 2026/cut & mix = final.mov", "a+b/c#d/100%/why?", "Café/Ünïcode/日本語/🎬.mp4",
          "it's/semi;colon/@home/:x", ".hidden/a..b/...", "%2F/%41"}) {
        SCOPED_TRACE(path);
        PelkLink link(path);
        EXPECT_EQ(PelkLink::fromString(link.url().string()).relativePath(), path);
        // "+" is escaped, so no parser can take it for a space.
        EXPECT_EQ(link.url().string().find('+'), std::string::npos);
    }
}

TEST(PelkLink, DisplayNameIsTheLastComponent) {
    EXPECT_EQ(PelkLink("a/b/Clip 01.mov").displayName(), "Clip 01.mov");
    EXPECT_EQ(PelkLink("Folder").displayName(), "Folder");
}

TEST(PelkLink, RelativePathRules) {
    struct Case {
        std::string path;
        std::optional<Code> error;
    };
    const std::string twoByte = "é";  // 2 UTF-8 bytes
    const Case cases[] = {
        {"a/b", std::nullopt},
        {".a/..b/a..b/...", std::nullopt},
        {"/a", Code::invalidPath},
        {"a/", Code::invalidPath},
        {"a//b", Code::invalidPath},
        {".", Code::invalidPath},
        {"a/../b", Code::invalidPath},
        {"a/./b", Code::invalidPath},
        {"a\\b", Code::invalidPath},
        {"a\tb", Code::invalidPath},
        {"a\nb", Code::invalidPath},
        {std::string("a\0b", 3), Code::invalidPath},
        {"a\u200Bb", Code::invalidPath},  // zero-width space (Cf)
        {"a\u202Eb", Code::invalidPath},  // right-to-left override (Cf)
        {"a\xC3", Code::invalidPath},     // truncated UTF-8
        // The size limit wins over every structural rule.
        {std::string(16385, '/'), Code::tooLong},
        {std::string(16384, 'a'), std::nullopt},
        {std::string(16385, 'a'), Code::tooLong},
        // Multi-byte characters count by their bytes.
        {[&] {
             std::string s;
             for (int i = 0; i < 8192; ++i) s += twoByte;
             return s;
         }(),
         Code::tooLong},  // 16,384 bytes, but over 32 KiB once percent-encoded
        {[&] {
             std::string s;
             for (int i = 0; i < 8192; ++i) s += twoByte;
             return s + "a";
         }(),
         Code::tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        EXPECT_EQ(pathError(c.path), c.error);
    }
}

TEST(PelkLink, EncodedLinkLimitIsExactAt32KiB) {
    // Each "&" is written as three bytes, so the limit falls inside the 16 KiB path limit.
    const std::size_t budget = PelkLink::maxLinkBytes - prefix.size();
    std::string fits(budget / 3, '&');
    fits += std::string(budget % 3, 'a');
    ASSERT_EQ(PelkLink(fits).url().string().size(), PelkLink::maxLinkBytes);
    EXPECT_EQ(pathError(fits + "a"), Code::tooLong);

    // Parsing checks the size before anything else.
    std::string exact = prefix + std::string(PelkLink::maxLinkBytes - prefix.size(), 'a');
    EXPECT_EQ(parseError(exact), Code::tooLong);  // fits the link limit, fails the 16 KiB path limit
    EXPECT_EQ(parseError(exact + "a"), Code::tooLong);
    EXPECT_EQ(parseError(std::string(PelkLink::maxLinkBytes + 1, '%')), Code::tooLong);
    EXPECT_EQ(parseError(std::string(PelkLink::maxLinkBytes, '%')), Code::invalidLink);
}

TEST(PelkLink, ParsingRefusalsAndTheirPrecedence) {
    struct Case {
        std::string url;
        std::optional<Code> error;
    };
    const Case cases[] = {
        {prefix + "a/b", std::nullopt},
        {"PELKLINK://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", std::nullopt},
        {"pelklink://nas?path=a&share=PELK-NAS-1&server=pelk-nas&v=1", std::nullopt},
        {"pelklink://NAS?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://nas/?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"https://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink:nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://u@nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://u:p@nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://nas:80?v=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {prefix + "a#frag", Code::invalidLink},
        {"pelklink://nas", Code::invalidLink},
        {"pelklink://nas?", Code::invalidLink},
        {"pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1", Code::invalidLink},
        {prefix + "a&x=1", Code::invalidLink},
        {"pelklink://nas?v=1&v=1&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://nas?V=1&server=pelk-nas&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path", Code::invalidLink},
        // Structure wins over the version, the version over server and share.
        {"pelklink://nas?v=2&v=1&share=PELK-NAS-1&path=a", Code::invalidLink},
        {"pelklink://nas?v=2&server=other&share=PELK-NAS-1&path=a", Code::unsupportedVersion},
        {"pelklink://nas?v=&server=pelk-nas&share=PELK-NAS-1&path=a", Code::unsupportedVersion},
        {"pelklink://nas?v=1&server=other&share=PELK-NAS-1&path=a", Code::unapprovedShare},
        {"pelklink://nas?v=1&server=PELK-NAS&share=PELK-NAS-1&path=a", Code::unapprovedShare},
        {"pelklink://nas?v=1&server=pelk-nas&share=pelk-nas-1&path=a", Code::unapprovedShare},
        {"pelklink://nas?v=1&server=other&share=PELK-NAS-1&path=a/../b", Code::unapprovedShare},
        {prefix + "a/../b", Code::invalidPath},
        {prefix + "a%2F..%2Fb", Code::invalidPath},
        {prefix + "a%09b", Code::invalidPath},
        {prefix + "%2Fa", Code::invalidPath},
        {"not a url", Code::invalidLink},
        {"", Code::invalidLink},
        {prefix + "%zz", Code::invalidLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(parseError(c.url), c.error);
    }
}

TEST(PelkLink, DecodingKeepsPlusAndTurnsEncodedSlashIntoSeparator) {
    EXPECT_EQ(PelkLink::fromString(prefix + "a+b%2Bc").relativePath(), "a+b+c");
    EXPECT_EQ(PelkLink::fromString(prefix + "a%2Fb").relativePath(), "a/b");
    EXPECT_EQ(PelkLink::fromString(prefix + "a%20b").relativePath(), "a b");
}

TEST(LinkError, DescriptionsAreFixed) {
    const std::pair<LinkError, std::string> cases[] = {
        {LinkError(Code::invalidLink),
         "This Pelk Link is malformed or contains unsupported options. Copy a new link from the original "
         "item."},
        {LinkError(Code::tooLong),
         "This Pelk Link is too long. Relative paths must be at most 16 KiB and encoded links at most 32 "
         "KiB."},
        {LinkError(Code::unsupportedVersion), "This link uses an unsupported Pelk Link version."},
        {LinkError(Code::unapprovedShare), "This link does not point to the configured PELK-NAS-1 share."},
        {LinkError(Code::invalidPath), "The link contains an invalid relative path."},
        {LinkError(Code::outsideShare),
         "This item is outside the configured NAS share, or its symbolic link leads outside it."},
        {LinkError(Code::notMounted),
         "The PELK-NAS-1 share is not mounted. Connect to the NAS, then try again. Check office connectivity "
         "or Tailscale when away."},
        {LinkError(Code::missingItem),
         "The linked item could not be found. It may have been moved or renamed."},
        {LinkError(Code::accessDenied), "Your NAS account does not have permission to access this item."},
        {LinkError::unavailable(""),
         "The NAS item could not be accessed. Check connectivity and your NAS permissions. "},
        {LinkError::unavailable("Host is down"),
         "The NAS item could not be accessed. Check connectivity and your NAS permissions. Host is down"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.errorDescription(), text);
        EXPECT_STREQ(error.what(), text.c_str());
    }
}
