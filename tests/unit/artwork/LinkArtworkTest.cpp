/*
 * Checks each brand colour against its 8-bit channels, full alpha and "#RRGGBB" spelling, and
 * checks that an accessor returns the same object on every call. Also checks that each symbol the
 * menus and windows use maps to a "-symbolic" theme icon name, and that near misses of those
 * symbols map to nothing.
 */
#include "core/link/LinkArtwork.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using pelk::LinkArtwork;
using pelk::LinkArtworkColour;

namespace {

TEST(LinkArtwork, BrandColoursInEightBitsAndHex) {
    struct Case {
        // A reference, not a copy, so that the test reads the very objects the accessors return;
        // the address check below relies on the same thing.
        const LinkArtworkColour& colour;
        int red, green, blue;
        std::string hex;
    };
    const Case cases[] = {
        {LinkArtwork::teal(), 0, 255, 204, "#00FFCC"},
        {LinkArtwork::ink(), 19, 32, 56, "#132038"},
        {LinkArtwork::snow(), 245, 247, 250, "#F5F7FA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour.red8(), c.red) << c.hex;
        EXPECT_EQ(c.colour.green8(), c.green) << c.hex;
        EXPECT_EQ(c.colour.blue8(), c.blue) << c.hex;
        EXPECT_EQ(c.colour.alpha, 1.0) << c.hex;
        EXPECT_EQ(c.colour.hex(), c.hex);
    }
    // Equal addresses mean teal() hands out one shared colour rather than building a new one per
    // call.
    EXPECT_EQ(&LinkArtwork::teal(), &LinkArtwork::teal()) << "created once";
}

TEST(LinkArtwork, EverySymbolOfTheMenusAndWindowsHasAThemeIcon) {
    for (const char* symbol :
         {"link", "power", "info.circle", "person.crop.circle", "arrow.up.right.square", "doc.on.doc",
          "square.and.arrow.up", "checkmark.circle.fill", "exclamationmark.circle"}) {
        const auto name = LinkArtwork::themeIconName(symbol);
        ASSERT_TRUE(name.has_value()) << symbol;
        EXPECT_TRUE(name->ends_with("-symbolic")) << symbol << " → " << *name;
    }
    EXPECT_EQ(LinkArtwork::themeIconName("doc.on.doc"),
              std::optional<std::string_view>("edit-copy-symbolic"));
}

TEST(LinkArtwork, UnknownSymbolsHaveNoThemeIcon) {
    // The near misses (wrong case, a prefix, a trailing space, and an icon name given as a symbol)
    // show that the lookup matches whole symbol keys exactly.
    for (const char* symbol : {"", "no.such.symbol", "Link", "doc.on", "doc.on.doc ", "edit-copy-symbolic"}) {
        EXPECT_FALSE(LinkArtwork::themeIconName(symbol).has_value()) << '"' << symbol << '"';
    }
}

}  // namespace
