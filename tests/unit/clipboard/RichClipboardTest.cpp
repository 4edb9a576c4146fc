/*
 * Tests RichClipboard::write against a RecordingPasteboard, which logs its calls and stores the
 * items written. A successful write clears the pasteboard and then writes one item in the order
 * html, rtf, uri-list, plain. The HTML carries an escaped href and name, the RTF equals
 * RtfDocument::hyperlink's output, and both plain-text types carry the URL. A name that is not
 * valid UTF-8 must leave the pasteboard untouched, and a refused write must return false after the
 * clear.
 */
#include "core/link/PelkLink.h"
#include "core/link/RichClipboard.h"
#include "core/link/RtfDocument.h"
#include "tests/support/RecordingPasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pelk::PasteboardRepresentation;
using pelk::PelkLink;
using pelk::RichClipboard;
using pelk::RtfDocument;
using pelk::Url;
using pelk::test::RecordingPasteboard;

namespace {

// The URL is built with PelkLink for a relative path, the same way the application builds it.
Url linkURL(const std::string& relativePath) {
    return PelkLink(relativePath).url();
}

// Order is kept, so the comparison checks the order of representations as well as the set.
std::vector<std::string> types(const std::vector<PasteboardRepresentation>& item) {
    std::vector<std::string> out;
    for (const auto& representation : item) out.push_back(representation.type);
    return out;
}

}  // namespace

// '&' must be escaped before the other characters, or the '&' of a fresh "&lt;" would become
// "&amp;lt;". Text that already reads "&lt;" therefore becomes "&amp;lt;". Apostrophes, non-ASCII
// characters and braces pass through unchanged.
TEST(RichClipboard, HtmlEscapesAmpersandFirstAndLeavesApostrophes) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const std::vector<Case> cases = {
        {"a<b>c", "a&lt;b&gt;c"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"it's", "it's"},
        {"&lt; stays text", "&amp;lt; stays text"},
        {"<\"&\">", "&lt;&quot;&amp;&quot;&gt;"},
        {"Café 🎬 {x}\\y", "Café 🎬 {x}\\y"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RichClipboard::escapeHtml(c.text), c.escaped) << c.text;
}

TEST(RichClipboard, WritesOneItemInFourRepresentations) {
    // The path contains '&' so that the URL does too, which the assertion below relies on to
    // exercise href escaping.
    Url url = linkURL("Projects/Tom & Jerry/cut 1.mov");
    std::string name = "Tom's <cut> & \"final\".mov";
    RecordingPasteboard pasteboard;

    ASSERT_TRUE(RichClipboard::write(url, name, pasteboard));

    EXPECT_EQ(pasteboard.calls, (std::vector<std::string>{"clear", "write"}));
    ASSERT_EQ(pasteboard.items.size(), 1u);
    EXPECT_EQ(types(pasteboard.items[0]),
              (std::vector<std::string>{"text/html", "text/rtf", "text/uri-list", "text/plain"}));

    const std::string& link = url.string();
    ASSERT_NE(link.find('&'), std::string::npos);
    std::string href = link;
    // Each '&' becomes "&amp;", and the next search starts 5 characters on, past the inserted
    // entity, so its own '&' is not replaced again. For example, "a&b" becomes "a&amp;b".
    for (std::size_t at = href.find('&'); at != std::string::npos; at = href.find('&', at + 5))
        href.replace(at, 1, "&amp;");
    EXPECT_EQ(*pasteboard.data("text/html"), "<html><body><a href=\"" + href +
                                                 "\">Tom's &lt;cut&gt; &amp; &quot;final&quot;.mov"
                                                 "</a></body></html>");
    // Comparing with hyperlink's output for the same name and link ties the RTF flavour to that
    // writer.
    EXPECT_EQ(*pasteboard.data("text/rtf"), RtfDocument::hyperlink(name, link).value());
    // Plain-text fields get the link itself, not the name.
    EXPECT_EQ(*pasteboard.data("text/uri-list"), link);
    EXPECT_EQ(*pasteboard.data("text/plain"), link);
}

TEST(RichClipboard, RtfCarriesTheNameUnescapedForHtml) {
    RecordingPasteboard pasteboard;
    ASSERT_TRUE(RichClipboard::write(linkURL("a"), "x<y>&\"z\"'", pasteboard));
    const std::string& rtf = *pasteboard.data("text/rtf");
    // The HTML specials appear raw in the RTF, right before a closing brace, and no HTML escaping
    // leaks in.
    EXPECT_NE(rtf.find("x<y>&\"z\"'}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("&amp;"), std::string::npos);
}

TEST(RichClipboard, NameThatIsNotUtf8LeavesThePasteboardUntouched) {
    // Each name fails UTF-8 validation for a different reason.
    const std::vector<std::string> names = {
        "\xff",
        "caf\xc3",           // truncated sequence
        "\xc0\xaf",          // overlong "/"
        "\xed\xa0\x80",      // a surrogate
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "ok \xe2\x80 then more",
    };
    for (const auto& name : names) {
        RecordingPasteboard pasteboard;
        // An existing item shows whether write touched the pasteboard at all.
        pasteboard.items.push_back({{"text/plain", "what was there"}});
        EXPECT_FALSE(RichClipboard::write(linkURL("a"), name, pasteboard));
        // No clear or write call was made, so the name is checked before the pasteboard is
        // cleared.
        EXPECT_TRUE(pasteboard.calls.empty());
        ASSERT_EQ(pasteboard.items.size(), 1u);
        EXPECT_EQ(*pasteboard.data("text/plain"), "what was there");
    }
}

TEST(RichClipboard, RefusedWriteAnswersFalseAfterClearing) {
    RecordingPasteboard pasteboard;
    pasteboard.refuseWrites = true;
    EXPECT_FALSE(RichClipboard::write(linkURL("a"), "a", pasteboard));
    // The clear has already happened when the write is refused, so the old contents are gone even
    // though the result is false.
    EXPECT_EQ(pasteboard.calls, (std::vector<std::string>{"clear", "write"}));
}

TEST(RichClipboard, EmptyNameStillWritesTheLink) {
    RecordingPasteboard pasteboard;
    Url url = linkURL("");
    ASSERT_TRUE(RichClipboard::write(url, "", pasteboard));
    EXPECT_EQ(*pasteboard.data("text/plain"), url.string());
    // An empty name gives an empty anchor, which ends in `"></a>`.
    EXPECT_NE(pasteboard.data("text/html")->find("\"></a>"), std::string::npos);
}
