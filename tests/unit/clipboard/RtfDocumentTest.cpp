/*
 * Tests RtfDocument's escaping and hyperlink writer. A table fixes how specials, line breaks and
 * Unicode are written. Invalid UTF-8 in either the name or the URL gives nullopt, and the
 * HYPERLINK field carries the URL and the escaped name. Hostile names must still give balanced,
 * printable-ASCII documents, and a seeded random run checks that a result exists exactly when the
 * name is valid UTF-8.
 */
#include "core/link/RtfDocument.h"
#include "core/link/Unicode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using pelk::RtfDocument;

namespace {

// Group depth never drops below zero and ends at zero; escaped braces do not count.
bool bracesBalanced(const std::string& rtf) {
    // A backslash skips the next character, so "\{" and "\\" do not count, while in "\\{" the
    // brace does count. For example, `{a\}b}` ends at depth 0.
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            if (--depth < 0) return false;
        }
    }
    return depth == 0;
}

// Tabs, newlines and any byte of 0x80 or more give false whether char is signed or not: signed
// bytes fall below 0x20 and unsigned ones lie above 0x7E.
bool printableAscii(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

TEST(RtfDocument, EscapesSpecialsAndWritesUnicodeAsSignedUtf16Units) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const std::vector<Case> cases = {
        {"plain text 123", "plain text 123"},
        {"\\", "\\\\"},
        {"{x}", "\\{x\\}"},
        {"a\\{b}\\", "a\\\\\\{b\\}\\\\"},
        {"<&>\"'", "<&>\"'"},
        {"Café", "Caf\\u233?"},
        {"–", "\\u8211?"},
        {"\xe7\xbf\xbf", "\\u32767?"},               // U+7FFF, the largest positive unit
        {"\xe8\x80\x80", "\\u-32768?"},              // U+8000 wraps to negative
        {"\xef\xbf\xbd", "\\u-3?"},                  // U+FFFD
        {"🎬", "\\u-10180?\\u-8276?"},                // U+1F3AC as D83C DFAC
        {"\xf4\x8f\xbf\xbf", "\\u-9217?\\u-8193?"},  // U+10FFFF as DBFF DFFF
        {"a\tb", "a\\tab b"},
        {"a\nb", "a\\line b"},
        {"a\r\nb", "a\\line b"},
        {"a\rb", "a\\line b"},
        {"\x7f", "\\u127?"},
        {std::string("a\0b", 3), "a\\u0?b"},
        {"", ""},
    };
    // value_or turns nullopt into a string that cannot equal any expected value, so a refusal
    // shows as a mismatch.
    for (const auto& c : cases) EXPECT_EQ(RtfDocument::escape(c.text).value_or("<nullopt>"), c.escaped);
}

TEST(RtfDocument, InvalidUtf8CannotBeWritten) {
    // The invalid inputs are a lone FF byte, a truncated sequence, an overlong '/', a lone low
    // surrogate and a five-byte form. Each is refused whether it appears in the name or in the
    // URL.
    for (std::string text : {"\xff", "\xc3", "\xc0\xaf", "\xed\xb0\x80", "\xf8\x88\x80\x80\x80"}) {
        EXPECT_FALSE(RtfDocument::escape(text).has_value());
        EXPECT_FALSE(RtfDocument::hyperlink(text, "https://example.com/").has_value());
        EXPECT_FALSE(RtfDocument::hyperlink("name", "https://example.com/" + text).has_value());
    }
}

TEST(RtfDocument, HyperlinkFieldCarriesTheUrlAndTheEscapedName) {
    // '&' and '%' are not special in RTF, so the URL should appear verbatim in the field.
    const std::string url = "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a%20b";
    auto rtf = RtfDocument::hyperlink("Café – Ünïcode 🎬 {x}\\y", url);
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(rtf->starts_with("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf->ends_with("}"));
    EXPECT_TRUE(bracesBalanced(*rtf)) << *rtf;
    EXPECT_TRUE(printableAscii(*rtf)) << *rtf;
    EXPECT_NE(rtf->find("{\\*\\fldinst{HYPERLINK \"" + url + "\"}}"), std::string::npos) << *rtf;
    EXPECT_NE(rtf->find("Caf\\u233? \\u8211? \\u220?n\\u239?code \\u-10180?\\u-8276? \\{x\\}\\\\y}"),
              std::string::npos)
        << *rtf;
}

TEST(RtfDocument, EveryNameGivesABalancedAsciiDocument) {
    // Names that look like RTF control words or groups must come out escaped as text, not read as
    // markup.
    for (std::string name : {"}", "{", "\\", "\\}", "{{{", "}}}\\{", "\\u123?", "\\par", "a\n\r\tb", ""}) {
        auto rtf = RtfDocument::hyperlink(name, "https://example.com/a");
        ASSERT_TRUE(rtf.has_value()) << name;
        EXPECT_TRUE(bracesBalanced(*rtf)) << *rtf;
        EXPECT_TRUE(printableAscii(*rtf)) << *rtf;
    }
}

TEST(RtfDocument, UrlThatWouldBreakTheFieldIsRefused) {
    // A '"' would end the field's quoted argument, and control characters are refused too. Braces
    // and backslashes, by contrast, are escaped, as the next check shows.
    for (std::string url : {"https://a/\"b", "https://a/\nb", "https://a/\x01", "https://a/\x7f"})
        EXPECT_FALSE(RtfDocument::hyperlink("name", url).has_value()) << url;
    EXPECT_NE(RtfDocument::hyperlink("n", "https://a/{b}\\c")->find("HYPERLINK \"https://a/\\{b\\}\\\\c\""),
              std::string::npos);
}

TEST(RtfDocument, ArbitraryBytesGiveNothingOrABalancedAsciiDocument) {
    // Pieces that stress the writer: specials, breaks, multi-byte and astral scalars, and stray bytes.
    const std::vector<std::string> pieces = {"a",
                                             "\\",
                                             "{",
                                             "}",
                                             "\r",
                                             "\n",
                                             "\t",
                                             "\"",
                                             "é",
                                             "–",
                                             "🎬",
                                             "\x7f",
                                             "\x01",
                                             "\xff",
                                             "\xc3",
                                             "\xed\xa0\x80",
                                             "\\u1",
                                             "?",
                                             "\xf0",
                                             "\x80",
                                             std::string(1, '\0'),
                                             " "};
    // A fixed seed makes any failure reproducible; each of the 3000 names has 0 to 11 pieces.
    std::mt19937 random(20261212);
    for (int round = 0; round < 3000; ++round) {
        std::string name;
        int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) name += pieces[random() % pieces.size()];
        auto rtf = RtfDocument::hyperlink(name, "https://example.com/?a=1&b=2");
        // Stray bytes can join into valid sequences: "\xc3" followed by "\x80" is "À". So
        // isValidUtf8 on the whole name decides the expected result, not which pieces were picked.
        ASSERT_EQ(rtf.has_value(), pelk::unicode::isValidUtf8(name)) << ::testing::PrintToString(name);
        if (!rtf) continue;
        ASSERT_TRUE(bracesBalanced(*rtf)) << *rtf;
        ASSERT_TRUE(printableAscii(*rtf)) << *rtf;
    }
}
